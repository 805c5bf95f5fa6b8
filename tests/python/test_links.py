"""Link models and given links: the same links as the command's under each
model, the grey zone kept to its bounds, the draws symmetric and seeded,
an edge array that decides the network by itself, and a testbed's link
file read and filtered as the command reads it."""

import json
import os
import warnings

import numpy as np
import pytest

import tarvolen
from conftest import SAMPLES

SAMPLE = SAMPLES / "Node_1500 (400x400).txt"
MODELS = ["qudg:0.7", "qudg:0.5:linear", "lognormal:6", "lognormal:3:2"]


def sample_positions():
    return tarvolen.read_nodes(SAMPLE).positions.copy()


@pytest.mark.parametrize("links", MODELS)
def test_a_model_gives_the_links_the_command_gives(cli, tmp_path, links):
    edges_file = tmp_path / "edges.csv"
    done = cli("detect", SAMPLE, "--json", "--links", links, "--link-seed", 7, "--edges-csv", edges_file)
    report = json.loads(done.stdout)
    net = tarvolen.Network(sample_positions(), links=links, link_seed=7)
    assert net.average_degree_text == report["average_degree_text"]
    written = np.loadtxt(edges_file, delimiter=",", skiprows=1, dtype=np.int64).reshape(-1, 2)
    assert np.array_equal(net.edges(), written)


def test_the_quasi_unit_disk_keeps_its_bounds_and_its_seed_decides():
    positions = sample_positions()
    net = tarvolen.Network(positions, links="qudg:0.6:0.5", link_seed=3)
    gap = positions[:, None, :].astype(np.int64) - positions[None, :, :]
    distance = np.sqrt((gap**2).sum(axis=2))
    linked = np.zeros_like(distance, dtype=bool)
    edges = net.edges()
    linked[edges[:, 0], edges[:, 1]] = True
    linked |= linked.T
    off = ~np.eye(len(positions), dtype=bool)
    assert linked[(distance < 0.6 * 18) & off].all()
    assert not linked[distance >= 18].any()
    again = tarvolen.Network(positions, links="qudg:0.6:0.5", link_seed=3)
    other = tarvolen.Network(positions, links="qudg:0.6:0.5", link_seed=4)
    assert np.array_equal(again.edges(), edges)
    assert not np.array_equal(other.edges(), edges)


def test_an_edge_array_decides_the_links_in_either_direction_once():
    positions = np.array([[0, 0], [100, 0], [200, 0], [300, 0]])
    net = tarvolen.Network(positions, edges=np.array([[3, 0], [0, 3], [1, 2], [2, 1], [1, 2]], dtype=np.int16), range=18)
    assert net.edges().tolist() == [[0, 3], [1, 2]]
    assert net.degrees.tolist() == [1, 1, 1, 1]
    assert net.neighbours(0).tolist() == [3]
    assert tarvolen.Network(positions, edges=np.empty((0, 2), dtype=np.int64), range=18).average_degree == 0.0


def test_a_networks_own_edges_give_the_same_judgement():
    net = tarvolen.read_nodes(SAMPLE)
    again = tarvolen.Network(net.positions, edges=net.edges(), range=net.range)
    assert again.average_degree_text == net.average_degree_text
    first = net.judge(centres="all", marks="per-centre")
    second = again.judge(centres="all", marks="per-centre")
    assert np.array_equal(first.boundary_ids, second.boundary_ids)


@pytest.mark.parametrize(
    "keywords, message",
    [
        ({"links": "disk"}, "unknown link model"),
        ({"links": "qudg:1.5"}, "ALPHA"),
        ({"links": "lognormal:0"}, "SIGMA"),
        ({"links": "lognormal:1000"}, "reaches at most 1000 ranges: SIGMA / ETA must be at most 6.3112"),
        ({"links": "lognormal:6:1e-300"}, "reaches at most 1000 ranges"),
        ({"edges": [[0, 0]]}, "^edges: row 0: node 0 is linked to itself$"),
        ({"edges": [[1, 1]]}, "^edges: row 0: node 1 is linked to itself$"),
        ({"edges": [[0, 1], [1, 5]]}, "^edges: row 1: node 5 is not in the network of 3 nodes$"),
        ({"edges": [[0, 1, 2]]}, "shape"),
        ({"edges": [[0, 1]], "links": "qudg:0.5"}, "not both"),
    ],
)
def test_bad_links_are_value_errors(keywords, message):
    with pytest.raises(ValueError, match=message):
        tarvolen.Network(np.array([[0, 0], [10, 0], [20, 0]]), range=18, **keywords)


def test_edges_of_floats_are_a_type_error():
    with pytest.raises(TypeError):
        tarvolen.Network(np.array([[0, 0], [10, 0]]), edges=np.array([[0.0, 1.0]]), range=18)


FOUR = np.array([[0, 0], [10, 0], [20, 0], [30, 0]])
TESTBED = (
    "time,source,rssi,target,prr\n"
    "10,0,-70,1,0.95\n"
    "11,1,-82,2,0.5\n"
    "12,2,-75,3,0.9\n"
    "13,3,-90,0,0.2\n"
)


@pytest.fixture
def testbed(tmp_path):
    path = tmp_path / "testbed.csv"
    path.write_text(TESTBED)
    return path


@pytest.mark.parametrize(
    "edge_filter, edges",
    [
        (None, [[0, 1], [0, 3], [1, 2], [2, 3]]),
        ("prr>=0.9", [[0, 1], [2, 3]]),
        ("prr>0.9", [[0, 1]]),
        ("prr<=0.5", [[0, 3], [1, 2]]),
        ("prr<0.5", [[0, 3]]),
        ("prr==0.9", [[2, 3]]),
        (" rssi > -80 ", [[0, 1], [2, 3]]),
    ],
)
@pytest.mark.parametrize("as_path", [str, lambda path: path, os.fsencode])
def test_a_link_file_keeps_the_links_its_filter_passes(testbed, edge_filter, edges, as_path):
    net = tarvolen.Network(FOUR, edges=as_path(testbed), edge_filter=edge_filter, range=18)
    assert net.edges().tolist() == edges


def test_a_link_file_gives_the_commands_network(tmp_path, cli):
    """The links a testbed logged, filtered, judge as the command judges them."""
    net = tarvolen.read_nodes(SAMPLE)
    edges = net.edges()
    lines = ["source,prr,target"]
    lines += [f"{a},0.97,{b}" for a, b in edges]
    lines += [f"{a},0.2,{(a + 7) % len(net)}" for a in range(0, len(net), 5) if (a + 7) % len(net) != a]
    path = tmp_path / "log.csv"
    path.write_text("\n".join(lines) + "\n")
    read = tarvolen.Network(net.positions, edges=path, edge_filter="prr>=0.9", range=net.range)
    assert np.array_equal(read.edges(), edges)
    done = cli("detect", SAMPLE, "--json", "--edges", path, "--edge-filter", "prr>=0.9", "--range", net.range)
    assert json.loads(done.stdout)["average_degree_text"] == read.average_degree_text


@pytest.mark.parametrize(
    "text, edge_filter, error, message",
    [
        ("source,target\n0,1\n", "prr>=0.9", ValueError,
         'line 1: the filter\'s column "prr" is not in the header, whose columns are "source", "target"$'),
        (TESTBED + "14,0,-60,2,n/a\n", "prr>=0.9", ValueError, 'line 6: "n/a" in the column "prr" is not a number'),
        (TESTBED, "prr=0.9", ValueError, '^edge_filter: "prr=0.9": equality is ==, not =$'),
        (TESTBED, "prr", ValueError, "^edge_filter: .*no comparison"),
        ("0,1\n", None, ValueError, "this one is two ids: add the header"),
        ('source,target\n"0","1"\n', None, ValueError, 'ids must be bare numbers: write 0,1 not "0","1"'),
    ],
)
def test_a_bad_link_file_or_filter_is_told(tmp_path, text, edge_filter, error, message):
    path = tmp_path / "links.csv"
    path.write_text(text)
    with pytest.raises(error, match=message):
        tarvolen.Network(FOUR, edges=path, edge_filter=edge_filter, range=18)


@pytest.mark.parametrize(
    "keywords, message",
    [
        ({"edge_filter": "prr>=0.9"}, "^edge_filter: .*needs edges"),
        ({"edges": [[0, 1]], "edge_filter": "prr>=0.9"}, "^edge_filter: .*edges must be its path"),
    ],
)
def test_a_filter_needs_a_link_file(keywords, message):
    with pytest.raises(ValueError, match=message):
        tarvolen.Network(FOUR, range=18, **keywords)


def test_a_missing_link_file_is_an_os_error(tmp_path):
    with pytest.raises(OSError, match="missing.csv"):
        tarvolen.Network(FOUR, edges=tmp_path / "missing.csv", range=18)


@pytest.mark.parametrize("edges", ["file", "array"])
def test_given_links_without_a_range_warn_of_the_default(testbed, edges):
    given = testbed if edges == "file" else [[0, 1]]
    with pytest.warns(UserWarning, match=r"^edges without range: .*the default 18 pixels; set it with range=R") as told:
        net = tarvolen.Network(FOUR, edges=given)
    assert len(told) == 1
    assert net.range == 18.0
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert tarvolen.Network(FOUR, edges=given, range=18).edges().tolist() == net.edges().tolist()
        tarvolen.Network(FOUR)

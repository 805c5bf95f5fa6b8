"""Link models and given links: the same links as the command's under each
model, the grey zone kept to its bounds, the draws symmetric and seeded,
and an edge array that decides the network by itself."""

import json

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
    net = tarvolen.Network(positions, edges=np.array([[3, 0], [0, 3], [1, 2], [2, 1], [1, 2]], dtype=np.int16))
    assert net.edges().tolist() == [[0, 3], [1, 2]]
    assert net.degrees.tolist() == [1, 1, 1, 1]
    assert net.neighbours(0).tolist() == [3]
    assert tarvolen.Network(positions, edges=np.empty((0, 2), dtype=np.int64)).average_degree == 0.0


def test_a_networks_own_edges_give_the_same_judgement():
    net = tarvolen.read_nodes(SAMPLE)
    again = tarvolen.Network(net.positions, edges=net.edges())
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
        tarvolen.Network(np.array([[0, 0], [10, 0], [20, 0]]), **keywords)


def test_edges_of_floats_are_a_type_error():
    with pytest.raises(TypeError):
        tarvolen.Network(np.array([[0, 0], [10, 0]]), edges=np.array([[0.0, 1.0]]))

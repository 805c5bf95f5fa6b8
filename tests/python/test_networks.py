"""Networks from node files, generated fields and NumPy arrays: the same
links, degrees and average as the command's, the arrays over the network's
own memory, and the links against a brute-force count."""

import json
import gc

import numpy as np
import pytest

import tarvolen
from conftest import SAMPLES, SOURCE

NODE_FILES = [
    SAMPLES / "Node_1500 (400x400).txt",
    SAMPLES / "Node_1500 (400x400) holes.txt",
    SOURCE / "tests" / "fixtures" / "closed_ring.txt",
    SOURCE / "tests" / "fixtures" / "open_chain.txt",
]


@pytest.mark.parametrize("path", NODE_FILES, ids=lambda p: p.name)
@pytest.mark.parametrize("range_", [18.0, 25.5])
def test_read_nodes_opens_the_network_the_command_opens(cli_json, path, range_):
    report = cli_json("detect", path, "--json", "--range", range_)
    net = tarvolen.read_nodes(path, range=range_)
    assert (len(net), net.range) == (report["nodes"], report["range"])
    assert net.average_degree == report["average_degree"]
    assert net.average_degree_text == report["average_degree_text"]


def test_generate_makes_the_commands_network_and_field(cli, generated):
    net, field = tarvolen.generate(**generated["options"])
    from_file = tarvolen.read_nodes(generated["nodes"])
    np.testing.assert_array_equal(net.positions, from_file.positions)
    np.testing.assert_array_equal(net.degrees, from_file.degrees)
    options = generated["options"]
    assert (field.width, field.height, field.seed, field.range) == (options["width"], options["height"], options["seed"], 18.0)
    assert len(field.holes) == options["holes"]
    truth = json.loads(generated["truth"].read_text())
    assert [tuple(h[k] for k in ("x", "y", "radius")) for h in truth["holes"]] == [tuple(h) for h in field.holes]


def test_an_array_gives_the_network_of_the_file_it_was_read_from():
    from_file = tarvolen.read_nodes(NODE_FILES[1])
    from_array = tarvolen.Network(np.array(from_file.positions))
    np.testing.assert_array_equal(from_array.degrees, from_file.degrees)
    np.testing.assert_array_equal(from_array.edges(), from_file.edges())
    assert from_array.average_degree_text == from_file.average_degree_text


def brute_force_edges(positions, range_):
    p = positions.astype(np.int64)
    squared = ((p[:, None, :] - p[None, :, :]) ** 2).sum(axis=2)
    i, j = np.nonzero(np.triu(squared < range_ * range_, k=1))
    return np.stack([i, j], axis=1)


@pytest.mark.parametrize(
    "seed, count, side, range_",
    [
        (1, 300, 200, 18.0),
        (2, 500, 120, 18.0),  # dense: many links per node
        (3, 200, 60, 7.5),  # a range between whole pixels
        (4, 150, 40, 18.0),  # many nodes on the same pixel
        (5, 400, 300, 30.0),
    ],
)
def test_edges_are_every_pair_strictly_closer_than_the_range(seed, count, side, range_):
    rng = np.random.default_rng(seed)
    positions = rng.integers(-side // 4, side, size=(count, 2))
    net = tarvolen.Network(positions, range=range_)
    expected = brute_force_edges(positions, range_)
    np.testing.assert_array_equal(net.edges(), expected)
    assert net.edges().dtype == np.int32
    degrees = np.bincount(expected.ravel(), minlength=count)
    np.testing.assert_array_equal(net.degrees, degrees)
    for i in rng.choice(count, size=20, replace=False):
        linked = np.sort(np.concatenate([expected[expected[:, 0] == i, 1], expected[expected[:, 1] == i, 0]]))
        np.testing.assert_array_equal(net.neighbours(int(i)), linked)


def test_a_pair_at_exactly_the_range_is_not_linked():
    net = tarvolen.Network([[0, 0], [18, 0], [0, 17], [30, 24]])
    assert net.edges().tolist() == [[0, 2]]
    assert net.neighbours(3).size == 0


@pytest.mark.parametrize("bad", [-1, 4, 2**31, -(2**40)])
def test_neighbours_of_an_id_that_is_no_nodes_raise_index_error(bad):
    net = tarvolen.Network([[0, 0], [1, 1], [2, 2], [3, 3]])
    with pytest.raises(IndexError, match="not in the network of 4 nodes"):
        net.neighbours(bad)


def test_positions_and_degrees_are_read_only_views_that_keep_the_network():
    net = tarvolen.Network([[5, 6], [7, 8], [50, 60]])
    positions, degrees = net.positions, net.degrees
    assert positions.dtype == np.int32 and positions.shape == (3, 2)
    assert degrees.dtype == np.int32 and degrees.shape == (3,)
    assert np.shares_memory(positions, net.positions), "a copy per call"
    assert np.shares_memory(degrees, net.degrees), "a copy per call"
    for array in (positions, degrees):
        assert not array.flags.writeable
        with pytest.raises(ValueError):
            array[0] = 1
    del net
    gc.collect()
    assert positions.tolist() == [[5, 6], [7, 8], [50, 60]]
    assert degrees.tolist() == [1, 1, 0]


def test_len_and_repr_tell_the_counts():
    net = tarvolen.Network([[0, 0], [10, 0], [30, 0]])
    assert len(net) == 3
    assert repr(net) == "<Network 3 nodes, average degree 0.67>"


def test_to_networkx_holds_the_nodes_positions_and_the_links():
    networkx = pytest.importorskip("networkx")
    net = tarvolen.read_nodes(NODE_FILES[0])
    graph = net.to_networkx()
    assert isinstance(graph, networkx.Graph)
    assert graph.number_of_nodes() == len(net)
    assert sorted(graph.edges) == [tuple(e) for e in net.edges().tolist()]
    for i in (0, 777, len(net) - 1):
        x, y = net.positions[i].tolist()
        assert graph.nodes[i] == {"pos": (x, y), "x": x, "y": y}
    assert [d for _, d in sorted(graph.degree)] == net.degrees.tolist()


@pytest.mark.parametrize(
    "call",
    [lambda: tarvolen.Network([[0, 0]]).to_networkx(), lambda: tarvolen.from_networkx(object())],
    ids=["to_networkx", "from_networkx"],
)
def test_networkx_calls_without_networkx_say_what_is_missing(monkeypatch, call):
    import builtins

    real_import = builtins.__import__

    def no_networkx(name, *args, **kwargs):
        if name == "networkx":
            raise ImportError("No module named 'networkx'")
        return real_import(name, *args, **kwargs)

    monkeypatch.setattr(builtins, "__import__", no_networkx)
    with pytest.raises(ImportError, match="need NetworkX"):
        call()

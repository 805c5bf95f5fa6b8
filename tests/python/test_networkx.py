"""NetworkX graphs both ways: a network and its verdicts and truth out, a
graph with positions in, and round trips through both."""

import numpy as np
import pytest

import tarvolen
from conftest import SAMPLES

networkx = pytest.importorskip("networkx")

SAMPLE = SAMPLES / "Node_1500 (400x400) holes.txt"


def same_network(ours, theirs):
    np.testing.assert_array_equal(ours.positions, theirs.positions)
    np.testing.assert_array_equal(ours.edges(), theirs.edges())
    assert ours.range == theirs.range


@pytest.mark.parametrize(
    "make",
    [
        lambda: tarvolen.read_nodes(SAMPLE),
        lambda: tarvolen.read_nodes(SAMPLE, range=23.5),
        # Links a model drew, not the unit disk's: the edges are kept, not found again.
        lambda: tarvolen.Network(tarvolen.read_nodes(SAMPLE).positions, links="qudg:0.6", link_seed=4),
        # A node with no links, and links no distance explains.
        lambda: tarvolen.Network([[0, 0], [500, 0], [-7, 3], [2**31 - 1, -(2**31)]], edges=[[0, 1], [3, 1]]),
    ],
    ids=["sample", "own range", "quasi unit disk", "given edges"],
)
def test_a_network_comes_back_from_its_graph(make):
    net = make()
    same_network(tarvolen.from_networkx(net.to_networkx()), net)


def test_a_random_geometric_graph_comes_in_scaled():
    graph = networkx.random_geometric_graph(200, 0.12, seed=7)
    net = tarvolen.from_networkx(graph, scale=300.0, range=0.12 * 300)
    positions = np.array([graph.nodes[n]["pos"] for n in graph.nodes])
    np.testing.assert_array_equal(net.positions, np.rint(positions * 300).astype(np.int32))
    assert net.range == pytest.approx(36.0)
    assert sorted(map(tuple, net.edges().tolist())) == sorted(tuple(sorted(e)) for e in graph.edges)
    # And back again: the same graph, now in pixels.
    back = net.to_networkx()
    assert sorted(back.edges) == sorted(tuple(sorted(e)) for e in graph.edges)
    same_network(tarvolen.from_networkx(back), net)


def test_nodes_are_numbered_in_the_graphs_order_whatever_their_labels():
    rng = np.random.default_rng(11)
    graph = networkx.Graph()
    labels = [f"n{k}" for k in rng.permutation(30)]
    for k, label in enumerate(labels):
        graph.add_node(label, where=(k * 10.0, float(rng.integers(0, 100))))
    pairs = rng.choice(30, size=(40, 2))
    graph.add_edges_from((labels[a], labels[b]) for a, b in pairs if a != b)
    net = tarvolen.from_networkx(graph, pos="where")
    assert net.positions[:, 0].tolist() == [10 * k for k in range(30)]
    expected = sorted({tuple(sorted((labels.index(u), labels.index(v)))) for u, v in graph.edges})
    assert list(map(tuple, net.edges().tolist())) == expected


def test_a_directed_multigraph_links_once_either_way():
    graph = networkx.MultiDiGraph()
    graph.add_nodes_from([(0, {"pos": (0, 0)}), (1, {"pos": (100, 0)}), (2, {"pos": (0, 100)})])
    graph.add_edges_from([(1, 0), (0, 1), (0, 1), (2, 1)])
    assert tarvolen.from_networkx(graph).edges().tolist() == [[0, 1], [1, 2]]


def graph_of(*nodes, edges=()):
    graph = networkx.Graph()
    graph.add_nodes_from(nodes)
    graph.add_edges_from(edges)
    return graph


@pytest.mark.parametrize(
    "graph, scale, message",
    [
        (graph_of((0, {"pos": (0, 0)}), ("b", {})), 1.0, "node 'b' has no position"),
        (graph_of((0, {"pos": (0, 0)}), (7, {"pos": (float("nan"), 1.0)})), 1.0, r"the position of node 7, \(nan, 1.0\), is not finite"),
        (graph_of((0, {"pos": (float("inf"), 0)})), 1.0, "node 0, .* is not finite"),
        (graph_of((0, {"pos": (0, 0)}), (1, {"pos": (3e9, 0)})), 1.0, "node 1, .* outside the 32-bit range"),
        # Within the range as given, outside it once scaled.
        (graph_of((0, {"pos": (0.0, 1.0)}), (1, {"pos": (2e6, 0.0)})), 1e4, "node 1, .* outside the 32-bit range"),
        (graph_of((0, {"pos": (1, 2, 3)})), 1.0, r"node 0, \(1, 2, 3\), is not a pair of numbers"),
        (graph_of((0, {"pos": "ab"})), 1.0, "node 0, 'ab', is not a pair of numbers"),
        (graph_of((0, {"pos": (0, 0)}), (1, {"pos": (5, 0)}), edges=[(1, 1)]), 1.0, "node 1 is linked to itself"),
        (networkx.Graph(), 1.0, "the graph has no nodes"),
        (graph_of((0, {"pos": (0, 0)})), 0.0, "scale must be a positive finite number"),
        (graph_of((0, {"pos": (0, 0)})), float("nan"), "scale must be a positive finite number"),
    ],
)
def test_a_graph_without_good_positions_is_refused_naming_the_node(graph, scale, message):
    with pytest.raises(ValueError, match=message):
        tarvolen.from_networkx(graph, scale=scale)


def test_the_graphs_range_is_taken_and_scaled_unless_given():
    graph = graph_of((0, {"pos": (0.0, 0.0)}), (1, {"pos": (1.0, 0.0)}))
    assert tarvolen.from_networkx(graph).range == 18.0
    graph.graph["range"] = 0.5
    assert tarvolen.from_networkx(graph, scale=40).range == 20.0
    assert tarvolen.from_networkx(graph, scale=40, range=7.0).range == 7.0


@pytest.fixture(scope="module")
def judged():
    net, field = tarvolen.generate(nodes=300, width=150, height=150, holes=1, seed=5)
    judgement = net.judge(centres=60)
    return net, field, judgement, tarvolen.score(judgement, field=field)


def test_the_graph_carries_the_verdicts_truth_and_outcomes(judged):
    net, field, judgement, score = judged
    graph = net.to_networkx(judgement, score)
    ids = judgement.ids.tolist()
    assert graph.graph == {"range": net.range, "detector": "cycles"}
    assert [graph.nodes[i]["judged"] for i in range(len(net))] == [i in set(ids) for i in range(len(net))]
    assert [graph.nodes[i]["boundary"] for i in ids] == judgement.boundary.tolist()
    assert [graph.nodes[i]["reason"] for i in ids] == judgement.reasons
    alpha = tarvolen.alpha_boundary(net)
    plus = alpha | tarvolen.border_band(field, net)
    assert [graph.nodes[i]["alpha_boundary"] for i in ids] == alpha[ids].tolist()
    assert [graph.nodes[i]["in_truth_plus"] for i in ids] == plus[ids].tolist()
    for outcome, members in score.outcomes.items():
        assert {i for i in ids if graph.nodes[i]["outcome"] == outcome} == set(members.tolist()), outcome
    # Nodes not judged have no verdict's reason nor truth.
    unjudged = next(i for i in range(len(net)) if i not in set(ids))
    assert set(graph.nodes[unjudged]) == {"pos", "x", "y", "judged", "boundary"}


def test_a_score_alone_gives_the_verdicts_it_scored(judged):
    net, _, judgement, score = judged
    graph = net.to_networkx(score=score)
    assert [graph.nodes[i]["boundary"] for i in judgement.ids.tolist()] == judgement.boundary.tolist()
    assert "detector" not in graph.graph


def test_verdicts_of_another_network_or_judgement_are_refused(judged):
    net, _, judgement, score = judged
    other = tarvolen.Network(net.positions)
    with pytest.raises(ValueError, match="the judgement is of another network"):
        other.to_networkx(judgement)
    with pytest.raises(ValueError, match="the score is of another network"):
        other.to_networkx(score=score)
    flipped = tarvolen.Judgement.from_flags(net, judgement.ids, ~judgement.boundary)
    with pytest.raises(ValueError, match="the score is of another judgement"):
        net.to_networkx(flipped, score)

"""The truth and the scores against the command's truth --json and
detect --score [--truth] --json on the same networks."""

import numpy as np
import pytest

import tarvolen
from conftest import SAMPLES

COUNT_KEYS = ["judged", "flagged", "alpha_boundary", "truth_plus_nodes", "found", "accepted", "false_alarms",
              "missed", "interior"]
RATIO_KEYS = ["recall", "recall_interval", "precision", "precision_interval", "f1", "alpha_radius", "truth_plus"]


def as_report(value):
    return list(value) if isinstance(value, tuple) else value


def assert_score_is_the_reports(score, report):
    for key in COUNT_KEYS + RATIO_KEYS:
        value, expected = getattr(score, key), report[key]
        if expected is None or isinstance(expected, str):
            assert value == expected, key
        else:
            assert as_report(value) == pytest.approx(expected, rel=1e-12), key
    for outcome, ids in report["outcomes"].items():
        assert score.outcomes[outcome].tolist() == ids, outcome


@pytest.mark.parametrize("radius", [18.0, 12.5, 30.0])
def test_alpha_boundary_flags_the_commands_truth_nodes(cli_json, generated, radius):
    report = cli_json("truth", generated["nodes"], "--radius", radius, "--json")
    flags = tarvolen.alpha_boundary(tarvolen.read_nodes(generated["nodes"]), radius=radius)
    assert flags.dtype == np.bool_
    assert np.flatnonzero(flags).tolist() == report["alpha_boundary"]


@pytest.mark.parametrize(
    "options",
    [["--centres", "121"], ["--centres", "all"], ["--centres", "all", "--marks", "per-centre"], ["--centres", "3"]],
    ids=" ".join,
)
@pytest.mark.parametrize("with_truth", [False, True], ids=["one hop", "border band"])
def test_score_is_the_commands_score(cli_json, generated, options, with_truth):
    arguments = ["detect", generated["nodes"], "--json", "--score", *options]
    if with_truth:
        arguments += ["--truth", generated["truth"]]
    report = cli_json(*arguments)["score"]
    centres = options[1] if options[1] == "all" else int(options[1])
    marks = options[3] if len(options) > 2 else "accumulate"
    net, field = tarvolen.generate(**generated["options"])
    judgement = net.judge(centres=centres, marks=marks)
    score = tarvolen.score(judgement, field=field if with_truth else None)
    assert_score_is_the_reports(score, report)
    # The same truth, given as flags for every node, scores the same.
    band = tarvolen.border_band(field, net) if with_truth else None
    given = tarvolen.score(judgement, alpha=tarvolen.alpha_boundary(net), band=band)
    assert_score_is_the_reports(given, report)


def test_an_alpha_radius_of_its_own_is_the_commands(cli_json):
    path = SAMPLES / "Node_1500 (400x400) holes.txt"
    report = cli_json("detect", path, "--json", "--score", "--alpha-radius", "22.5", "--centres", "all")["score"]
    score = tarvolen.score(tarvolen.read_nodes(path).judge(centres="all"), radius=22.5)
    assert_score_is_the_reports(score, report)


def test_nothing_flagged_leaves_the_precision_and_f1_absent():
    net = tarvolen.Network([[x, y] for x in range(0, 200, 10) for y in range(0, 200, 10)])
    judgement = net.judge(centres=0)
    score = tarvolen.score(judgement)
    assert score.judged == 0 and score.flagged == 0
    assert (score.precision, score.precision_interval, score.recall, score.f1) == (None, None, None, None)


def test_one_hop_band_is_the_alpha_boundary_and_its_neighbours():
    net, field = tarvolen.generate(nodes=500, width=200, height=200, holes=1, seed=4)
    judgement = net.judge(centres="all")
    alpha = tarvolen.alpha_boundary(net)
    one_hop = alpha.copy()
    for i in np.flatnonzero(alpha):
        one_hop[net.neighbours(int(i))] = True
    by_default = tarvolen.score(judgement)
    given = tarvolen.score(judgement, band=one_hop)
    assert by_default.truth_plus_nodes == int(one_hop.sum())
    assert (by_default.found, by_default.accepted, by_default.false_alarms) == (given.found, given.accepted, given.false_alarms)
    assert (by_default.truth_plus, given.truth_plus) == ("one hop", "border band")


@pytest.mark.parametrize(
    "flags, error, message",
    [
        (np.zeros(10, dtype=bool), ValueError, r"shape \(500,\), one flag a node"),
        (np.zeros(500, dtype=np.int8), TypeError, "must be a bool array"),
        (np.zeros((500, 1), dtype=bool), ValueError, "one flag a node"),
        ([True] * 499, ValueError, "one flag a node"),
    ],
)
@pytest.mark.parametrize("which", ["alpha", "band"])
def test_flags_not_one_bool_a_node_are_refused(flags, error, message, which):
    net, _ = tarvolen.generate(nodes=500, width=200, height=200, seed=4)
    with pytest.raises(error, match=message):
        tarvolen.score(net.judge(), **{which: flags})


@pytest.mark.parametrize(
    "other, message",
    [
        (dict(nodes=400, seed=4), "it was generated with 500 nodes, the network judged has 400"),
        (dict(nodes=500, seed=5), "the positions generated in it have the digest"),
    ],
    ids=["another count", "other positions"],
)
def test_a_field_of_another_network_is_refused_as_a_truth_file_of_another_is(other, message):
    net, field = tarvolen.generate(nodes=500, width=200, height=200, seed=4)
    judged, _ = tarvolen.generate(**{**dict(width=200, height=200), **other})
    with pytest.raises(ValueError, match=f"^field: the field is of another network: {message}"):
        tarvolen.score(judged.judge(), field=field)
    assert tarvolen.score(net.judge(), field=field).judged == 121


def test_a_field_made_by_hand_scores_any_network():
    net, field = tarvolen.generate(nodes=500, width=200, height=200, holes=1, seed=4)
    by_hand = tarvolen.Field(width=field.width, height=field.height, holes=field.holes, seed=field.seed)
    assert tarvolen.score(net.judge(), field=by_hand).precision == tarvolen.score(net.judge(), field=field).precision


def test_a_band_and_a_field_together_are_refused():
    net, field = tarvolen.generate(nodes=500, width=200, height=200, seed=4)
    with pytest.raises(ValueError, match="not both"):
        tarvolen.score(net.judge(), band=tarvolen.border_band(field, net), field=field)


@pytest.mark.parametrize("radius", [0.3, float("nan"), -1.0])
def test_a_radius_the_exact_test_cannot_take_is_a_value_error(radius):
    net, _ = tarvolen.generate(nodes=100, width=100, height=100, seed=4)
    with pytest.raises(ValueError, match="radius"):
        tarvolen.alpha_boundary(net, radius=radius)
    with pytest.raises(ValueError, match="radius"):
        tarvolen.score(net.judge(), radius=radius)


def test_border_band_flags_the_nodes_near_the_border_or_a_hole():
    field = tarvolen.Field(width=200, height=100, range=10, holes=[(100, 50, 20)])
    positions = np.array([[5, 50], [50, 50], [195, 50], [50, 95], [100, 75], [100, 85], [150, 20]])
    flags = tarvolen.border_band(field, tarvolen.Network(positions))
    assert flags.tolist() == [True, False, True, True, True, False, False]

"""Verdicts of one's own, scored and drawn as the command scores and draws
its detectors' verdicts; a score as a plain dict, as the command's JSON."""

import json

import numpy as np
import pytest

import tarvolen

DETECTORS = ["cycles", "degree", "two-hop:0.7", "hop-extremes"]


def commands_verdicts(cli_json, generated, detector, *extra):
    report = cli_json("detect", generated["nodes"], "--json", "--explain", "--score", "--truth", generated["truth"],
                      "--detector", detector, *extra)
    ids = np.array([d["id"] for d in report["details"]], dtype=np.int32)
    flagged = np.array([d["boundary"] for d in report["details"]], dtype=bool)
    return report, ids, flagged


def without_truth_file(report):
    """The command's "score" object less the truth file's path, which a Score has no way to know."""
    return {key: value for key, value in report.items() if key != "truth_file"}


@pytest.mark.parametrize("detector", DETECTORS)
@pytest.mark.parametrize("centres", ["all", "37"])
def test_own_verdicts_score_as_the_commands_detector(cli_json, generated, detector, centres):
    report, ids, flagged = commands_verdicts(cli_json, generated, detector, "--centres", centres)
    net, field = tarvolen.generate(**generated["options"])
    judgement = tarvolen.Judgement.from_flags(net, ids, flagged)
    assert judgement.ids.tolist() == ids.tolist()
    assert judgement.boundary_ids.tolist() == report["boundary"]
    assert tarvolen.score(judgement, field=field).as_dict() == without_truth_file(report["score"])


@pytest.mark.parametrize("extension", ["png", "svg"])
@pytest.mark.parametrize("scored", [False, True], ids=["judged", "scored"])
def test_own_verdicts_draw_the_commands_picture(cli, cli_json, generated, tmp_path, extension, scored):
    _, ids, flagged = commands_verdicts(cli_json, generated, "degree", "--centres", "all")
    theirs, ours = tmp_path / f"command.{extension}", tmp_path / f"module.{extension}"
    arguments = ["detect", generated["nodes"], "--detector", "degree", "--centres", "all", "--fit",
                 f"--{extension}", theirs]
    net, field = tarvolen.generate(**generated["options"])
    # Named as the command names the detector, which the scored picture's legend shows.
    judgement = tarvolen.Judgement.from_flags(net, ids, flagged, detector="degree:0.8")
    if scored:
        cli(*arguments, "--score", "--truth", generated["truth"])
        tarvolen.draw(net, ours, score=tarvolen.score(judgement, field=field))
    else:
        cli(*arguments)
        tarvolen.draw(net, ours, judgement=judgement)
    assert ours.read_bytes() == theirs.read_bytes()


@pytest.fixture(scope="module")
def line():
    """Five nodes in a row, ten pixels apart: each linked to the next."""
    return tarvolen.Network([[10 * i, 0] for i in range(5)])


def test_own_verdicts_keep_their_order_and_name(line):
    judgement = tarvolen.Judgement.from_flags(line, [3, 0, 4], [True, False, True], detector="mine")
    assert judgement.ids.tolist() == [3, 0, 4]
    assert judgement.boundary.tolist() == [True, False, True]
    assert judgement.boundary_ids.tolist() == [3, 4]
    assert judgement.reasons == ["flagged", "not flagged", "flagged"]
    assert (judgement.detector, judgement.scores, judgement.network) == ("mine", None, line)


def test_no_ids_make_an_empty_judgement(line):
    judgement = tarvolen.Judgement.from_flags(line, [], [])
    assert len(judgement) == 0
    assert tarvolen.score(judgement).judged == 0


@pytest.mark.parametrize(
    "ids, flagged, error, message",
    [
        ([0, 5], [True, False], ValueError, "^ids: judged id 5 is not a node of the network of 5 nodes"),
        ([-1], [True], ValueError, "^ids: judged id -1 is not a node"),
        ([2, 1, 2], [True, True, False], ValueError, "^ids: judged id 2 is given twice"),
        ([0, 1, 2], [True, False], ValueError, "^flagged must have one verdict a judged id: 3 ids, but 2 verdicts"),
        ([0, 1], [[True, False]], ValueError, "^flagged must have one verdict a judged id: 2 ids, but an array of 2"),
        ([0, 1], [1, 0], TypeError, "^flagged must be a bool array"),
        ([0.0, 1.0], [True, False], TypeError, "^ids must be an array of integers"),
        ([[0, 1]], [True, False], ValueError, "^ids must be one-dimensional"),
        ([0, 2**40], [True, False], ValueError, "id 1 of ids is outside the 32-bit range"),
    ],
)
def test_bad_verdicts_are_refused_naming_the_argument(line, ids, flagged, error, message):
    with pytest.raises(error, match=message):
        tarvolen.Judgement.from_flags(line, np.asarray(ids), np.asarray(flagged))


@pytest.mark.parametrize("with_truth", [False, True], ids=["one hop", "border band"])
@pytest.mark.parametrize("centres", ["0", "121", "all"])
def test_as_dict_is_the_commands_score_object(cli_json, generated, with_truth, centres):
    arguments = ["detect", generated["nodes"], "--json", "--score", "--centres", centres]
    if with_truth:
        arguments += ["--truth", generated["truth"]]
    report = without_truth_file(cli_json(*arguments)["score"])
    net, field = tarvolen.generate(**generated["options"])
    judged = net.judge(centres=centres if centres == "all" else int(centres))
    ours = tarvolen.score(judged, field=field if with_truth else None).as_dict()
    # The same keys in the same order, and the same values.
    assert list(ours) == list(report)
    assert ours == report


def test_as_dict_goes_through_json_unchanged():
    net, field = tarvolen.generate(nodes=400, width=200, height=200, holes=1, seed=3)
    for judgement in (net.judge(), net.judge(centres=0)):
        report = tarvolen.score(judgement, field=field).as_dict()
        text = json.dumps(report, allow_nan=False)
        assert json.loads(text) == report
        # Nothing of NumPy's is left in it.
        assert all(type(v).__module__ == "builtins" for v in report.values())
        assert all(type(i) is int for ids in report["outcomes"].values() for i in ids)

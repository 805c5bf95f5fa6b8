"""The bench of detectors from Python: each built-in detector judges as the
command's detect --detector does, and a sweep puts built-in and Python
detectors on the same networks."""

import numpy as np
import pytest

import tarvolen
from conftest import SAMPLES

SAMPLE = SAMPLES / "Node_1500 (400x400) holes.txt"
BUILT_IN = ["cycles", "degree", "degree:0.6", "two-hop", "two-hop:0.9", "hop-extremes", "hop-extremes:2", "hop-profile"]
FEATURES = ["degree", "ball2", "ball3", "clustering", "ring1", "ring2", "links2", "shared", "mean-degree",
            "max-degree", "mean-ball2", "max-ball2", "mean-ball3", "max-ball3", "mean-clustering", "max-clustering",
            "mean-ring2", "max-ring2", "mean-links2", "max-links2", "mean-shared", "max-shared", "density"]


def test_the_detectors_listed_are_those_the_command_takes(cli):
    listed = tarvolen.detectors()
    assert listed[0]["name"] == "cycles"
    for entry in listed:
        assert entry["description"]
        cli("detect", SAMPLE, "--detector", entry["name"], "--centres", "5")


@pytest.mark.parametrize("detector", BUILT_IN)
def test_a_built_in_detector_judges_as_the_command_does(cli_json, detector):
    report = cli_json("detect", SAMPLE, "--json", "--explain", "--centres", "all", "--detector", detector)
    judgement = tarvolen.read_nodes(SAMPLE).judge(centres="all", detector=detector)
    assert judgement.detector == report["detector"]
    assert judgement.boundary_ids.tolist() == sorted(report["boundary"])
    assert judgement.reasons == [d["reason"] for d in report["details"]]
    if judgement.scores is not None:
        np.testing.assert_allclose(judgement.scores, [d["score"] for d in report["details"]], rtol=1e-12)


def write_model(path, hops=4, degree_weight=-3.0):
    """A hop-profile model file: z = 6 + degree_weight * ln(1 + degree), flagging the nodes of low degree."""
    lines = ["tarvolen hop-profile model 1", "# made for the test", f"hops {hops}", "intercept 6", "cut 0 0"]
    lines += [f"feature {name} {degree_weight if name == 'degree' else 0} 0" for name in FEATURES]
    path.write_text("\n".join(lines) + "\n")
    return path


def test_a_model_file_judges_as_the_command_does(cli_json, tmp_path):
    detector = f"hop-profile:{write_model(tmp_path / 'low degree.model')}"
    report = cli_json("detect", SAMPLE, "--json", "--explain", "--centres", "all", "--detector", detector)
    judgement = tarvolen.read_nodes(SAMPLE).judge(centres="all", detector=detector)
    assert judgement.detector == report["detector"] == detector
    assert judgement.boundary_ids.tolist() == sorted(report["boundary"])
    # z > 0 exactly when ln(1 + degree) < 2: below degree e^2 - 1, about 6.39.
    net = tarvolen.read_nodes(SAMPLE)
    assert judgement.boundary.tolist() == (net.degrees <= 6).tolist()
    np.testing.assert_array_less(judgement.scores[judgement.boundary], 1.0)


@pytest.mark.parametrize("call", ["judge", "sweep"])
@pytest.mark.parametrize(
    "make, error, message",
    [
        (lambda d: write_model(d / "bad.model", hops=3), ValueError, r"bad\.model: line 3: hops must be 4"),
        (lambda d: d / "missing.model", FileNotFoundError, r"missing\.model: cannot open the hop-profile model"),
        (lambda d: d, IsADirectoryError, r"cannot open the hop-profile model: it is a folder"),
    ],
    ids=["bad text", "missing", "a folder"],
)
def test_a_model_file_that_cannot_be_read_is_refused_saying_why(tmp_path, call, make, error, message):
    detector = f"hop-profile:{make(tmp_path)}"
    with pytest.raises(error, match=r"^(\[Errno \d+\] )?hop-profile: .*" + message):
        if call == "judge":
            tarvolen.Network(np.array([[0, 0], [5, 5], [40, 40]])).judge(detector=detector)
        else:
            tarvolen.sweep(degrees=8, seeds=1, nodes=300, detectors=["cycles", detector])


@pytest.mark.parametrize("change", ["replaced", "removed"])
@pytest.mark.parametrize("curve", [None, (0.5, 1.5, 0.5)], ids=["rows", "curve"])
def test_a_model_file_changed_while_the_sweep_runs_changes_nothing_of_it(tmp_path, change, curve):
    path = write_model(tmp_path / "m.model")
    plan = dict(degrees=[7.0, 9.0], seeds=2, nodes=300, holes=1, detectors=["cycles", f"hop-profile:{path}"],
                curve=curve, threads=1)

    def outcome(**progress):
        result = tarvolen.sweep(**plan, **progress)
        rows, points = result if curve else (result, [])
        return [{k: v for k, v in row.items() if k != "seconds"} for row in rows], points

    expected = outcome()
    # The other model flags every node: a sweep that read it part-way would show it.
    write_model(path, degree_weight=3.0)
    assert outcome() != expected
    write_model(path)

    def progress(done, total):
        if done == 1:
            if change == "replaced":
                write_model(path, degree_weight=3.0)
            else:
                path.unlink()

    assert outcome(progress=progress) == expected


def degree_by_hand(network, ids):
    """The degree rule with τ = 0.8, from the network's own arrays."""
    return ids[network.degrees[ids] / network.average_degree < 0.8]


def test_the_bench_judges_every_network_by_every_detector():
    plan = dict(degrees=[8, 12], seeds=2, nodes=600, holes=1, threads=2)
    bench = tarvolen.sweep(detectors=["cycles", "degree", degree_by_hand], **plan)
    assert [row["detector"] for row in bench] == ["cycles", "degree:0.8", "degree_by_hand"] * 4
    alone = tarvolen.sweep(**plan)
    by_detector = {name: [row for row in bench if row["detector"] == name]
                   for name in ("cycles", "degree:0.8", "degree_by_hand")}
    varying = {"seconds", "detector"}
    strip = lambda rows: [{k: v for k, v in row.items() if k not in varying} for row in rows]
    assert strip(by_detector["cycles"]) == strip(alone)
    assert strip(by_detector["degree:0.8"]) == strip(by_detector["degree_by_hand"])


@pytest.mark.parametrize(
    "call, error",
    [
        (lambda net: net.judge(detector="density"), ValueError),
        (lambda net: net.judge(detector="degree:0"), ValueError),
        (lambda net: net.judge(detector="cycles:3"), ValueError),
        (lambda net: tarvolen.sweep(degrees=8, seeds=1, nodes=300, detectors=["cycles", "density"]), ValueError),
        (lambda net: tarvolen.sweep(degrees=8, seeds=1, nodes=300, detectors=[]), ValueError),
        (lambda net: tarvolen.sweep(degrees=8, seeds=1, nodes=300, detectors=[3]), TypeError),
        (lambda net: tarvolen.sweep(degrees=8, seeds=1, nodes=300, detectors="cycles"), TypeError),
        (lambda net: tarvolen.sweep(degrees=8, seeds=1, nodes=300, detector=degree_by_hand, detectors=["cycles"]), ValueError),
    ],
    ids=["unknown", "zero threshold", "run with parameter", "unknown in bench", "empty bench", "not a detector",
         "a string for a list", "both"],
)
def test_bad_detectors_are_refused(call, error):
    with pytest.raises(error):
        call(tarvolen.Network(np.array([[0, 0], [5, 5], [40, 40]])))


def cycles(network, ids):
    return ids


@pytest.mark.parametrize(
    "options, named",
    [
        (dict(detectors=[lambda network, ids: ids, lambda network, ids: []]), "<lambda>"),
        (dict(detectors=["degree", "degree"]), "degree:0.8"),
        (dict(detectors=["degree", "degree:0.8"]), "degree:0.8"),
        (dict(detectors=["two-hop:0.9", "cycles", "two-hop:0.90"]), "two-hop:0.9"),
        (dict(detectors=["cycles", cycles]), "cycles"),
        (dict(detectors=["cycles", "degree", "degree:0.8"], curve=(0.5, 1.0, 0.25)), "degree:0.8"),
    ],
    ids=["two lambdas", "one name twice", "a name and its default", "a parameter written twice",
         "a callable named as a built-in", "in a curve"],
)
def test_two_detectors_of_one_name_are_refused_naming_them(options, named):
    with pytest.raises(ValueError, match=f"^detectors: .* are both {named}, whose rows could not be told apart"):
        tarvolen.sweep(degrees=8, seeds=1, nodes=300, **options)

"""Sweeps against the command's sweep.csv, a Python detector against its
flags scored by hand, and what a failing detector brings back."""

import csv
import itertools
import math
import threading

import numpy as np
import pytest

import tarvolen

PLAN = dict(degrees=[7.0, 9.0], seeds=2, nodes=400, holes=1)


def command_rows(cli, folder, plan, *extra):
    degrees = plan["degrees"]
    cli("sweep", "--degrees", f"{degrees[0]}:{degrees[-1]}:{degrees[1] - degrees[0]}", "--seeds", plan["seeds"],
        "--nodes", plan["nodes"], "--holes", plan["holes"], "--threads", 2, *extra, "-o", folder)
    with open(folder / "sweep.csv", newline="") as table:
        return list(csv.DictReader(table))


def assert_rows_match(row, expected):
    for column, text in expected.items():
        if column == "seconds":
            continue
        value = row[column]
        if isinstance(value, str):
            assert value == text, column
        elif text == "":
            assert value is None, column
        elif isinstance(value, float):
            assert value == pytest.approx(float(text), abs=0.6 * 10 ** -len(text.split(".")[1])), column
        else:
            assert value == int(text), column


@pytest.mark.parametrize("extra", [[], ["--centres", "all", "--marks", "per-centre"]], ids=["run", "all per-centre"])
def test_sweep_rows_are_the_commands_table(cli, tmp_path, extra):
    expected = command_rows(cli, tmp_path, PLAN, *extra)
    options = dict(PLAN)
    if extra:
        options.update(centres="all", marks="per-centre")
    rows = tarvolen.sweep(**options, threads=2)
    assert len(rows) == len(expected)
    for row, line in zip(rows, expected):
        assert list(row) == ["detector", *line]
        assert row["detector"] == "cycles"
        assert_rows_match(row, line)


def test_the_rows_are_the_same_whatever_the_thread_count():
    one = tarvolen.sweep(**PLAN, threads=1)
    two = tarvolen.sweep(**PLAN, threads=2)
    strip = lambda rows: [{k: v for k, v in row.items() if k != "seconds"} for row in rows]
    assert strip(one) == strip(two)


def test_degrees_may_be_written_as_the_command_takes_them():
    assert tarvolen.sweep(**{**PLAN, "degrees": "7:9:2"}, threads=2)[2]["target_degree"] == 9.0


def low_degree_detector(calls):
    """Flags the judged nodes of degree below the network's median; keeps what it was given."""

    def low_degree(network, ids):
        assert isinstance(network, tarvolen.Network)
        assert ids.dtype == np.int32
        degrees = network.degrees[ids]
        flagged = ids[degrees < np.median(network.degrees)]
        calls.append((network, ids.copy(), flagged))
        return flagged.tolist()  # a plain list of ints

    return low_degree


def by_hand(network, field, judged, flagged):
    alpha = tarvolen.alpha_boundary(network, radius=network.range)
    band = alpha | tarvolen.border_band(field, network)
    is_flagged = np.isin(judged, flagged)
    in_t, in_t_plus = alpha[judged], band[judged]
    found = int((is_flagged & in_t).sum())
    hits = int((is_flagged & in_t_plus).sum())
    return {
        "judged": len(judged),
        "flagged": int(is_flagged.sum()),
        "alpha_boundary": int(in_t.sum()),
        "truth_plus": int(in_t_plus.sum()),
        "found": found,
        "recall": found / in_t.sum() if in_t.sum() else None,
        "precision": hits / is_flagged.sum() if is_flagged.sum() else None,
    }


@pytest.mark.parametrize("centres", [121, "all"])
def test_a_python_detector_is_scored_as_its_flags_scored_by_hand(centres):
    calls = []
    rows = tarvolen.sweep(**PLAN, centres=centres, detector=low_degree_detector(calls), threads=2)
    assert len(calls) == len(rows)
    for row in rows:
        assert row["detector"] == "low_degree"
        network, field = tarvolen.generate(nodes=row["nodes"], width=row["side"], height=row["side"],
                                           holes=PLAN["holes"], seed=row["seed"])
        (given, judged, flagged), = [c for c in calls if np.array_equal(c[0].positions, network.positions)]
        expected_ids = np.arange(len(network) if centres == "all" else min(centres, len(network)))
        np.testing.assert_array_equal(judged, expected_ids)
        expected = by_hand(network, field, judged, flagged)
        for key, value in expected.items():
            assert row[key] == (pytest.approx(value) if value is not None else None), key


def test_a_detector_that_flags_everything_recalls_all():
    rows = tarvolen.sweep(**PLAN, detector=lambda network, ids: ids, threads=2)
    for row in rows:
        assert row["detector"] == "<lambda>"
        assert row["flagged"] == row["judged"] and row["missed"] == 0 and row["interior"] == 0
        assert row["recall"] == 1.0


class Refusal(Exception):
    pass


@pytest.mark.parametrize("threads", [1, 2])
def test_what_the_detector_raises_is_raised_to_the_caller(threads):
    def refuses(network, ids):
        raise Refusal(f"no verdict on {len(network)} nodes")

    done = {}
    worker = threading.Thread(target=lambda: done.update(rows=_raises(refuses, threads)))
    worker.start()
    worker.join(timeout=120)
    assert not worker.is_alive(), "the sweep hangs after the detector raised"
    error = done["rows"]
    assert isinstance(error, Refusal)
    assert str(error).startswith("no verdict on 400 nodes")


def _raises(detector, threads):
    try:
        tarvolen.sweep(**PLAN, detector=detector, threads=threads)
    except Exception as error:  # the test looks at what came back
        return error
    return None


@pytest.mark.parametrize(
    "flags, error, message",
    [
        (lambda ids: ids.astype(float), TypeError, "must be an array of integers"),
        (lambda ids: [[0, 1]], ValueError, "one-dimensional"),
        (lambda ids: [10**6], ValueError, ""),
        (lambda ids: [2**40], ValueError, "outside the 32-bit range"),
        (lambda ids: None, (TypeError, ValueError), ""),
        (lambda ids: "zero", ValueError, "one-dimensional"),
    ],
    ids=["floats", "2-D", "not judged", "over 32 bits", "None", "text"],
)
def test_flags_that_are_no_judged_ids_fail_the_sweep(flags, error, message):
    with pytest.raises(error, match=message):
        tarvolen.sweep(**PLAN, detector=lambda network, ids: flags(ids), threads=2)


def test_an_empty_flag_list_of_any_type_flags_nothing():
    rows = tarvolen.sweep(**PLAN, detector=lambda network, ids: [], threads=2)
    assert all(row["flagged"] == 0 and row["precision"] is None for row in rows)


@pytest.mark.parametrize(
    "options, message",
    [
        (dict(degrees=[]), "at least one degree"),
        (dict(degrees=[-2.0]), "degrees"),
        (dict(degrees=[5000.0]), "degrees"),
        (dict(degrees="9:7:1"), "FROM <= TO"),
        (dict(seeds=0), "seeds: it must be at least 1"),
        (dict(nodes=1), "nodes: it must be at least 2"),
        (dict(holes=-1), "holes"),
        (dict(threads=-1), "threads"),
        (dict(marks="each"), "marks"),
        (dict(range=0.3), "range"),
    ],
)
def test_a_plan_the_command_refuses_is_refused_before_any_network(options, message):
    with pytest.raises(ValueError, match=message):
        tarvolen.sweep(**{**PLAN, **options})


@pytest.mark.parametrize(
    "degrees, message",
    [
        ("1:100000001:1", "at most 10000 degrees, not 1:100000001:1"),
        (range(1, 10**9), "at most 10000 degrees, not 999999999"),
        (itertools.count(1), "at most 10000 degrees, not 10001"),
        ((float(d) for d in itertools.count(1)), "at most 10000 degrees, not 10001"),
    ],
    ids=["steps", "a range", "an endless iterator", "a generator"],
)
def test_too_many_degrees_are_refused_before_any_is_made(degrees, message):
    with pytest.raises(ValueError, match=f"^degrees: {message}$"):
        tarvolen.sweep(degrees=degrees, seeds=1, nodes=400)


@pytest.mark.parametrize("text", ["1:100000001:1", "six", "1:5", "1:5:0", "9:7:1", "-1", "1:2:3:4"])
def test_degrees_as_text_are_refused_with_the_commands_message(cli, tmp_path, text):
    done = cli("sweep", f"--degrees={text}", "--seeds", 1, "--nodes", 400, "-o", tmp_path, check=False)
    told = done.stderr.strip().splitlines()[0]
    reason = told[told.index("--degrees: ") + len("--degrees: "):]
    with pytest.raises(ValueError) as raised:
        tarvolen.sweep(degrees=text, seeds=1, nodes=400)
    assert str(raised.value) == f"degrees: {reason}"


@pytest.mark.parametrize("degrees", [[8, 10], (8.0, 10.0), np.array([8, 10]), iter([8, 10])],
                         ids=["list of ints", "tuple", "array", "iterator"])
def test_degrees_may_be_any_iterable_of_numbers(degrees):
    rows = tarvolen.sweep(degrees=degrees, seeds=1, nodes=400, threads=2)
    assert [row["target_degree"] for row in rows] == [8.0, 10.0]


def test_a_detector_that_is_not_callable_is_a_type_error():
    with pytest.raises(TypeError, match="callable"):
        tarvolen.sweep(**PLAN, detector=42)


@pytest.mark.parametrize("links", [{}, dict(links="qudg:0.7", link_seed=3)], ids=["unit disk", "links column"])
def test_as_frame_gives_the_rows_as_a_data_frame(links):
    pandas = pytest.importorskip("pandas")
    frame = tarvolen.sweep(**PLAN, **links, threads=2, as_frame=True)
    rows = tarvolen.sweep(**PLAN, **links, threads=2)
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame.columns) == list(rows[0])
    absent = -1  # NaN in the frame, None in the rows
    assert frame.drop(columns="seconds").fillna(absent).to_dict("records") == [
        {k: (absent if v is None else v) for k, v in row.items() if k != "seconds"} for row in rows
    ]


CURVE_PLAN = dict(degrees=[7.0, 9.0], seeds=1, nodes=400, holes=1, centres="all")


def test_the_curve_is_the_commands_curve_csv(cli, tmp_path):
    cli("sweep", "--degrees", "7:9:2", "--seeds", 1, "--nodes", 400, "--holes", 1, "--centres", "all",
        "--detectors", "cycles,degree,two-hop:0.9,hop-profile", "--curve", "0.5:1:0.25", "--threads", 2, "-o", tmp_path)
    with open(tmp_path / "curve.csv", newline="") as table:
        expected = list(csv.DictReader(table))
    rows, points = tarvolen.sweep(**CURVE_PLAN, detectors=["cycles", "degree", "two-hop:0.9", "hop-profile"],
                                  curve=(0.5, 1, 0.25), threads=2)
    assert [row["detector"] for row in rows] == ["cycles", "degree:0.8", "two-hop:0.9", "hop-profile"] * 2
    assert len(points) == len(expected) == 2 * 3 * 3
    for point, line in zip(points, expected):
        assert list(point) == list(line) == tarvolen.CURVE_COLUMNS
        assert point["detector"] == line["detector"]
        assert point["threshold"] == float(line["threshold"])
        assert_rows_match(point, {k: v for k, v in line.items() if k not in ("detector", "threshold")})


@pytest.mark.parametrize(
    "options, error, message",
    [
        (dict(detectors=["cycles", "degree"], curve=(0.5, 1.0, 0.0)), ValueError, "curve: STEP must be above 0"),
        (dict(detectors=["cycles", "degree"], curve=(1.0, 0.5, 0.1)), ValueError, "curve: FROM must not be above TO"),
        (dict(detectors=["cycles", "hop-extremes"], curve=(0.5, 1.0, 0.1)), ValueError,
         "curve: none of the detectors has a score"),
        (dict(detectors=["cycles", lambda network, ids: ids], curve=(0.5, 1.0, 0.1)), TypeError,
         "curve: detectors must be a list of built-in detectors' names"),
        (dict(detectors=["degree"], curve=(0.5, 1.0)), TypeError, "curve must be three numbers"),
    ],
    ids=["step zero", "from above to", "no score", "a callable", "two numbers"],
)
def test_a_bad_curve_is_refused_before_any_network(options, error, message):
    with pytest.raises(error, match=message):
        tarvolen.sweep(degrees=7, seeds=1, nodes=400, **options)

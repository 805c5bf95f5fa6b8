"""The score by border: Score.borders and Score.false_boundaries against the
command's detect --score --borders --json, on hand-made rings whose verdicts
are known, and the rings and marks of the scored picture."""

import math
import re

import numpy as np
import pytest

import tarvolen

COLUMNS = ["id", "kind", "truth", "found", "recall", "recall_low", "recall_high", "is_found", "enclosed"]


def as_report(record):
    """A record with its interval as the report writes it."""
    report = {key: record[key] for key in COLUMNS if key not in ("recall_low", "recall_high")}
    low, high = record["recall_low"], record["recall_high"]
    report["recall_interval"] = None if low is None else [low, high]
    return report


@pytest.mark.parametrize(
    "options",
    [["--centres", "121"], ["--centres", "all", "--marks", "per-centre"]],
    ids=" ".join,
)
def test_borders_are_the_commands_borders(cli_json, generated, options):
    report = cli_json("detect", generated["nodes"], "--json", "--score", "--truth", generated["truth"], "--borders",
                      *options)["score"]
    centres = options[1] if options[1] == "all" else int(options[1])
    marks = options[3] if len(options) > 2 else "accumulate"
    net, field = tarvolen.generate(**generated["options"])
    score = tarvolen.score(net.judge(centres=centres, marks=marks), field=field)
    ours = [as_report(record) for record in score.borders]
    assert [b["id"] for b in ours] == [b["id"] for b in report["borders"]]
    for mine, theirs in zip(ours, report["borders"]):
        assert mine.keys() == theirs.keys()
        for key, value in theirs.items():
            assert mine[key] == (value if value is None or isinstance(value, (str, bool)) else pytest.approx(value)), key
    assert score.false_boundaries == report["false_boundaries"]


def ring(centre, radius, count, skip=()):
    """Whole-pixel points round a circle, one every 2 pi / count, but for those skipped."""
    cx, cy = centre
    return [(round(cx + radius * math.cos(2 * math.pi * k / count)), round(cy + radius * math.sin(2 * math.pi * k / count)))
            for k in range(count) if k not in skip]


# Rings of nodes 14 to 15 pixels apart, range 18: each node is linked to its two
# neighbours on the ring alone, every node lies on the alpha-boundary and the
# degree detector at 1.5 flags them all. A gap leaves no cycle at all.
RINGS = {
    "ring round a hole": (dict(width=200, height=200, holes=[(100, 100, 20)]), ring((100, 100), 30, 13), 1),
    "ring round a hole, with a gap": (dict(width=200, height=200, holes=[(100, 100, 20)]),
                                      ring((100, 100), 30, 13, skip=(4,)), None),
    "ring inside the field's edge": (dict(width=100, height=100), ring((50, 50), 42, 19), 0),
}


def ring_score(field_options, positions):
    net = tarvolen.Network(np.array(positions, dtype=np.int32))
    field = tarvolen.Field(**field_options)
    return net, tarvolen.score(net.judge(centres="all", detector="degree:1.5"), field=field)


@pytest.mark.parametrize("case", RINGS, ids=str)
def test_a_ring_of_flagged_nodes_encloses_its_border(case):
    field_options, positions, enclosed = RINGS[case]
    net, score = ring_score(field_options, positions)
    assert score.flagged == len(positions)
    borders = list(score.borders)
    assert [b["kind"] for b in borders] == ["edge"] + ["circle"] * len(field_options.get("holes", []))
    # The ring's nodes are all the border's own: every one nearer to it than to any other.
    own = enclosed if enclosed is not None else 1
    for record in borders:
        truth = len(positions) if record["id"] == own else 0
        assert (record["truth"], record["found"]) == (truth, truth), record
        assert record["is_found"] == (truth > 0)
        assert record["enclosed"] == (record["id"] == enclosed), record
    assert score.false_boundaries == {"groups": 0, "nodes": 0}


def test_a_border_the_truth_does_not_see_has_no_recall():
    net, score = ring_score(*RINGS["ring round a hole"][:2])
    edge = score.borders[0]
    assert edge["truth"] == 0 and edge["recall"] is None and edge["recall_low"] is None and not edge["is_found"]
    hole = score.borders[-1]
    assert hole["recall"] == 1.0 and 0 < hole["recall_low"] < 1.0 == hole["recall_high"]


def test_as_frame_has_a_row_a_border_and_the_records_columns():
    pandas = pytest.importorskip("pandas")
    net, score = ring_score(*RINGS["ring round a hole"][:2])
    frame = score.borders.as_frame()
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame.columns) == COLUMNS
    assert frame.to_dict("records")[1] == score.borders[1]
    # The unseen edge's recall is NaN in a float column, not an object column of None.
    assert frame["recall"].dtype == np.float64 and math.isnan(frame["recall"][0])
    assert frame["is_found"].tolist() == [False, True] and frame["enclosed"].tolist() == [False, True]


def test_references_are_the_points_the_rings_wind_round():
    net, score = ring_score(*RINGS["ring round a hole"][:2])
    references = score.borders.references
    assert references.dtype == np.int32
    assert references.tolist() == [[100, 100], [100, 100]]  # the field's centre, the hole's


def test_records_are_indexed_as_a_sequence():
    net, score = ring_score(*RINGS["ring round a hole"][:2])
    borders = score.borders
    assert len(borders) == 2 and borders[-1] == borders[1] == list(borders)[1]
    with pytest.raises(IndexError):
        borders[2]


def test_a_score_without_a_field_has_no_borders():
    net, field = tarvolen.generate(nodes=300, width=150, height=150, holes=1, seed=4)
    judgement = net.judge()
    for score in (tarvolen.score(judgement), tarvolen.score(judgement, band=tarvolen.border_band(field, net))):
        assert score.borders is None and score.false_boundaries is None


def drawn_lines(svg_text):
    """The points of each line of an SVG picture, as lists of (x, y)."""
    return [
        [tuple(float(v) for v in point.split(",")) for point in points.split()]
        for points in re.findall(r'<polyline[^>]*points="([^"]*)"', svg_text)
    ]


def rings_through(svg_text, nodes):
    """The lines that pass through each of the nodes once and close where they start."""
    return [line for line in drawn_lines(svg_text)
            if len(line) == len(nodes) + 1 and line[0] == line[-1] and set(line) == nodes]


@pytest.mark.parametrize("case", RINGS, ids=str)
def test_the_scored_picture_draws_the_enclosing_ring_through_its_nodes(case, tmp_path):
    field_options, positions, enclosed = RINGS[case]
    net, score = ring_score(field_options, positions)
    with_borders, without = tmp_path / "borders.svg", tmp_path / "plain.svg"
    tarvolen.draw(net, with_borders, score=score, fit=False, borders=True)
    tarvolen.draw(net, without, score=score, fit=False)
    # In the window's frame a node is drawn at the centre of its pixel.
    nodes = {(x + 0.5, y + 0.5) for x, y in positions}
    assert len(rings_through(with_borders.read_text(), nodes)) == (1 if enclosed is not None else 0)
    assert not rings_through(without.read_text(), nodes)
    assert with_borders.read_bytes() != without.read_bytes()
    legend = "obstacle enclosed" if enclosed == 1 else "obstacle found"
    assert (legend in with_borders.read_text()) == bool(field_options.get("holes"))


def test_borders_on_a_picture_need_a_score_with_a_field(tmp_path):
    net, field = tarvolen.generate(nodes=300, width=150, height=150, holes=1, seed=4)
    with pytest.raises(ValueError, match="borders need a score with a field"):
        tarvolen.draw(net, tmp_path / "a.png", score=tarvolen.score(net.judge()), borders=True)
    with pytest.raises(ValueError, match="give the score"):
        tarvolen.draw(net, tmp_path / "b.png", judgement=net.judge(), borders=True)
    assert not list(tmp_path.iterdir())


@pytest.mark.parametrize("verdicts_first", [True, False], ids=["verdicts read first", "drawn first"])
@pytest.mark.parametrize("suffix", ["svg", "png"])
def test_the_commands_picture_with_borders_is_the_modules(cli, tmp_path, suffix, verdicts_first):
    """detect --score --borders draws the rings and marks that draw(borders=True) draws, byte for byte,
    whether the score's verdicts by border were worked out before the drawing or by it."""
    # A dense field whose hole and edge the Run, judging every node, rings both.
    options = dict(nodes=900, width=200, height=200, holes=1, seed=1)
    nodes, truth, commands = tmp_path / "net.txt", tmp_path / "net.truth", tmp_path / f"command.{suffix}"
    cli("generate", *[f"--{k}={v}" for k, v in options.items()], "-o", nodes, "--truth", truth)
    cli("detect", nodes, "--score", "--truth", truth, "--centres", "all", "--borders", f"--{suffix}", commands, "--fit")
    net, field = tarvolen.generate(**options)
    score = tarvolen.score(net.judge(centres="all"), field=field)
    if verdicts_first:
        assert any(record["enclosed"] for record in score.borders), "the fixture should enclose some border"
    ours, plain = tmp_path / f"module.{suffix}", tmp_path / f"plain.{suffix}"
    tarvolen.draw(net, ours, score=score, borders=True)
    tarvolen.draw(net, plain, score=score)
    assert any(record["enclosed"] for record in score.borders), "the fixture should enclose some border"
    assert commands.read_bytes() == ours.read_bytes()
    assert commands.read_bytes() != plain.read_bytes()

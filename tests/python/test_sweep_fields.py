"""Sweeps under other link models and in scenes against the command's
sweep.csv for the same options, the order of the rows' columns, and the
combinations of options the command refuses."""

import csv
import json

import pytest

import tarvolen
from test_scenes import CONCAVE_FILE, png
from test_sweep import assert_rows_match

TINY = dict(degrees=[7.0, 9.0], seeds=2)


def plan_png(folder):
    """A small floor plan: a wall from the top, open below it."""
    rows = [[0 if 50 <= x < 60 and y < 70 else 255 for x in range(150)] for y in range(110)]
    return png(folder / "plan.png", rows)


def scene_file(folder):
    path = folder / "scene.json"
    path.write_text(json.dumps(CONCAVE_FILE))
    return path


# Each case: the command's options, and tarvolen.sweep's, given the folder
# the files are written in.
CASES = {
    "qudg": (lambda f: ["--nodes", 300, "--holes", 1, "--links", "qudg:0.7", "--link-seed", 3],
             lambda f: dict(nodes=300, holes=1, links="qudg:0.7", link_seed=3)),
    "uneven radios": (lambda f: ["--nodes", 300, "--holes", 1, "--links", "ranges:0.3", "--link-seed", 2**64 - 1],
                      lambda f: dict(nodes=300, holes=1, links="ranges:0.3", link_seed=2**64 - 1)),
    "built-in scene": (lambda f: ["--nodes", 300, "--scene", "concave"],
                       lambda f: dict(nodes=300, scene="concave")),
    "circles is the plain field": (lambda f: ["--nodes", 300, "--holes", 2, "--scene", "circles"],
                                   lambda f: dict(nodes=300, holes=2, scene="circles")),
    "scene file": (lambda f: ["--scene", scene_file(f)], lambda f: dict(scene=scene_file(f))),
    "scene as a dict": (lambda f: ["--scene", scene_file(f)], lambda f: dict(scene=CONCAVE_FILE)),
    "mask": (lambda f: ["--mask", plan_png(f)], lambda f: dict(mask=plan_png(f))),
    "scene and links on a bench": (
        lambda f: ["--nodes", 300, "--scene", "corridors", "--links", "lognormal:4", "--link-seed", 9,
                   "--detectors", "cycles,degree"],
        lambda f: dict(nodes=300, scene="corridors", links="lognormal:4", link_seed=9, detectors=["cycles", "degree"])),
}


def command_table(cli, folder, options):
    cli("sweep", "--degrees", "7:9:2", "--seeds", 2, "--threads", 2, *options, "-o", folder / "out")
    with open(folder / "out" / "sweep.csv", newline="") as table:
        return list(csv.DictReader(table))


@pytest.mark.parametrize("case", CASES)
def test_the_rows_are_the_commands_table_for_the_same_options(cli, tmp_path, case):
    command, module = CASES[case]
    expected = command_table(cli, tmp_path, command(tmp_path))
    rows = tarvolen.sweep(**TINY, **module(tmp_path), threads=2)
    assert len(rows) == len(expected) > 0
    for row, line in zip(rows, expected):
        # The detector first, then sweep.csv's columns (which put links before a detector).
        assert list(row) == ["detector", *(column for column in line if column != "detector")]
        assert row["detector"] == line.get("detector", "cycles")
        assert_rows_match(row, {k: v for k, v in line.items() if k != "detector"})


def test_a_fixed_field_chooses_the_node_count_and_a_scene_keeps_it(tmp_path):
    fixed = tarvolen.sweep(**TINY, scene=CONCAVE_FILE, threads=2)
    scaled = tarvolen.sweep(**TINY, nodes=300, scene="concave", threads=2)
    assert {row["side"] for row in fixed} == {300}  # the file's width
    assert len({row["nodes"] for row in fixed}) > 1  # one count a degree
    assert {row["nodes"] for row in scaled} == {300}
    # The link model and its seed change the links, and so the rows.
    plain = tarvolen.sweep(**TINY, nodes=300, holes=1, threads=2)
    assert "links" not in plain[0]
    drawn = [tarvolen.sweep(**TINY, nodes=300, holes=1, links="qudg:0.7", link_seed=seed, threads=2)
             for seed in (1, 2)]
    assert drawn[0][0]["links"] == drawn[1][0]["links"] != "udg"
    strip = lambda rows: [{k: v for k, v in row.items() if k != "seconds"} for row in rows]
    assert strip(drawn[0]) != strip(drawn[1])


@pytest.mark.parametrize(
    "options, error, message",
    [
        (dict(nodes=300, scene="concave", holes=2), ValueError,
         '^holes: the scene places its own obstacles; leave holes out, or use scene="circles"$'),
        (dict(scene=CONCAVE_FILE, nodes=300), ValueError, "^nodes: the field of a scene file or a mask is fixed"),
        (dict(scene=CONCAVE_FILE, holes=0), ValueError, "^holes: the scene places its own obstacles"),
        (dict(nodes=300, links="wifi"), ValueError, "^links: "),
        (dict(nodes=300, links="qudg:0.7", link_seed=-1), ValueError, "link_seed"),
        (dict(nodes=300, links="qudg:0.7", link_seed=1.5), TypeError, "link_seed"),
        (dict(nodes=300, scene=3), TypeError, "scene must be"),
        (dict(nodes=300, mask=3), TypeError, "mask must be"),
        (dict(scene="missing.json"), FileNotFoundError, "missing.json"),
        (dict(mask="missing.png"), FileNotFoundError, "missing.png"),
        (dict(nodes=300, scene="concave", mask="missing.png"), ValueError, ""),
    ],
    ids=["holes in a scene", "nodes in a fixed field", "holes=0 in a scene", "unknown model", "negative link seed",
         "fractional link seed", "scene of a number", "mask of a number", "missing scene file", "missing mask",
         "built-in scene with a mask"],
)
def test_options_the_command_refuses_are_refused_before_any_network(tmp_path, monkeypatch, options, error, message):
    monkeypatch.chdir(tmp_path)
    judged = []
    with pytest.raises(error, match=message):
        tarvolen.sweep(**TINY, **options, detector=lambda network, ids: judged.append(ids) or [])
    assert judged == []


def test_the_commands_words_for_a_scene_with_holes(cli, tmp_path):
    done = cli("sweep", "--degrees", "7:9:2", "--seeds", 1, "--scene", "concave", "--holes", 2, "-o", tmp_path,
               check=False)
    assert done.returncode != 0
    told = done.stderr.strip().splitlines()[0]
    reason = told[told.index("--holes: ") + len("--holes: "):]
    with pytest.raises(ValueError) as raised:
        tarvolen.sweep(**TINY, scene="concave", holes=2)
    assert str(raised.value) == "holes: " + reason.replace("--holes", "holes").replace("--scene circles",
                                                                                      'scene="circles"')

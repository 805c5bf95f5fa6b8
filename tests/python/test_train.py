"""tarvolen.train: the model file's text, the same as the command's, its
progress, and what it refuses."""

import json
import re
import subprocess

import pytest

import tarvolen
from test_scenes import CONCAVE_FILE

PLAN = dict(degrees=[8, 14], seeds=1, nodes=600, holes=1)  # two networks


@pytest.fixture(scope="module")
def model():
    return tarvolen.train(**PLAN)


def test_the_text_is_a_model_file_and_the_same_every_time(model):
    assert model.startswith("tarvolen hop-profile model 1\n")
    assert tarvolen.train(**PLAN, threads=1) == model
    assert tarvolen.train(**PLAN, threads=3) == model
    assert tarvolen.train(**{**PLAN, "degrees": "8,14"}) == model
    assert tarvolen.train(**PLAN, first_seed=17) != model


def test_the_command_with_the_same_options_writes_the_same_bytes(model, cli, tmp_path):
    path = tmp_path / "hop.model"
    done = cli("train", "--degrees", "8:14:6", "--seeds", "1", "--nodes", "600", "--holes", "1", "-o", path)
    assert path.read_text() == model
    assert done.stdout.startswith("Fitted hop-profile model on 2 networks (1200 nodes); training F1 0.")


def test_trees_give_a_version_two_file_the_command_writes_too_and_the_detector_reads(model, cli, tmp_path):
    trees = dict(trees=3, depth=2, learning_rate=0.5, tree_sample=3)
    text = tarvolen.train(**PLAN, **trees)
    assert text.startswith("tarvolen hop-profile model 2\n")
    assert text.count("\ntree ") == 3
    assert fitted_by(text).endswith(" --trees 3 --depth 2 --learning-rate 0.5 --tree-sample 3")
    assert tarvolen.train(**PLAN, **trees, threads=3) == text
    path = tmp_path / "trees.model"
    cli("train", "--degrees", "8:14:6", "--seeds", "1", "--nodes", "600", "--holes", "1", "--trees", "3",
        "--depth", "2", "--learning-rate", "0.5", "--tree-sample", "3", "-o", path)
    assert path.read_text() == text
    network = tarvolen.generate(nodes=600, width=160, height=160, holes=1, seed=3)[0]
    judged = network.judge(detector=f"hop-profile:{path}", centres="all")
    assert len(judged.scores) == 600


def test_a_near_label_is_told_and_the_command_fits_the_same_model(model, cli, tmp_path):
    text = tarvolen.train(**PLAN, near_label=0.15)
    assert text != model
    assert fitted_by(text).endswith(" --near-label 0.15 --ridge 1")
    assert "# near label: 0.15, the target of a node in T+ but not in T (a node of T: 1, any other: 0)\n" in text
    path = tmp_path / "near.model"
    cli("train", "--degrees", "8:14:6", "--seeds", "1", "--nodes", "600", "--holes", "1", "--near-label", "0.15",
        "-o", path)
    assert path.read_text() == text


def test_two_spheres_give_a_model_without_the_third_spheres_features_as_the_command_does(model, cli, tmp_path):
    assert "\nfeature ring3 " in model
    text = tarvolen.train(**PLAN, spheres=2)
    assert "ring3" not in text
    assert fitted_by(text).endswith(" --ridge 1 --spheres 2")
    path = tmp_path / "two.model"
    cli("train", "--degrees", "8:14:6", "--seeds", "1", "--nodes", "600", "--holes", "1", "--spheres", "2", "-o", path)
    assert path.read_text() == text


def test_progress_is_told_after_each_network_in_order():
    told = []
    tarvolen.train(degrees=[8, 10], seeds=2, nodes=300, holes=1, threads=2,
                   progress=lambda done, total: told.append((done, total)))
    assert told == [(1, 4), (2, 4), (3, 4), (4, 4)]


def fitted_by(text):
    return next(line for line in text.splitlines() if line.startswith("# fitted by "))[len("# fitted by "):]


def test_further_conditions_are_fitted_on_and_the_notes_repeat_them(model):
    text = tarvolen.train(**PLAN, also=["qudg:0.7@circles"])
    assert text != model
    assert "# also fitted on, with the same degrees and seeds (links@scene): qudg:0.7:0.5@circles\n" in text
    assert " --also qudg:0.7:0.5@circles " in fitted_by(text)
    assert tarvolen.train(**PLAN, also=("qudg:0.7:0.5@circles",)) == text
    assert tarvolen.train(**PLAN, also=[]) == model


def fitted_again(text, folder):
    """Runs the command line of the text's notes, as bash reads it, and returns the model it writes."""
    command = fitted_by(text)
    assert command.startswith("tarvolen-cli train ")
    done = subprocess.run(["bash", "-c", '"$TARVOLEN_CLI"' + command[len("tarvolen-cli"):] + " -o -"],
                          capture_output=True, text=True, cwd=folder)
    assert done.returncode == 0, done.stderr
    return done.stdout


# Degrees of several parts, further conditions, and a scene file whose
# name a shell must be told exactly (a quote, a backslash, a tab, a new
# line): the command in the notes fits the same model.
@pytest.mark.parametrize("arguments", [
    lambda folder: dict(nodes=600, holes=1, also=["qudg:0.7@circles", "udg@many-small"]),
    lambda folder: dict(scene=str(scene_named(folder / 'a "quoted" \\ name\twith a tab\nand a line.json'))),
], ids=["also", "quoted-scene-file"])
def test_the_command_in_the_notes_fits_the_same_model(arguments, tmp_path):
    text = tarvolen.train(degrees=[8, 9.5, 14], seeds=1, **arguments(tmp_path))
    assert fitted_by(text).startswith("tarvolen-cli train --degrees 8,9.5,14 ")
    assert fitted_again(text, tmp_path) == text


def nodes_in_all(text):
    return int(re.search(r"^# nodes: (\d+) in all", text, re.MULTILINE).group(1))


# A further condition's built-in scene keeps nodes, and circles holes,
# whatever the fit's own field: beside a scene file's fixed field, whose
# node count the fit chooses, and beside a scene that places its own
# obstacles. Without a condition the fit refuses them; the command in the
# notes repeats them and fits the same model.
@pytest.mark.parametrize("own, conditions_alone", [
    (lambda folder: dict(scene=str(scene_named(folder / "fixed.json"))), dict(nodes=300, holes=1)),
    (lambda folder: dict(scene="concave", nodes=300), dict(holes=1)),
], ids=["fixed-field", "built-in-scene"])
def test_the_conditions_keep_nodes_and_holes_beside_a_scene(tmp_path, own, conditions_alone):
    plan = dict(degrees=[8, 9.5, 14], seeds=1, **own(tmp_path))
    for name, value in conditions_alone.items():
        with pytest.raises(ValueError, match=f"^{name}: "):
            tarvolen.train(**plan, **{name: value})
    alone = tarvolen.train(**plan)
    text = tarvolen.train(**plan, **conditions_alone, also=["qudg:0.7@circles"])
    assert nodes_in_all(text) == nodes_in_all(alone) + 3 * 300
    assert " --nodes 300 --holes 1 " in fitted_by(text)
    assert fitted_again(text, tmp_path) == text


def scene_named(path):
    path.write_text(json.dumps(CONCAVE_FILE))
    return path


class Stop(Exception):
    pass


def test_what_progress_raises_stops_the_fit_and_is_raised():
    told = []

    def progress(done, total):
        told.append(done)
        raise Stop

    with pytest.raises(Stop):
        tarvolen.train(degrees=[8, 10], seeds=2, nodes=300, holes=1, threads=1, progress=progress)
    assert told == [1]


@pytest.mark.parametrize(
    "change, error, message",
    [
        (dict(ridge=0.0), ValueError, "^ridge: it must be a positive number"),
        (dict(ridge=float("nan")), ValueError, "^ridge: it must be a positive number"),
        (dict(seeds=0), ValueError, "^seeds: it must be at least 1"),
        (dict(degrees="14:8:2"), ValueError, "^degrees: expected FROM:TO:STEP with FROM <= TO"),
        (dict(first_seed=-1), ValueError, "^first_seed: "),
        (dict(first_seed=2**64 - 1, seeds=2), ValueError, "^first_seed: the seeds 18446744073709551615 onwards"),
        (dict(threads=-1), ValueError, "^threads: it must be at least 0"),
        (dict(scene="concave", holes=2), ValueError, "^holes: the scene places its own obstacles"),
        (dict(links="disk"), ValueError, "^links: "),
        (dict(progress=3), TypeError, "^progress must be callable"),
        (dict(also=["qudg:0.7"]), ValueError, r"^also: expected LINKS@SCENE \(qudg:0.7@circles\), not \"qudg:0.7\"$"),
        (dict(also=["udg@circles", "udg@moon"]), ValueError, '^also: "moon" is not a built-in scene'),
        (dict(also=["disk@circles"]), ValueError, "^also: unknown link model"),
        (dict(also="udg@circles"), TypeError, "^also: expected a sequence"),
        (dict(also=[7]), TypeError, "^also: expected \"LINKS@SCENE\" strings, not int"),
        (dict(trees=-1), ValueError, "^the trees must be 0 to 4096"),
        (dict(trees=1, depth=9), ValueError, "^the depth must be 1 to 8"),
        (dict(trees=1, learning_rate=0.0), ValueError, "^the learning rate must be above 0"),
        (dict(trees=1, tree_sample=0), ValueError, "^tree_sample: it must be at least 1"),
        (dict(spheres=4), ValueError, "^spheres: it must be 2 or 3, not 4$"),
        (dict(near_label=-0.1), ValueError, "^near_label: it must be from 0 to 1, not -0.1$"),
        (dict(near_label=float("nan")), ValueError, "^near_label: it must be from 0 to 1, not nan$"),
    ],
    ids=["ridge-zero", "ridge-nan", "no-seeds", "degrees-downwards", "first-seed-signed", "seeds-past-the-last",
         "threads", "holes-with-scene", "links", "progress", "also-without-scene", "also-unknown-scene",
         "also-unknown-links", "also-a-bare-string", "also-not-a-string", "trees-negative", "depth-nine",
         "learning-rate-zero", "tree-sample-zero", "spheres-four", "near-label-negative", "near-label-nan"],
)
def test_a_plan_that_cannot_be_fitted_is_refused(change, error, message):
    arguments = {**PLAN, **change}
    with pytest.raises(error, match=message):
        tarvolen.train(**arguments)

"""Pictures drawn by the module against the command's, byte for byte."""

import pytest

import tarvolen
from conftest import SAMPLES

SAMPLE = SAMPLES / "Node_1500 (400x400) holes.txt"


@pytest.mark.parametrize("extension", ["png", "svg"])
@pytest.mark.parametrize("fit", [False, True], ids=["window frame", "fitted"])
@pytest.mark.parametrize("judged", [False, True], ids=["opened", "judged"])
def test_draw_writes_the_commands_picture(cli, tmp_path, extension, fit, judged):
    theirs, ours = tmp_path / f"command.{extension}", tmp_path / f"module.{extension}"
    arguments = ["detect", SAMPLE, f"--{extension}", theirs] + (["--fit"] if fit else [])
    net = tarvolen.read_nodes(SAMPLE)
    if judged:
        tarvolen.draw(net, ours, judgement=net.judge(), fit=fit)
    else:
        # The command always judges; with no centres its picture is the Open's.
        arguments += ["--centres", "0"]
        tarvolen.draw(net, ours, fit=fit)
    cli(*arguments)
    assert ours.read_bytes() == theirs.read_bytes()


@pytest.mark.parametrize("extension", ["png", "svg"])
def test_draw_of_a_score_is_the_commands_scored_picture(cli, generated, tmp_path, extension):
    theirs, ours = tmp_path / f"command.{extension}", tmp_path / f"module.{extension}"
    cli("detect", generated["nodes"], "--score", "--truth", generated["truth"], "--centres", "all", "--fit",
        f"--{extension}", theirs)
    net, field = tarvolen.generate(**generated["options"])
    tarvolen.draw(net, ours, score=tarvolen.score(net.judge(centres="all"), field=field))
    assert ours.read_bytes() == theirs.read_bytes()


@pytest.mark.parametrize("extension", ["png", "svg"])
@pytest.mark.parametrize("fit", [False, True], ids=["window frame", "fitted"])
@pytest.mark.parametrize("links", ["udg", "qudg:0.7", "lognormal:6"])
def test_draw_links_draws_the_links_the_command_draws(cli, tmp_path, extension, fit, links):
    theirs, ours, plain = (tmp_path / f"{name}.{extension}" for name in ("command", "module", "plain"))
    cli("detect", SAMPLE, "--links", links, "--link-seed", 3, "--centres", 0, "--draw-links", f"--{extension}", theirs,
        *(["--fit"] if fit else []))
    net = tarvolen.Network(tarvolen.read_nodes(SAMPLE).positions.copy(), links=links, link_seed=3)
    tarvolen.draw(net, ours, fit=fit, draw_links=True)
    tarvolen.draw(net, plain, fit=fit)
    assert ours.read_bytes() == theirs.read_bytes()
    assert ours.read_bytes() != plain.read_bytes()
    if extension == "svg":
        # One line a link, but for the links of two nodes at one position, which have no length, and those
        # left of the window's square: its nodes at x = 0 are centred half a pixel outside it.
        ends = net.positions[net.edges()]
        shown = (ends[:, 0] != ends[:, 1]).any(axis=1) & (fit | (ends.max(axis=1) > 0).all(axis=1))
        assert ours.read_text().count("<polyline") == shown.sum() > 0
        assert plain.read_text().count("<polyline") == 0


def test_draw_links_under_a_score_is_the_commands_scored_picture(cli, generated, tmp_path):
    theirs, ours, plain = tmp_path / "command.svg", tmp_path / "module.svg", tmp_path / "plain.svg"
    cli("detect", generated["nodes"], "--score", "--truth", generated["truth"], "--centres", "all", "--fit",
        "--draw-links", "--svg", theirs)
    net, field = tarvolen.generate(**generated["options"])
    score = tarvolen.score(net.judge(centres="all"), field=field)
    tarvolen.draw(net, ours, score=score, draw_links=True)
    tarvolen.draw(net, plain, score=score)
    assert ours.read_bytes() == theirs.read_bytes()
    # Beside the legend's rule, one line a link of two nodes apart.
    ends = net.positions[net.edges()]
    apart = (ends[:, 0] != ends[:, 1]).any(axis=1).sum()
    assert ours.read_text().count("<polyline") - plain.read_text().count("<polyline") == apart > 0


def test_the_picture_follows_the_extension_and_refuses_others(tmp_path):
    net = tarvolen.Network([[10, 10], [20, 20]])
    tarvolen.draw(net, tmp_path / "a.PNG")
    assert (tmp_path / "a.PNG").read_bytes().startswith(b"\x89PNG")
    tarvolen.draw(net, str(tmp_path / "a.svg"))
    assert b"<svg" in (tmp_path / "a.svg").read_bytes()
    for name in ("a.jpg", "png", "-"):
        with pytest.raises(ValueError, match="must end in .png or .svg"):
            tarvolen.draw(net, tmp_path / name)


@pytest.mark.parametrize(
    "where, kind",
    [("no such folder/a.png", FileNotFoundError), ("a folder.svg", IsADirectoryError)],
)
def test_a_picture_that_cannot_be_written_is_an_os_error_naming_it(tmp_path, where, kind):
    (tmp_path / "a folder.svg").mkdir()
    path = tmp_path / where
    net = tarvolen.Network([[10, 10], [20, 20]])
    with pytest.raises(kind) as raised:
        tarvolen.draw(net, path)
    assert raised.value.filename == str(path)
    assert raised.value.strerror.startswith("cannot ")
    assert str(path) in str(raised.value)


def test_a_judgement_or_score_of_another_network_is_refused(tmp_path):
    one, other = tarvolen.Network([[10, 10], [20, 20]]), tarvolen.Network([[10, 10], [20, 20]])
    with pytest.raises(ValueError, match="another network"):
        tarvolen.draw(one, tmp_path / "a.png", judgement=other.judge())
    with pytest.raises(ValueError, match="another network"):
        tarvolen.draw(one, tmp_path / "a.png", score=tarvolen.score(other.judge()))

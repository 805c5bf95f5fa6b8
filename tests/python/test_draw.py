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


def test_the_picture_follows_the_extension_and_refuses_others(tmp_path):
    net = tarvolen.Network([[10, 10], [20, 20]])
    tarvolen.draw(net, tmp_path / "a.PNG")
    assert (tmp_path / "a.PNG").read_bytes().startswith(b"\x89PNG")
    tarvolen.draw(net, str(tmp_path / "a.svg"))
    assert b"<svg" in (tmp_path / "a.svg").read_bytes()
    for name in ("a.jpg", "png", "-"):
        with pytest.raises(ValueError, match="must end in .png or .svg"):
            tarvolen.draw(net, tmp_path / name)


def test_a_picture_that_cannot_be_written_is_an_os_error(tmp_path):
    net = tarvolen.Network([[10, 10], [20, 20]])
    with pytest.raises(OSError):
        tarvolen.draw(net, tmp_path / "no such folder" / "a.png")


def test_a_judgement_or_score_of_another_network_is_refused(tmp_path):
    one, other = tarvolen.Network([[10, 10], [20, 20]]), tarvolen.Network([[10, 10], [20, 20]])
    with pytest.raises(ValueError, match="another network"):
        tarvolen.draw(one, tmp_path / "a.png", judgement=other.judge())
    with pytest.raises(ValueError, match="another network"):
        tarvolen.draw(one, tmp_path / "a.png", score=tarvolen.score(other.judge()))

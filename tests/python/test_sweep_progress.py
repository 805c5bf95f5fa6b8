"""A sweep's progress: the calls' sequence, a callable that raises, and the
bar on standard error, tqdm's or the plain line."""

import sys
import types

import pytest

import tarvolen

PLAN = dict(degrees=[7.0, 9.0], seeds=2, nodes=300, holes=1)  # four networks


class Stop(Exception):
    pass


@pytest.mark.parametrize("threads", [2, 4])
@pytest.mark.parametrize("bench", [None, ["cycles", "degree"]], ids=["run", "bench"])
def test_progress_counts_the_networks_one_call_each_in_order(threads, bench):
    told = []
    rows = tarvolen.sweep(**PLAN, detectors=bench, threads=threads, progress=lambda done, total: told.append((done, total)))
    assert told == [(1, 4), (2, 4), (3, 4), (4, 4)]
    assert len(rows) == 4 * (len(bench) if bench else 1)


def test_progress_is_told_after_each_network_is_judged():
    judged, told = [], []

    def detector(network, ids):
        judged.append(len(network))
        return []

    tarvolen.sweep(**PLAN, detector=detector, threads=2, progress=lambda done, total: told.append((done, len(judged))))
    assert [done for done, _ in told] == [1, 2, 3, 4]
    assert all(networks_judged >= done for done, networks_judged in told)


@pytest.mark.parametrize("threads", [1, 2])
def test_what_progress_raises_stops_the_sweep_and_is_raised(threads):
    judged, told = [], []

    def detector(network, ids):
        judged.append(len(network))
        return []

    def progress(done, total):
        told.append(done)
        raise Stop(f"enough at {done} of {total}")

    with pytest.raises(Stop, match="^enough at 1 of 4$"):
        tarvolen.sweep(**PLAN, detector=detector, threads=threads, progress=progress)
    assert told == [1]  # called no more once it raised
    # No network starts after it: with one thread only the first was judged,
    # with two at most the one running beside it.
    assert len(judged) <= threads


def test_a_curve_sweep_tells_its_progress_too():
    told = []
    rows, points = tarvolen.sweep(degrees=7, seeds=2, nodes=300, detectors=["degree"], curve=(0.5, 1.0, 0.5),
                                  progress=lambda done, total: told.append((done, total)))
    assert told == [(1, 2), (2, 2)] and len(points) == 4


def test_without_tqdm_the_bar_is_one_line_ended_with_a_newline(monkeypatch, capsys):
    monkeypatch.setitem(sys.modules, "tqdm", None)  # import tqdm fails
    tarvolen.sweep(**PLAN, threads=2, progress=True)
    captured = capsys.readouterr()
    assert captured.out == ""
    assert captured.err == "".join(f"\rsweep: {done}/4 networks" for done in range(1, 5)) + "\n"


def test_the_line_is_ended_when_the_sweep_fails(monkeypatch, capsys):
    monkeypatch.setitem(sys.modules, "tqdm", None)
    judged = []

    def fails_second(network, ids):
        judged.append(1)
        if len(judged) == 2:
            raise Stop("second network")
        return []

    with pytest.raises(Stop):
        tarvolen.sweep(**PLAN, detector=fails_second, threads=1, progress=True)
    assert capsys.readouterr().err == "\rsweep: 1/4 networks\n"


class FakeBar:
    """What the sweep asks of tqdm's bar, recorded."""

    made = []

    def __init__(self, total, **options):
        self.total, self.options, self.n, self.updates, self.closed = total, options, 0, [], 0
        FakeBar.made.append(self)

    def update(self, n):
        self.updates.append(n)
        self.n += n

    def close(self):
        self.closed += 1


def test_with_tqdm_one_bar_runs_to_the_total_and_is_closed_once(monkeypatch, capsys):
    FakeBar.made = []
    monkeypatch.setitem(sys.modules, "tqdm", types.SimpleNamespace(tqdm=FakeBar))
    tarvolen.sweep(**PLAN, threads=3, progress=True)
    (bar,) = FakeBar.made
    assert bar.total == 4 and bar.updates == [1, 1, 1, 1] and bar.closed == 1
    assert bar.options["file"] is sys.stderr
    assert capsys.readouterr().err == ""  # tqdm writes, not the plain line


@pytest.mark.parametrize("progress", [1, "yes", [print]])
def test_progress_must_be_callable_true_or_none(progress):
    with pytest.raises(TypeError, match="progress must be callable"):
        tarvolen.sweep(**PLAN, progress=progress)

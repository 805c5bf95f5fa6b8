"""Ctrl-C while a network is judged, in a fresh interpreter as a script
runs it: the judgement stops, KeyboardInterrupt is raised, no thread is
left and the network judges again as before; a script's own handler of
SIGINT is called instead and the judgement goes on; judgements on other
threads are judged as on the main one."""

import subprocess
import threading

import pytest

import tarvolen
from child_scripts import interrupt_at, script

# Minutes of judging on the one thread the child is given (an average
# degree over 500 makes every node's neighbourhood costly), after less than
# a second of generating: a judgement that does not stop outlasts the wait
# below by far.
LONG_JUDGEMENT = "nodes=50000, width=650, height=650, seed=5, range=40"

# How long the child may take to end after Ctrl-C before it is taken to go on judging.
WAIT_AFTER_CTRL_C = 30


@pytest.mark.parametrize(
    "detector, marks",
    [("hop-profile", "accumulate"), ("cycles", "per-centre")],
    ids=["a detector", "the run's centres on their own"],
)
def test_ctrl_c_stops_the_judgement_and_leaves_no_thread(detector, marks):
    child = script(threads=1, body=f"""
        import sys, threading
        import tarvolen
        net, field = tarvolen.generate({LONG_JUDGEMENT})
        before = list(net.judge(centres=3).boundary_ids)
        print("judging", flush=True)
        try:
            net.judge(detector="{detector}", centres="all", marks="{marks}")
        except KeyboardInterrupt:
            again = list(net.judge(centres=3).boundary_ids)
            print("KeyboardInterrupt", threading.active_count(), "same" if again == before else "changed", flush=True)
            sys.exit(0)
        print("finished", flush=True)
        sys.exit(1)
    """)
    try:
        # The judgement's call comes straight after the line.
        out, err, _ = interrupt_at(child, "judging", settle=0.5, timeout=WAIT_AFTER_CTRL_C)
    except subprocess.TimeoutExpired:
        pytest.fail("the judgement went on after Ctrl-C")
    assert child.returncode == 0, (out, err)
    assert out.split() == ["KeyboardInterrupt", "1", "same"], out


def test_a_scripts_own_handler_of_ctrl_c_leaves_the_judgement_whole():
    child = script(threads=1, body=f"""
        import signal, sys
        import tarvolen
        net, field = tarvolen.generate({LONG_JUDGEMENT})
        told = []
        signal.signal(signal.SIGINT, lambda number, frame: told.append(number))
        print("judging", flush=True)
        judgement = net.judge(centres=100, marks="per-centre")
        print(len(judgement.ids), "told" if told else "not told", flush=True)
    """)
    # Into the judgement, of a second or more on one thread.
    out, err, _ = interrupt_at(child, "judging", settle=0.5)
    assert child.returncode == 0, (out, err)
    assert out.split() == ["100", "told"], (out, err)


def test_judgements_on_several_threads_at_once_are_those_of_one_alone():
    net, _ = tarvolen.generate(nodes=3000, width=400, height=400, seed=11)
    cases = [("cycles", "per-centre"), ("cycles", "accumulate"), ("hop-profile", "accumulate"),
             ("two-hop", "accumulate")]
    alone = {case: net.judge(detector=case[0], centres="all", marks=case[1]).boundary_ids for case in cases}
    results = {}

    def judge(case, k):
        results[case, k] = net.judge(detector=case[0], centres="all", marks=case[1]).boundary_ids

    threads = [threading.Thread(target=judge, args=(case, k)) for case in cases for k in range(2)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert len(results) == len(threads)
    for (case, _), ids in results.items():
        assert list(ids) == list(alone[case]), case

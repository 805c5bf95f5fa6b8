"""A sweep as a script runs it, in a fresh interpreter: its first call with
a Python detector on several threads, and Ctrl-C while it runs."""

import subprocess

import pytest

from child_scripts import interrupt_at, script


@pytest.mark.parametrize(
    "call",
    [
        "tarvolen.sweep(degrees=8, seeds=4, nodes=2000, holes=1, detector=lambda network, ids: [])",
        "tarvolen.sweep(degrees=8, seeds=4, nodes=2000, holes=1, detector=lambda network, ids: [], threads=2)",
        "tarvolen.sweep(degrees=8, seeds=4, nodes=2000, holes=1, detectors=['cycles', lambda network, ids: []])",
    ],
    ids=["default threads", "two threads", "bench"],
)
def test_a_python_detector_in_a_scripts_first_sweep_returns_its_rows(call):
    child = script(f"""
        import tarvolen
        rows = {call}
        print(len(rows))
    """)
    try:
        out, err = child.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        child.kill()
        child.communicate()
        pytest.fail("the sweep hangs")
    assert child.returncode == 0, err
    assert int(out) in (4, 8)


# A sweep far longer than the bounds below: 1200 networks of 200000 nodes
# (two minutes on 8 cores, longer on fewer).
LONG_SWEEP = "degrees='8:13:1', seeds=200, nodes=200000, holes=2"


@pytest.mark.parametrize(
    "detectors, ready",
    [
        ("detectors=['cycles', 'degree', first_call]", "in the detector"),
        ("detector=first_call", "in the detector"),
        ("detectors=['cycles', 'degree']", "before the sweep"),
    ],
    ids=["bench with a callable", "a callable", "built-in detectors"],
)
def test_ctrl_c_stops_the_sweep_at_once_and_leaves_no_thread(detectors, ready):
    child = script(f"""
        import sys, threading, time
        import tarvolen
        told = []
        def first_call(network, ids):
            if not told:
                told.append(True)
                print("in the detector", flush=True)
            return []
        print("before the sweep", flush=True)
        start = time.monotonic()
        try:
            tarvolen.sweep({LONG_SWEEP}, {detectors})
        except KeyboardInterrupt:
            print("KeyboardInterrupt", threading.active_count(), flush=True)
            sys.exit(0)
        print("finished", time.monotonic() - start, flush=True)
        sys.exit(1)
    """)
    # Before the sweep, its call comes straight after the line.
    out, err, waited = interrupt_at(child, ready, settle=2 if ready == "before the sweep" else 0, timeout=60)
    assert child.returncode == 0, (out, err)
    assert out.split() == ["KeyboardInterrupt", "1"], out
    assert waited < 15, f"KeyboardInterrupt came {waited:.1f} s after the signal"

#!/usr/bin/python3
"""The Python module's two goals, measured side by side on a release build.

1. Network(positions) then judge() on 1,000,000 nodes from a NumPy array,
   against tarvolen-cli detect on the same nodes as a node file: runs
   alternate, medians compared (the goal: at most 1.2 times the command's).
2. A sweep with a Python detector against the same sweep without: a
   trivial callable, and one that runs the Run itself through judge().

Usage: PYTHONPATH=BUILD/src/python bench/python_goals.py BUILD/src/cli/tarvolen-cli [RUNS]
"""

import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import numpy as np

import tarvolen

NODES = 1_000_000
# The sample's density: 1,500 nodes on 400 x 400 pixels.
SIDE = round(400 * (NODES / 1500) ** 0.5)


def write_node_file(path, positions):
    with open(path, "w") as out:
        out.write(f"{len(positions)}\n")
        np.savetxt(out, positions, fmt="%d")


def time_command(cli, path):
    start = time.perf_counter()
    subprocess.run([cli, "detect", str(path), "--json"], check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def time_module(positions):
    start = time.perf_counter()
    judgement = tarvolen.Network(positions).judge()
    elapsed = time.perf_counter() - start
    assert len(judgement) == 121
    return elapsed


def judge_goal(cli, runs):
    net, _ = tarvolen.generate(nodes=NODES, width=SIDE, height=SIDE, seed=1)
    positions = np.array(net.positions, dtype=np.int64)  # a user's array, not the network's view
    del net
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "million.txt"
        write_node_file(path, positions)
        command, module = [], []
        for _ in range(runs):
            command.append(time_command(cli, path))
            module.append(time_module(positions))
    c, m = statistics.median(command), statistics.median(module)
    print(f"judge: {NODES} nodes on {SIDE} x {SIDE}, {runs} runs each, alternating")
    print(f"  tarvolen-cli detect --json     median {c:.3f} s  (runs {', '.join(f'{t:.3f}' for t in command)})")
    print(f"  Network(positions).judge()     median {m:.3f} s  (runs {', '.join(f'{t:.3f}' for t in module)})")
    print(f"  ratio module / command         {m / c:.2f}  (goal: at most 1.2)")


def sweep_goal(runs):
    plan = dict(degrees=[8, 10, 12], seeds=4, nodes=5000, holes=3, threads=0)
    spent = []

    def nothing(network, ids):
        return []

    def run_by_python(network, ids):
        start = time.perf_counter()
        flagged = network.judge(centres=len(ids)).boundary_ids
        spent.append(time.perf_counter() - start)
        return flagged

    def timed(detector):
        start = time.perf_counter()
        tarvolen.sweep(**plan, detector=detector)
        return time.perf_counter() - start

    builtin, trivial, python_run, own = [], [], [], []
    for _ in range(runs):
        builtin.append(timed(None))
        trivial.append(timed(nothing))
        spent.clear()
        python_run.append(timed(run_by_python))
        own.append(sum(spent))
    b, t, p = statistics.median(builtin), statistics.median(trivial), statistics.median(python_run)
    networks = len(plan["degrees"]) * plan["seeds"]
    print(f"sweep: {networks} networks of {plan['nodes']} nodes, {runs} runs each, alternating")
    print(f"  the Run, built in              median {b:.3f} s")
    print(f"  a trivial Python detector      median {t:.3f} s  (no judgement at all: generation and scoring)")
    print(f"  the Run through judge() in a Python detector  median {p:.3f} s; "
          f"the callable's own time, summed over its calls: median {statistics.median(own):.3f} s")
    print(f"  added by the Python detector beyond the built-in Run: {p - b:+.3f} s")


def main():
    cli = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    judge_goal(cli, runs)
    sweep_goal(runs)


if __name__ == "__main__":
    main()

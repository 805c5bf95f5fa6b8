#!/usr/bin/python3
"""Times whole processes side by side, alternating so that both see the same
machine: the headless command (read, neighbours with their copies, Run, JSON)
against the SciPy pipeline. Prints medians, peak memory and their ratio."""
import argparse
import math
import os
import pathlib
import statistics
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent


def run(command):
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"failed: {' '.join(map(str, command))}")
    return elapsed, usage.ru_maxrss / 1024.0  # MB


def sample(cli, nodes, folder):
    side = round(400 * math.sqrt(nodes / 1500))
    path = folder / f"uniform-{nodes}.txt"
    if not path.exists():
        subprocess.run([cli, "generate", "--nodes", str(nodes), "--width", str(side), "--height", str(side),
                        "--seed", "1", "-o", str(path)], check=True)
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--nodes", type=int, nargs="+", default=[100000, 1000000])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--folder", default="build-release/bench-data")
    args = parser.parse_args()
    folder = pathlib.Path(args.folder)
    folder.mkdir(parents=True, exist_ok=True)

    print(f"{'nodes':>9} {'tarvolen-cli s':>15} {'scipy s':>9} {'ratio':>7} {'cli peak MB':>12} {'scipy peak MB':>14}")
    cli_medians = {}
    for nodes in args.nodes:
        path = sample(args.cli, nodes, folder)
        ours, theirs = [], []
        for _ in range(args.runs):
            ours.append(run([args.cli, "detect", str(path), "--json"]))
            theirs.append(run([sys.executable, str(HERE / "scipy_pipeline.py"), str(path)]))
        t_ours = statistics.median(t for t, _ in ours)
        t_theirs = statistics.median(t for t, _ in theirs)
        cli_medians[nodes] = t_ours
        print(f"{nodes:>9} {t_ours:>15.3f} {t_theirs:>9.3f} {t_ours / t_theirs:>7.2f} "
              f"{max(m for _, m in ours):>12.0f} {max(m for _, m in theirs):>14.0f}")
    if len(cli_medians) >= 2:
        small, large = min(cli_medians), max(cli_medians)
        print(f"growth of tarvolen-cli from {small} to {large} nodes: {cli_medians[large] / cli_medians[small]:.1f}-fold")


if __name__ == "__main__":
    main()

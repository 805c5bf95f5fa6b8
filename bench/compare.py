#!/usr/bin/python3
"""Times whole processes side by side, alternating so that all see the same
machine: the headless command (read, neighbour ids, Run, JSON), the floor
(read and index-only neighbour search, a JSON of 121 numbers) and the SciPy
pipeline. Prints medians, peak memory, the ratios and the goals."""
import argparse
import math
import os
import pathlib
import shutil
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


def timed(command, runs):
    results = [run(command) for _ in range(runs)]
    return statistics.median(t for t, _ in results), max(m for _, m in results)


def add_grid_arguments(parser, seeds="20"):
    """The options every sweep bench takes: the command, and the grid of its networks."""
    parser.add_argument("--cli", required=True)
    parser.add_argument("--degrees", default="6:30:2")
    parser.add_argument("--seeds", default=seeds)
    parser.add_argument("--nodes", default="10000")


def alternated_sweeps(commands, runs):
    """Each sweep's median seconds, the sweeps run in turn so that all see
    the same machine; each starts from an empty folder (its last word)."""
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            shutil.rmtree(command[-1], ignore_errors=True)
            times[name].append(run(command)[0])
    return {name: statistics.median(t) for name, t in times.items()}


def pile(folder, count=5000):
    path = folder / f"pile-{count}.txt"
    if not path.exists():
        path.write_text(f"{count}\n" + "50 50\n" * count)
    return path


def verdict(ok):
    return "met" if ok else "NOT met"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--nodes", type=int, nargs="+", default=[100000, 1000000, 10000000])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--scipy-max", type=int, default=10000000, help="no SciPy run above this many nodes")
    parser.add_argument("--folder", default="build-release/bench-data")
    args = parser.parse_args()
    folder = pathlib.Path(args.folder)
    folder.mkdir(parents=True, exist_ok=True)

    print(f"{'nodes':>9} {'cli s':>8} {'floor s':>8} {'scipy s':>8} {'cli/scipy':>9} {'cli/floor':>9} "
          f"{'cli MB':>7} {'floor MB':>8} {'scipy MB':>8}")
    figures = {}
    for nodes in args.nodes:
        path = sample(args.cli, nodes, folder)
        runs = args.runs if nodes <= 1000000 else 1
        ours, floor, theirs = [], [], []
        for _ in range(runs):
            ours.append(run([args.cli, "detect", str(path), "--json"]))
            floor.append(run([args.floor, str(path)]))
            if nodes <= args.scipy_max:
                theirs.append(run([sys.executable, str(HERE / "scipy_pipeline.py"), str(path)]))
        f = {
            "cli": statistics.median(t for t, _ in ours), "cli_mb": max(m for _, m in ours),
            "floor": statistics.median(t for t, _ in floor), "floor_mb": max(m for _, m in floor),
            "scipy": statistics.median(t for t, _ in theirs) if theirs else math.nan,
            "scipy_mb": max(m for _, m in theirs) if theirs else math.nan,
        }
        figures[nodes] = f
        print(f"{nodes:>9} {f['cli']:>8.3f} {f['floor']:>8.3f} {f['scipy']:>8.3f} {f['cli'] / f['scipy']:>9.2f} "
              f"{f['cli'] / f['floor']:>9.2f} {f['cli_mb']:>7.0f} {f['floor_mb']:>8.0f} {f['scipy_mb']:>8.0f}")

    pile_s, pile_mb = timed([args.cli, "detect", str(pile(folder)), "--json"], 1)
    print(f"pile of 5,000 nodes at one position: {pile_s:.2f} s, {pile_mb:.0f} MB")

    print("\ngoals")
    if 1000000 in figures:
        f = figures[1000000]
        print(f"  1,000,000 nodes: {f['cli'] / f['scipy']:.2f} x SciPy (goal <= 0.15): {verdict(f['cli'] / f['scipy'] <= 0.15)}")
        print(f"  1,000,000 nodes: {f['cli'] / f['floor']:.2f} x the floor (goal <= 2): {verdict(f['cli'] / f['floor'] <= 2)}")
        print(f"  1,000,000 nodes: peak {f['cli_mb']:.0f} MB (goal <= 200): {verdict(f['cli_mb'] <= 200)}")
    if 10000000 in figures:
        f = figures[10000000]
        print(f"  10,000,000 nodes: {f['cli']:.2f} s (goal <= 10): {verdict(f['cli'] <= 10)}")
        print(f"  10,000,000 nodes: peak {f['cli_mb']:.0f} MB (goal <= 1536): {verdict(f['cli_mb'] <= 1536)}")
    if 100000 in figures and 1000000 in figures:
        growth = figures[1000000]["cli"] / figures[100000]["cli"]
        print(f"  growth from 100,000 to 1,000,000 nodes: {growth:.1f}-fold (goal <= 11): {verdict(growth <= 11)}")
    print(f"  pile of 5,000: {pile_s:.2f} s (goal <= 2), {pile_mb:.0f} MB (goal <= 300): "
          f"{verdict(pile_s <= 2 and pile_mb <= 300)}")


if __name__ == "__main__":
    main()

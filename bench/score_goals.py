#!/usr/bin/python3
"""The scoring goals, timed as whole processes on one machine in one run:
'truth' on a million nodes, 'detect --score' against 'detect' on the same
network (alternated, so that both see the same machine), and the sweep of
13 degrees x 20 seeds x 10,000 nodes. Prints medians and the goals."""
import argparse
import math
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from compare import run, sample  # noqa: E402


def alternate(commands, runs):
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            times[name].append(run(command)[0])
    return {name: statistics.median(values) for name, values in times.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--nodes", type=int, default=1_000_000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--folder", default=str(HERE.parent / "build" / "bench-networks"))
    args = parser.parse_args()
    folder = pathlib.Path(args.folder)
    folder.mkdir(parents=True, exist_ok=True)
    network = sample(args.cli, args.nodes, folder)

    medians = alternate({
        "detect": [args.cli, "detect", str(network), "--json"],
        "detect --score": [args.cli, "detect", str(network), "--json", "--score"],
        "truth": [args.cli, "truth", str(network), "--json"],
    }, args.runs)
    with tempfile.TemporaryDirectory() as out:
        sweep = [args.cli, "sweep", "--degrees", "6:30:2", "--seeds", "20", "--nodes", "10000", "--holes", "3",
                 "--centres", "121", "-o", out]
        sweep_seconds = statistics.median(run(sweep)[0] for _ in range(max(1, args.runs // 2)))

    extra = medians["detect --score"] / medians["detect"] - 1
    print(f"{args.nodes:,} nodes, medians of {args.runs} alternated runs")
    for name, seconds in medians.items():
        print(f"  {name:16s} {seconds:7.3f} s")
    print(f"  {'sweep 13x20x10k':16s} {sweep_seconds:7.3f} s")
    print("goals:")
    print(f"  truth <= 3 s:                  {medians['truth']:.2f} s  {'met' if medians['truth'] <= 3 else 'MISSED'}")
    print(f"  --score adds <= 10 %:          {extra * 100:+.1f} %  {'met' if extra <= 0.10 else 'MISSED'}")
    print(f"  sweep <= 60 s:                 {sweep_seconds:.1f} s  {'met' if sweep_seconds <= 60 else 'MISSED'}")


if __name__ == "__main__":
    main()

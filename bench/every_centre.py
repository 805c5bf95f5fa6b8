#!/usr/bin/python3
"""Judging every node: 'detect --centres all' with per-centre marks (on every
core, and on one with --threads 1 when --one-thread is given), the same with
--score, with accumulating marks, and 'detect' of 121 centres beside them.
Whole processes, alternated so that all see the same machine; prints medians,
peak memory and the goals."""
import argparse
import pathlib
import statistics
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from compare import run, sample, verdict  # noqa: E402

ALL = ["--centres", "all", "--json"]


def cases(cli, network, one_thread):
    detect = [cli, "detect", str(network)]
    commands = {
        "per-centre": detect + ALL + ["--marks", "per-centre"],
        "per-centre --score": detect + ALL + ["--marks", "per-centre", "--score"],
        "accumulate": detect + ALL + ["--marks", "accumulate"],
        "121 centres": detect + ["--json"],
    }
    if one_thread:
        commands["per-centre --threads 1"] = detect + ALL + ["--marks", "per-centre", "--threads", "1"]
    return commands


def measure(commands, runs):
    results = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            results[name].append(run(command))
    return {name: (statistics.median(t for t, _ in r), max(m for _, m in r)) for name, r in results.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--nodes", type=int, nargs="+", default=[100000, 1000000, 10000000])
    parser.add_argument("--runs", type=int, default=3, help="runs of each command up to 1,000,000 nodes; one above")
    parser.add_argument("--one-thread", action="store_true", help="also time per-centre marks with --threads 1")
    parser.add_argument("--folder", default="build-release/bench-data")
    args = parser.parse_args()
    folder = pathlib.Path(args.folder)
    folder.mkdir(parents=True, exist_ok=True)

    figures = {}
    for nodes in args.nodes:
        network = sample(args.cli, nodes, folder)
        commands = cases(args.cli, network, args.one_thread)
        if nodes > 1000000:
            commands = {"per-centre": commands["per-centre"]}
        figures[nodes] = measure(commands, args.runs if nodes <= 1000000 else 1)
        print(f"{nodes:,} nodes")
        for name, (seconds, mb) in figures[nodes].items():
            print(f"  {name:24s} {seconds:8.3f} s {mb:8.0f} MB")

    print("\ngoals")
    if 1000000 in figures:
        f = figures[1000000]
        s, mb = f["per-centre"]
        print(f"  1,000,000, per-centre: {s:.2f} s, {mb:.0f} MB (goal <= 3 s, <= 300 MB): {verdict(s <= 3 and mb <= 300)}")
        s, mb = f["accumulate"]
        print(f"  1,000,000, accumulate: {s:.2f} s, {mb:.0f} MB (goal <= 8 s, <= 300 MB): {verdict(s <= 8 and mb <= 300)}")
        extra = f["per-centre --score"][0] / f["per-centre"][0] - 1
        print(f"  --score adds {extra * 100:+.1f} % (goal <= 20 %): {verdict(extra <= 0.20)}")
    if 10000000 in figures:
        s, mb = figures[10000000]["per-centre"]
        print(f"  10,000,000, per-centre: {s:.2f} s, {mb:.0f} MB (goal <= 35 s, <= 2048 MB): "
              f"{verdict(s <= 35 and mb <= 2048)}")
    if 100000 in figures and 1000000 in figures:
        growth = figures[1000000]["per-centre"][0] / figures[100000]["per-centre"][0]
        print(f"  growth from 100,000 to 1,000,000 nodes: {growth:.1f}-fold (goal <= 11): {verdict(growth <= 11)}")


if __name__ == "__main__":
    main()

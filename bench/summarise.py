#!/usr/bin/python3
"""Prints the library benchmarks as a table of medians, with the ratio of the
all-pairs search to the grid on the same network."""
import json
import sys


def main(path):
    with open(path) as f:
        results = json.load(f)["benchmarks"]
    medians = {}
    for r in results:
        if r.get("aggregate_name", "median") != "median":
            continue
        name = r["run_name"] if "run_name" in r else r["name"]
        medians[name] = r["real_time"]
    print(f"{'benchmark':<42} {'median ms':>12}")
    for name, ms in medians.items():
        print(f"{name:<42} {ms:>12.3f}")
    for n in (1500, 10000, 100000):
        grid = medians.get(f"NeighbourGrid/{n}")
        pairs = medians.get(f"NeighbourAllPairs/{n}") or medians.get(f"NeighbourAllPairs/{n}/iterations:1")
        if grid and pairs:
            print(f"all pairs / grid at {n} nodes: {pairs / grid:.0f}x")


if __name__ == "__main__":
    main(sys.argv[1])

#!/usr/bin/python3
"""The comparison of the detectors: the sweep of the Run alone and the sweep
of all four detectors (each network generated once for all of them) over
the same grid, side by side in one run, alternated when --runs is above 1.
Prints each one's median and the ratio, against the goal of at most twice
the Run's alone. With --curve the four-detector sweep also sweeps the
threshold, so its time holds the curve's too (a bound above the sweep's
own). Its folder is kept for the docs."""
import argparse
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from compare import add_grid_arguments, alternated_sweeps, verdict  # noqa: E402

FOUR = "cycles,degree,two-hop,hop-extremes"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    add_grid_arguments(parser)
    parser.add_argument("--centres", default="all")
    parser.add_argument("--curve", help="FROM:TO:STEP for the four-detector sweep, timed with it")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--folder", default="build-release/bench-sweeps")
    args = parser.parse_args()
    folder = pathlib.Path(args.folder)
    grid = ["sweep", "--degrees", args.degrees, "--seeds", args.seeds, "--nodes", args.nodes,
            "--centres", args.centres]
    commands = {
        "cycles only": [args.cli, *grid, "-o", str(folder / "cycles")],
        "four detectors": [args.cli, *grid, "--detectors", FOUR, *(["--curve", args.curve] if args.curve else []),
                           "-o", str(folder / "four")],
    }
    medians = alternated_sweeps(commands, args.runs)
    print(f"sweep {' '.join(grid[1:])}, median of {args.runs}")
    for name, seconds in medians.items():
        print(f"  {name:16s} {seconds:9.2f} s {seconds / medians['cycles only']:6.2f}")
    ratio = medians["four detectors"] / medians["cycles only"]
    print(f"\ngoal: four detectors {ratio:.2f} times the Run's alone (goal <= 2): {verdict(ratio <= 2.0)}")
    if args.curve:
        print(f"(the four-detector sweep with --curve {args.curve}, its files in {folder / 'four'})")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""The detectors beside the Run on one large network: 'detect FILE --centres
all --detector NAME' for degree, two-hop, hop-extremes and hop-profile, and the Open alone
('--centres 0') beside them. Whole processes, alternated so that all see the
same machine; prints each one's median, its time beyond the Open and its
ratio to the Open, and the goals: at most 1 s beyond the Open, 1.5 s for
hop-profile. Run it under 'taskset -c 0,1' for the figures on two cores."""
import argparse
import pathlib
import statistics
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from compare import run, sample, verdict  # noqa: E402

DETECTORS = ["degree", "two-hop", "hop-extremes", "hop-profile"]
# Seconds beyond the Open each may take: hop-profile searches three hops from every node.
GOALS = {"degree": 1.0, "two-hop": 1.0, "hop-extremes": 1.0, "hop-profile": 1.5}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--nodes", type=int, default=1000000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--folder", default="build-release/bench-data")
    args = parser.parse_args()
    folder = pathlib.Path(args.folder)
    folder.mkdir(parents=True, exist_ok=True)
    network = sample(args.cli, args.nodes, folder)

    detect = [args.cli, "detect", str(network)]
    commands = {"the Open (--centres 0)": detect + ["--centres", "0"]}
    for name in DETECTORS:
        commands[name] = detect + ["--centres", "all", "--detector", name]
    times = {name: [] for name in commands}
    peaks = {name: 0.0 for name in commands}
    for _ in range(args.runs):
        for name, command in commands.items():
            seconds, mb = run(command)
            times[name].append(seconds)
            peaks[name] = max(peaks[name], mb)
    medians = {name: statistics.median(t) for name, t in times.items()}
    opening = medians["the Open (--centres 0)"]
    print(f"{args.nodes:,} nodes, median of {args.runs} alternated runs")
    print(f"  {'command':24s} {'seconds':>8s} {'beyond':>8s} {'ratio':>6s} {'MB':>6s}")
    for name, seconds in medians.items():
        print(f"  {name:24s} {seconds:8.3f} {seconds - opening:8.3f} {seconds / opening:6.2f} {peaks[name]:6.0f}")
    print("\ngoals")
    for name in DETECTORS:
        beyond = medians[name] - opening
        print(f"  {name}: {beyond:.2f} s beyond the Open (goal <= {GOALS[name]:g} s): {verdict(beyond <= GOALS[name])}")


if __name__ == "__main__":
    main()

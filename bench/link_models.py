#!/usr/bin/python3
"""The link models' cost: 'detect' of one network under --links udg,
qudg:0.7, qudg:0.7:linear and lognormal:6, of 121 centres and of every node
(per-centre marks), whole processes alternated so that all see the same
machine; prints medians, peak memory, the ratios to udg and the goals."""
import argparse
import pathlib
import statistics
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from compare import run, sample, verdict  # noqa: E402

MODELS = ["udg", "qudg:0.7", "qudg:0.7:linear", "lognormal:6"]
JUDGED = {"121 centres": ["--json"], "every node": ["--centres", "all", "--marks", "per-centre", "--json"]}


def measure(commands, runs):
    results = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            results[name].append(run(command))
    return {name: (statistics.median(t for t, _ in r), max(m for _, m in r)) for name, r in results.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--nodes", type=int, default=1000000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--folder", default="build-release/bench-data")
    parser.add_argument("--models", nargs="+", default=MODELS, help="the models to time; udg is always among them")
    parser.add_argument("--every-node", action="store_true",
                        help="also judge every node (per-centre marks): long links make that far slower")
    args = parser.parse_args()
    cases = JUDGED if args.every_node else {"121 centres": JUDGED["121 centres"]}
    folder = pathlib.Path(args.folder)
    folder.mkdir(parents=True, exist_ok=True)
    network = sample(args.cli, args.nodes, folder)
    commands = {(judged, model): [args.cli, "detect", str(network), "--links", model, "--link-seed", "1"] + extra
                for judged, extra in cases.items() for model in ["udg"] + [m for m in args.models if m != "udg"]}
    figures = measure(commands, args.runs)
    print(f"{args.nodes:,} nodes, median of {args.runs} runs")
    for (judged, model), (seconds, mb) in figures.items():
        ratio = seconds / figures[(judged, "udg")][0]
        print(f"  {judged:12s} {model:16s} {seconds:8.3f} s {mb:8.0f} MB  {ratio:5.2f} x udg")
    print("\ngoals")
    for judged in cases:
        udg = figures[(judged, "udg")][0]
        if (judged, "qudg:0.7") in figures:
            extra = figures[(judged, "qudg:0.7")][0] / udg - 1
            print(f"  {judged}: qudg:0.7 adds {extra * 100:+.1f} % (goal <= 20 %): {verdict(extra <= 0.20)}")
        if (judged, "lognormal:6") in figures:
            ratio = figures[(judged, "lognormal:6")][0] / udg
            print(f"  {judged}: lognormal:6 takes {ratio:.2f} x (goal <= 2 x): {verdict(ratio <= 2)}")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""The goals of the score by border, timed as whole processes on one machine
in one run: 'detect --centres all --marks per-centre --score' on a million
nodes among 1,000 holes, with and without --borders (alternated, so that
both see the same machine), and a sweep of four detectors with and without
--borders. Prints medians, the ratios and the goals."""
import argparse
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from compare import verdict  # noqa: E402
from score_goals import alternate  # noqa: E402


def field(cli, nodes, holes, folder):
    network = folder / f"holes-{nodes}-{holes}.txt"
    truth = folder / f"holes-{nodes}-{holes}.truth.json"
    if not truth.exists():
        subprocess.run([cli, "generate", "--nodes", str(nodes), "--width", "8000", "--height", "8000",
                        "--holes", str(holes), "--seed", "1", "--truth", str(truth), "-o", str(network)],
                       check=True, stdout=subprocess.DEVNULL)
    return network, truth


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--nodes", type=int, default=1_000_000)
    parser.add_argument("--holes", type=int, default=1000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--sweep-runs", type=int, default=3)
    parser.add_argument("--folder", default=str(HERE.parent / "build-release" / "bench-networks"))
    args = parser.parse_args()
    folder = pathlib.Path(args.folder)
    folder.mkdir(parents=True, exist_ok=True)
    network, truth = field(args.cli, args.nodes, args.holes, folder)

    detect = [args.cli, "detect", str(network), "--json", "--centres", "all", "--marks", "per-centre",
              "--score", "--truth", str(truth)]
    medians = alternate({"detect --score": detect, "detect --score --borders": detect + ["--borders"]}, args.runs)
    with tempfile.TemporaryDirectory() as out:
        sweep = [args.cli, "sweep", "--degrees", "6:30:4", "--seeds", "4", "--nodes", "10000", "--holes", "3",
                 "--centres", "all", "--detectors", "cycles,degree,two-hop,hop-extremes"]
        sweeps = alternate({"sweep": sweep + ["-o", out + "/plain"],
                            "sweep --borders": sweep + ["--borders", "-o", out + "/borders"]}, args.sweep_runs)

    print(f"{args.nodes:,} nodes, {args.holes} holes, medians of {args.runs} alternated runs")
    for name, seconds in {**medians, **sweeps}.items():
        print(f"  {name:28s} {seconds:8.3f} s")
    extra = medians["detect --score --borders"] / medians["detect --score"] - 1
    ratio = sweeps["sweep --borders"] / sweeps["sweep"]
    print(f"goal: --borders adds at most 20 % to detect --score: {100 * extra:+.1f} %: {verdict(extra <= 0.20)}")
    print(f"goal: the sweep with --borders at most 1.2 times the sweep: {ratio:.2f}: {verdict(ratio <= 1.2)}")


if __name__ == "__main__":
    main()

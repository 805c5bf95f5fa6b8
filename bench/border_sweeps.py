#!/usr/bin/python3
"""Every detector in every built-in scene, judged border by border: one
sweep with --borders of all four detectors a scene, over the same grid.
Writes, as Markdown, the share of the seen obstacles found and enclosed, the
share of networks whose edge is enclosed and the mean number of false groups, by scene, detector and degree, and the
plot of the shares against degree, a panel a scene, for docs/scoring.md."""
import argparse
import collections
import csv
import pathlib
import shutil
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from compare import run  # noqa: E402
from scene_sweeps import FOUR, SCENES, scene_panels  # noqa: E402

SHOWN_DEGREES = [6, 10, 14, 18, 24, 30]


def sweep(args, scene, folder):
    command = [args.cli, "sweep", "--scene", scene, "--degrees", args.degrees, "--seeds", args.seeds,
               "--nodes", args.nodes, "--centres", args.centres, "--detectors", FOUR, "--borders",
               "-o", str(folder)]
    if scene == "circles":
        command += ["--holes", args.holes]
    shutil.rmtree(folder, ignore_errors=True)
    return run(command)[0]


def totals(table):
    """Sums over the seeds, by (detector, target degree)."""
    sums = collections.defaultdict(lambda: collections.Counter())
    with open(table, newline="") as rows:
        for row in csv.DictReader(rows):
            key = (row["detector"], float(row["target_degree"]))
            for column in ("borders", "seen", "found", "enclosed", "edge_enclosed", "false_groups", "false_nodes"):
                sums[key][column] += int(row[column])
            sums[key]["networks"] += 1
    return sums


def share(counts, column):
    return counts[column] / counts["seen"] if counts["seen"] else None


def cell(value, digits=2):
    return "" if value is None else f"{value:.{digits}f}"


def markdown(results, detectors, degrees):
    lines = ["| scene | detector | " + " | ".join(f"{d:g}" for d in degrees) + " |",
             "|---|---|" + "---|" * len(degrees)]
    for scene, sums in results.items():
        for detector in detectors:
            cells = []
            for d in degrees:
                counts = sums.get((detector, d))
                if counts is None:
                    cells.append("")
                    continue
                groups = counts["false_groups"] / counts["networks"]
                edge = counts["edge_enclosed"] / counts["networks"]
                cells.append(f"{cell(share(counts, 'found'))} / {cell(share(counts, 'enclosed'))} / {edge:.2f} / "
                             f"{groups:.1f}")
            lines.append(f"| {scene} | {detector} | " + " | ".join(cells) + " |")
    return "\n".join(lines) + "\n"


def seen_line(results):
    parts = []
    for scene, sums in results.items():
        seen = sum(c["seen"] for c in sums.values())
        borders = sum(c["borders"] for c in sums.values())
        parts.append(f"{scene} {seen}/{borders}")
    return "obstacles seen of obstacles, over every network: " + ", ".join(parts)


def plot(results, detectors, path):
    def draw(axis, scene, sums):
        for number, detector in enumerate(detectors):
            points = sorted((d, c) for (name, d), c in sums.items() if name == detector)
            colour = f"C{number}"
            for column, style in (("found", "-"), ("enclosed", ":")):
                values = [(d, share(c, column)) for d, c in points if share(c, column) is not None]
                axis.plot([d for d, _ in values], [v for _, v in values], style, color=colour, marker="o",
                          markersize=3, label=f"{detector} {column}")
            edge = [(d, c["edge_enclosed"] / c["networks"]) for d, c in points]
            axis.plot([d for d, _ in edge], [v for _, v in edge], "--", color=colour, linewidth=0.8,
                      label=f"{detector} edge enclosed")
    scene_panels(results, draw, "share of seen obstacles (edge: of networks)", path, top=1.02, legend_size=7)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--degrees", default="6:30:2")
    parser.add_argument("--seeds", default="10")
    parser.add_argument("--nodes", default="10000")
    parser.add_argument("--holes", default="3", help="the round holes of circles, the plain field")
    parser.add_argument("--centres", default="all")
    parser.add_argument("--scenes", default=",".join(SCENES))
    parser.add_argument("--folder", default="build-release/bench-borders")
    parser.add_argument("--table", help="write the Markdown table here")
    parser.add_argument("--plot", help="write the plot here (PNG)")
    args = parser.parse_args()
    folder = pathlib.Path(args.folder)
    results = {}
    for scene in args.scenes.split(","):
        seconds = sweep(args, scene, folder / scene)
        results[scene] = totals(folder / scene / "sweep.csv")
        print(f"  {scene:16s} {seconds:9.1f} s", flush=True)
    detectors = sorted({name for sums in results.values() for name, _ in sums},
                       key=lambda name: FOUR.split(",").index(name.split(":")[0]))
    degrees = sorted({d for sums in results.values() for _, d in sums})
    shown = [d for d in degrees if d in SHOWN_DEGREES] or degrees
    print()
    print("cells: found / enclosed (shares of the seen obstacles) / edge enclosed (share of networks) / "
          "false groups a network")
    print(markdown(results, detectors, shown))
    print(seen_line(results))
    if args.table:
        pathlib.Path(args.table).write_text(markdown(results, detectors, degrees) + "\n" + seen_line(results) + "\n")
    if args.plot:
        plot(results, detectors, args.plot)


if __name__ == "__main__":
    main()

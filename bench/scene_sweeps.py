#!/usr/bin/python3
"""The detectors in every built-in scene: one sweep of all four detectors a
scene over the same grid, run one after another on the same machine, with
each sweep's wall time beside the plain field's (circles) as the goal's
ratio. Writes the table of F1 by scene, detector and degree as Markdown and
the plot of F1 against degree, a panel a scene, for docs/scenes.md."""
import argparse
import collections
import csv
import pathlib
import shutil
import statistics
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from compare import run, verdict  # noqa: E402

SCENES = ["circles", "concave", "many-small", "corridors", "perturbed-grid", "clusters", "gradient", "range-dip"]
FOUR = "cycles,degree,two-hop,hop-extremes"
SHOWN_DEGREES = [6, 10, 14, 18, 24, 30]


def sweep(args, scene, folder):
    command = [args.cli, "sweep", "--scene", scene, "--degrees", args.degrees, "--seeds", args.seeds,
               "--nodes", args.nodes, "--centres", args.centres, "--detectors", FOUR, "-o", str(folder)]
    if scene == "circles":
        command += ["--holes", args.holes]
    shutil.rmtree(folder, ignore_errors=True)
    return run(command)[0]


def mean_f1(table):
    f1 = collections.defaultdict(list)
    with open(table, newline="") as rows:
        for row in csv.DictReader(rows):
            if row["f1"]:
                f1[(row["detector"], float(row["target_degree"]))].append(float(row["f1"]))
    return {key: statistics.mean(values) for key, values in f1.items()}


def markdown(results, detectors, degrees):
    lines = ["| scene | detector | " + " | ".join(f"{d:g}" for d in degrees) + " |",
             "|---|---|" + "---|" * len(degrees)]
    for scene, f1 in results.items():
        for detector in detectors:
            cells = [f"{f1[(detector, d)]:.2f}" if (detector, d) in f1 else "" for d in degrees]
            lines.append(f"| {scene} | {detector} | " + " | ".join(cells) + " |")
    return "\n".join(lines) + "\n"


def scene_panels(results, draw, ylabel, path, top=1.0, legend_size=8):
    """A panel a scene, degree across: draw(axis, scene, values) plots one
    scene's curves; the frame, labels and legend are the same for every plot."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    figure, axes = plt.subplots(2, 4, figsize=(16, 7.5), sharex=True, sharey=True)
    for axis, (scene, values) in zip(axes.flat, results.items()):
        draw(axis, scene, values)
        axis.set_title(scene)
        axis.set_ylim(0, top)
        axis.grid(alpha=0.3)
    for axis in axes[-1]:
        axis.set_xlabel("average degree")
    for axis in axes[:, 0]:
        axis.set_ylabel(ylabel)
    axes.flat[0].legend(loc="lower right", fontsize=legend_size)
    figure.tight_layout()
    figure.savefig(path, dpi=100)


def plot(results, detectors, path):
    def draw(axis, scene, f1):
        for detector in detectors:
            points = sorted((d, v) for (name, d), v in f1.items() if name == detector)
            axis.plot([d for d, _ in points], [v for _, v in points], marker="o", markersize=3, label=detector)
    scene_panels(results, draw, "F1 (mean over seeds)", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--degrees", default="6:30:2")
    parser.add_argument("--seeds", default="10")
    parser.add_argument("--nodes", default="10000")
    parser.add_argument("--holes", default="3", help="the round holes of circles, the plain field")
    parser.add_argument("--centres", default="all")
    parser.add_argument("--scenes", default=",".join(SCENES))
    parser.add_argument("--folder", default="build-release/bench-scenes")
    parser.add_argument("--table", help="write the Markdown table here")
    parser.add_argument("--plot", help="write the plot here (PNG)")
    args = parser.parse_args()
    folder = pathlib.Path(args.folder)
    seconds, results = {}, {}
    for scene in args.scenes.split(","):
        seconds[scene] = sweep(args, scene, folder / scene)
        results[scene] = mean_f1(folder / scene / "sweep.csv")
        print(f"  {scene:16s} {seconds[scene]:9.1f} s", flush=True)
    detectors = sorted({name for f1 in results.values() for name, _ in f1},
                       key=lambda name: FOUR.split(",").index(name.split(":")[0]))
    degrees = sorted({d for f1 in results.values() for _, d in f1})
    shown = [d for d in degrees if d in SHOWN_DEGREES] or degrees
    print()
    print(markdown(results, detectors, shown))
    if args.table:
        pathlib.Path(args.table).write_text(markdown(results, detectors, degrees))
    if args.plot:
        plot(results, detectors, args.plot)
    if "circles" in seconds and len(seconds) > 1:
        worst = max((s / seconds["circles"], scene) for scene, s in seconds.items() if scene != "circles")
        print(f"goal: a sweep in a scene at most 1.5 times the sweep in circles: worst {worst[1]} "
              f"{worst[0]:.2f}: {verdict(worst[0] <= 1.5)}")


if __name__ == "__main__":
    main()

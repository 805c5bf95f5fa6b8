#!/usr/bin/python3
"""hop-profile against every other detector, everywhere on the bench: one
sweep of all five detectors under each link model (udg, qudg:0.7,
lognormal:6, ranges:0.3) and in each built-in scene, over the same grid
(seeds 1 .. N, none of them a seed the shipped model was fitted on). Prints,
and writes as Markdown, hop-profile's F1 beside the best other detector's at
each degree with the margin and the goals; plots F1 against degree, a panel
a condition. With --timing, also times the plain sweep of the four other
detectors against the same sweep with hop-profile added (whole processes,
alternated), for the goal of at most 1.5 times."""
import argparse
import collections
import csv
import pathlib
import shutil
import statistics
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from compare import add_grid_arguments, alternated_sweeps, run, verdict  # noqa: E402
from scene_sweeps import FOUR, SCENES  # noqa: E402

FIVE = FOUR + ",hop-profile"
OURS = "hop-profile"
LINKS = ["udg", "qudg:0.7", "lognormal:6", "ranges:0.3"]
GOALS = {6: 0.45, 8: 0.55, 10: 0.70, 12: 0.80, 14: 0.85, 18: 0.92, 24: 0.94, 30: 0.95}
MARGIN = 0.05


def conditions(args):
    """(label, the sweep's options for it)."""
    found = [(links, [] if links == "udg" else ["--links", links]) for links in args.links.split(",") if links]
    for scene in (s for s in args.scenes.split(",") if s):
        found.append((f"scene {scene}", ["--scene", scene] + (["--holes", args.holes] if scene == "circles" else [])))
    return found


def sweep_command(args, options, detectors, folder, curve=None):
    if args.model:
        detectors = detectors.replace(OURS, f"{OURS}:{args.model}")
    return [args.cli, "sweep", "--degrees", args.degrees, "--seeds", args.seeds, "--nodes", args.nodes,
            "--centres", "all", "--detectors", detectors, *options, *(["--curve", curve] if curve else []),
            "-o", str(folder)]


def mean_f1(table):
    f1 = collections.defaultdict(list)
    with open(table, newline="") as rows:
        for row in csv.DictReader(rows):
            f1[(row["detector"].split(":")[0], float(row["target_degree"]))].append(float(row["f1"] or 0.0))
    return {key: statistics.mean(values) for key, values in f1.items()}


def margins(f1):
    """For each degree: ours, the best other's name and F1, and the margin."""
    degrees = sorted({d for _, d in f1})
    out = []
    for d in degrees:
        others = {name: v for (name, deg), v in f1.items() if deg == d and name != OURS}
        best = max(others, key=others.get)
        out.append((d, f1[(OURS, d)], best, others[best], f1[(OURS, d)] - others[best]))
    return out


def condition_markdown(label, f1):
    lines = [f"**{label}**", "", "| degree | hop-profile | best other | margin | ahead by 0.05 | F1 goal |",
             "|---|---|---|---|---|---|"]
    for d, ours, best, theirs, margin in margins(f1):
        goal = GOALS.get(int(d))
        goal_cell = f"{goal:.2f}: {verdict(ours >= goal)}" if goal is not None else ""
        lines.append(f"| {d:g} | {ours:.3f} | {best} {theirs:.3f} | {margin:+.3f} | {verdict(margin >= MARGIN)} | "
                     f"{goal_cell} |")
    return "\n".join(lines) + "\n"


def f1_markdown(results):
    degrees = sorted({d for f1 in results.values() for _, d in f1})
    detectors = [name.split(":")[0] for name in FIVE.split(",")]
    lines = ["| condition | detector | " + " | ".join(f"{d:g}" for d in degrees) + " |",
             "|---|---|" + "---|" * len(degrees)]
    for label, f1 in results.items():
        for name in detectors:
            cells = [f"{f1[(name, d)]:.2f}" if (name, d) in f1 else "" for d in degrees]
            lines.append(f"| {label} | {name} | " + " | ".join(cells) + " |")
    return "\n".join(lines) + "\n"


def summary(results):
    lines = []
    for label, f1 in results.items():
        rows = margins(f1)
        ahead = sum(1 for *_, m in rows if m >= MARGIN)
        goals = [(d, ours) for d, ours, *_ in rows if int(d) in GOALS]
        met = sum(1 for d, ours in goals if ours >= GOALS[int(d)])
        worst = min(rows, key=lambda r: r[4])
        lines.append(f"  {label:22s} ahead by 0.05 at {ahead}/{len(rows)} degrees (smallest margin {worst[4]:+.3f} "
                     f"at {worst[0]:g}, against {worst[2]}); F1 goals met at {met}/{len(goals)}")
    return "\n".join(lines)


def plot(results, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    columns = 4
    rows = (len(results) + columns - 1) // columns
    figure, axes = plt.subplots(rows, columns, figsize=(16, 3.8 * rows), sharex=True, sharey=True, squeeze=False)
    detectors = [name.split(":")[0] for name in FIVE.split(",")]
    for axis, (label, f1) in zip(axes.flat, results.items()):
        for name in detectors:
            points = sorted((d, v) for (n, d), v in f1.items() if n == name)
            axis.plot([d for d, _ in points], [v for _, v in points], marker="o", markersize=3, label=name,
                      linewidth=2.2 if name == OURS else 1.2)
        goals = sorted(GOALS.items())
        axis.plot([d for d, _ in goals], [g for _, g in goals], linestyle=":", color="black", label="F1 goal")
        axis.set_title(label)
        axis.set_ylim(0, 1)
        axis.grid(alpha=0.3)
    for axis in list(axes.flat)[len(results):]:
        axis.set_visible(False)
    for axis in axes[-1]:
        axis.set_xlabel("target degree")
    for axis in axes[:, 0]:
        axis.set_ylabel("F1 (mean over seeds)")
    axes.flat[0].legend(loc="lower right", fontsize=8)
    figure.tight_layout()
    figure.savefig(path, dpi=90)


def timing(args, folder):
    """The plain four-detector sweep against the same with hop-profile, alternated."""
    commands = {"four detectors": sweep_command(args, [], FOUR, folder / "time-four"),
                "with hop-profile": sweep_command(args, [], FIVE, folder / "time-five")}
    medians = alternated_sweeps(commands, args.runs)
    ratio = medians["with hop-profile"] / medians["four detectors"]
    return (f"sweep of the four detectors {medians['four detectors']:.2f} s, with hop-profile "
            f"{medians['with hop-profile']:.2f} s (medians of {args.runs}): {ratio:.2f} times "
            f"(goal at most 1.5): {verdict(ratio <= 1.5)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    add_grid_arguments(parser)
    parser.add_argument("--holes", default="3", help="the round holes of circles, the plain field")
    parser.add_argument("--links", default=",".join(LINKS))
    parser.add_argument("--scenes", default=",".join(SCENES))
    parser.add_argument("--curve", help="FROM:TO:STEP for the udg sweep, whose curve.png the docs show")
    parser.add_argument("--model", help="a model file for hop-profile instead of the built-in one")
    parser.add_argument("--timing", action="store_true")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--folder", default="build-release/bench-hop-profile")
    parser.add_argument("--table", help="write the Markdown tables here")
    parser.add_argument("--plot", help="write the plot here (PNG)")
    args = parser.parse_args()
    folder = pathlib.Path(args.folder)
    results = {}
    for label, options in conditions(args):
        target = folder / label.replace(" ", "-").replace(":", "-")
        shutil.rmtree(target, ignore_errors=True)
        curve = args.curve if label == "udg" else None
        seconds = run(sweep_command(args, options, FIVE, target, curve))[0]
        results[label] = mean_f1(target / "sweep.csv")
        print(f"  {label:22s} {seconds:8.1f} s", flush=True)
    print()
    print(summary(results))
    if args.table:
        text = "\n".join(condition_markdown(label, f1) for label, f1 in results.items())
        pathlib.Path(args.table).write_text(text + "\n" + f1_markdown(results))
    if args.plot:
        plot(results, args.plot)
    if args.timing:
        print(timing(args, folder))


if __name__ == "__main__":
    main()

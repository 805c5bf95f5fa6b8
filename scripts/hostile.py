#!/usr/bin/env python3
"""Feeds the headless command networks meant to break it and records what it
does with each: exit status, the first line it prints or complains with,
wall time and peak memory. Prints a Markdown table (docs/reliability.md).

Usage: scripts/hostile.py --cli build/src/cli/tarvolen-cli [--large]
--large adds the cases that take more than a few seconds (a million nodes,
tens of megabytes of input)."""
import argparse
import math
import pathlib
import random
import subprocess


def write_nodes(path, nodes):
    with open(path, "w") as f:
        f.write(f"{len(nodes)}\n")
        f.writelines(f"{x} {y}\n" for x, y in nodes)


def same_position(count):
    return [(100, 100)] * count


def dense_disc(count, radius, seed=5):
    rng = random.Random(seed)
    nodes = []
    while len(nodes) < count:
        x, y = rng.randint(-radius, radius), rng.randint(-radius, radius)
        if x * x + y * y <= radius * radius:
            nodes.append((250 + x, 250 + y))
    return nodes


def near_limits(count, seed=6):
    rng = random.Random(seed)
    lo, hi = -2**31, 2**31 - 1
    corners = [(lo, lo), (lo, hi), (hi, lo), (hi, hi)]
    nodes = []
    for k in range(count):
        cx, cy = corners[k % 4]
        nodes.append((cx + (rng.randint(0, 40) if cx == lo else -rng.randint(0, 40)),
                      cy + (rng.randint(0, 40) if cy == lo else -rng.randint(0, 40))))
    return nodes


def cases(folder, cli, large):
    made = []

    def nodes_case(name, nodes, *extra):
        path = folder / f"{name}.txt"
        write_nodes(path, nodes)
        made.append((name, path, list(extra)))

    def raw_case(name, writer):
        path = folder / f"{name}.txt"
        with open(path, "wb") as f:
            writer(f)
        made.append((name, path, []))

    nodes_case("5000 nodes at one position", same_position(5000))
    nodes_case("dense disc: 3000 nodes within 30 px", dense_disc(3000, 30))
    nodes_case("dense disc: 1500 nodes within 15 px", dense_disc(1500, 15))
    nodes_case("4000 nodes near the 32-bit corners", near_limits(4000))
    nodes_case("20000 nodes at one position, 1 GB budget", same_position(20000), "--memory-limit", "1G")
    raw_case("8 MB of white space", lambda f: f.write(b" \t\n" * ((8 << 20) // 3)))
    raw_case("8 MB of digits, no separator", lambda f: f.write(b"7" * (8 << 20)))
    raw_case("count 2000000000 with two pairs", lambda f: f.write(b"2000000000\n1 2\n3 4\n"))
    if large:
        nodes_case("40000 nodes at one position", same_position(40000))
        side = round(400 * math.sqrt(1_000_000 / 1500))
        path = folder / "uniform-1000000.txt"
        subprocess.run([cli, "generate", "--nodes", "1000000", "--width", str(side), "--height", str(side),
                        "-o", str(path)], check=True)
        made.append(("1,000,000 nodes, uniform", path, []))
        raw_case("64 MB of white space", lambda f: f.write(b" " * (64 << 20)))
    return made


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--large", action="store_true")
    parser.add_argument("--folder", default="build/hostile")
    args = parser.parse_args()
    folder = pathlib.Path(args.folder)
    folder.mkdir(parents=True, exist_ok=True)
    print("| case | exit | what it said (first line) | seconds | peak MB |")
    print("|---|---|---|---|---|")
    for name, path, extra in cases(folder, args.cli, args.large):
        timed = subprocess.run(["/usr/bin/time", "-f", "%e %M", args.cli, "detect", str(path), "--json", *extra],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        lines = timed.stderr.decode(errors="replace").strip().splitlines()
        seconds, kb = lines[-1].split()
        complaint = [l for l in lines[:-1] if l.strip()]
        said = complaint[0] if complaint else timed.stdout.decode(errors="replace")[:150]
        said = said.replace("|", "\\|").replace(str(path), "FILE")
        print(f"| {name} | {timed.returncode} | {said[:150]} | {seconds} | {int(kb) // 1024} |")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Feeds the headless command networks and files meant to break it and
records what it does with each: exit status, what it said, wall time and
peak memory. Prints a Markdown table (the one in docs/reliability.md).

Every case runs under a cap on the address space (--limit-mb) and a time
limit (--timeout), so a case that would eat the machine or never end is cut
off and reported as such instead.

A case passes when the command ends with the normal result (exit 0 and a
JSON report) or with exit status 1 and one line "tarvolen-cli: FILE: ..."
that is not cut short. The script exits 1 when any case does not pass.

Usage: scripts/hostile.py --cli build/src/cli/tarvolen-cli [--large]
--large adds the cases that take more than a few seconds (piles of
thousands, a million nodes, tens of megabytes of input).

Every network comes from a fixed seed, so the same command gives the same
files every time."""
import argparse
import json
import math
import os
import pathlib
import random
import resource
import signal
import subprocess
import sys
import tempfile
import time


def write_nodes(path, nodes):
    with open(path, "w") as f:
        f.write(f"{len(nodes)}\n")
        f.writelines(f"{x} {y}\n" for x, y in nodes)


def same_position(count, at=(100, 100)):
    return [at] * count


def dense_disc(count, radius, seed):
    rng = random.Random(seed)
    nodes = [(250, 250)]
    while len(nodes) < count:
        x, y = rng.randint(-radius, radius), rng.randint(-radius, radius)
        if x * x + y * y <= radius * radius:
            nodes.append((250 + x, 250 + y))
    return nodes


def crowded_disc(count, points, radius, seed):
    """`count` nodes on only `points` distinct positions of a disc."""
    rng = random.Random(seed)
    spots = dense_disc(points, radius, seed)
    return [spots[0]] + [rng.choice(spots) for _ in range(count - 1)]


def near_limits(count, seed):
    rng = random.Random(seed)
    lo, hi = -2**31, 2**31 - 1
    corners = [(lo, lo), (lo, hi), (hi, lo), (hi, hi)]
    # The limits themselves, and pairs whose 32-bit difference wraps to a few pixels.
    nodes = [(lo, lo), (hi, hi), (hi, 0), (lo, 0), (lo + 5, 7), (hi - 3, 7)]
    for k in range(count - len(nodes)):
        cx, cy = corners[k % 4]
        nodes.append((cx + (rng.randint(0, 40) if cx == lo else -rng.randint(0, 40)),
                      cy + (rng.randint(0, 40) if cy == lo else -rng.randint(0, 40))))
    return nodes


class Case:
    def __init__(self, name, path, options=(), limit_mb=None):
        self.name, self.path, self.options, self.limit_mb = name, str(path), list(options), limit_mb


def cases(folder, cli, large):
    made = []

    def nodes_case(name, nodes, *options, limit_mb=None):
        path = folder / f"{len(made):02d}.txt"
        write_nodes(path, nodes)
        made.append(Case(name, path, options, limit_mb))

    def raw_case(name, writer, *options):
        path = folder / f"{len(made):02d}.txt"
        with open(path, "wb") as f:
            writer(f)
        made.append(Case(name, path, options))

    nodes_case("1000 nodes at one position", same_position(1000))
    nodes_case("2000 nodes at one position", same_position(2000))
    nodes_case("dense disc: 3000 nodes within 30 px", dense_disc(3000, 30, 5))
    nodes_case("dense disc: 1500 nodes within 15 px", dense_disc(1500, 15, 5))
    nodes_case("crowded disc: 3000 nodes on 100 points within 30 px", crowded_disc(3000, 100, 30, 7))
    nodes_case("4000 nodes near the 32-bit corners", near_limits(4000, 6))
    nodes_case("3000 nodes, range 1e300 (all linked)", dense_disc(3000, 200, 8), "--range", "1e300")
    nodes_case("3000 nodes, range 1e-300 (none linked)", dense_disc(3000, 30, 9), "--range", "1e-300")
    nodes_case("20000 nodes at one position, 1 GB budget", same_position(20000), "--memory-limit", "1G")
    nodes_case("20000 nodes at one position, default budget", same_position(20000))
    nodes_case("5000 nodes at one position, 1 GB address space", same_position(5000), limit_mb=1024)
    raw_case("8 MB of white space", lambda f: f.write(b" \t\n" * ((8 << 20) // 3)))
    raw_case("8 MB of digits, no separator", lambda f: f.write(b"7" * (8 << 20)))
    raw_case("8 MB of random bytes", lambda f: f.write(random.Random(10).randbytes(8 << 20)))
    raw_case("count, then 1,000,000 line ends and a letter", lambda f: f.write(b"3\n" + b"\n" * 1000000 + b"x"))
    raw_case("count 2000000000 with two pairs", lambda f: f.write(b"2000000000\n1 2\n3 4\n"))
    raw_case("count 2147483648", lambda f: f.write(b"2147483648\n1 2\n"))
    raw_case("count 0", lambda f: f.write(b"0\n"))
    made.append(Case("/dev/zero (endless NUL bytes), 2 GB cap", "/dev/zero", limit_mb=2048))
    if large:
        nodes_case("5000 nodes at one position", same_position(5000))
        nodes_case("40000 nodes at one position", same_position(40000))
        side = round(400 * math.sqrt(1_000_000 / 1500))
        path = folder / "uniform-1000000.txt"
        subprocess.run([cli, "generate", "--nodes", "1000000", "--width", str(side), "--height", str(side),
                        "-o", str(path)], check=True)
        made.append(Case("1,000,000 nodes, uniform", path))
        raw_case("64 MB of white space", lambda f: f.write(b" " * (64 << 20)))
        raw_case("64 MB of digits, no separator", lambda f: f.write(b"9" * (64 << 20)))
    return made


def run(cli, case, limit_mb, timeout):
    """Runs one case; returns (exit or signal text, stdout, stderr, seconds, peak MB)."""
    cap = (case.limit_mb or limit_mb) << 20

    def limits():
        resource.setrlimit(resource.RLIMIT_AS, (cap, cap))

    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        start = time.monotonic()
        child = subprocess.Popen([cli, "detect", case.path, "--json", *case.options], stdout=out, stderr=err,
                                 stdin=subprocess.DEVNULL, preexec_fn=limits, start_new_session=True)
        timed_out = False
        while True:
            pid, status, usage = os.wait4(child.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() - start > timeout:
                os.killpg(child.pid, signal.SIGKILL)
                timed_out = True
            time.sleep(0.02)
        seconds = time.monotonic() - start
        child.returncode = 0  # reaped above
        out.seek(0)
        err.seek(0)
        stdout, stderr = out.read(), err.read()
    if timed_out:
        ended = f"timed out after {timeout} s"
    elif os.WIFSIGNALED(status):
        ended = f"signal {os.WTERMSIG(status)} ({signal.Signals(os.WTERMSIG(status)).name})"
    else:
        ended = os.WEXITSTATUS(status)
    return ended, stdout, stderr, seconds, usage.ru_maxrss // 1024


def judge(case, ended, stdout, stderr):
    """What the command said, and whether that is a pass."""
    text = stderr.decode(errors="replace")
    if ended == 0:
        try:
            report = json.loads(stdout)
            return (f"normal result: average degree {report['average_degree_text']}, "
                    f"{len(report['boundary'])} of {report['centres']} judged nodes on the boundary"), True
        except (ValueError, KeyError) as error:
            return f"exit 0 but no report ({error})", False
    lines = text.splitlines()
    said = (lines[0] if lines else "(nothing)").replace(case.path, "FILE")
    prefix = f"tarvolen-cli: {case.path}: "
    # A clear message: one line, naming the file, that goes on past the quoted
    # text (a NUL byte in it cuts the message there).
    # No control characters either: raw bytes of the file would garble a terminal or a message box.
    clear = (ended == 1 and len(lines) == 1 and text.startswith(prefix)
             and not any(c < " " for c in text.rstrip("\n")) and not text.rstrip("\n").endswith('"'))
    if not isinstance(ended, int):
        said = f"{ended}; {said}"
    return said, clear


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--large", action="store_true")
    parser.add_argument("--folder", default="build/hostile")
    parser.add_argument("--limit-mb", type=int, default=8192, help="address space cap per case (default 8192)")
    parser.add_argument("--timeout", type=int, default=600, help="seconds per case (default 600)")
    args = parser.parse_args()
    folder = pathlib.Path(args.folder)
    folder.mkdir(parents=True, exist_ok=True)
    print("| case | exit | what it said (first line) | seconds | peak MB | passes |")
    print("|---|---|---|---|---|---|")
    failed = 0
    for case in cases(folder, args.cli, args.large):
        ended, stdout, stderr, seconds, peak = run(args.cli, case, args.limit_mb, args.timeout)
        said, clear = judge(case, ended, stdout, stderr)
        failed += 0 if clear else 1
        said = "".join(c if c >= " " else f"\\x{ord(c):02x}" for c in said).replace("|", "\\|")
        if len(said) > 170:
            said = said[:167] + "..."
        print(f"| {case.name} | {ended} | {said} | {seconds:.2f} | {peak} | {'yes' if clear else 'NO'} |", flush=True)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()

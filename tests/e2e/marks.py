#!/usr/bin/env python3
"""Reads the window's drawing from a screenshot for window_run_e2e.sh.

  marks.py redcount SHOT.ppm
      prints how many pure red pixels the screenshot holds.
  marks.py check SHOT.ppm NODE_FILE CLI.json CLI.ppm
      finds the 500x500 drawing in the screenshot, reads which judged nodes
      carry a red mark and compares them, and the drawing pixel for pixel,
      with what tarvolen-cli reported and drew for the same file.
      Exit 0 on a match, 1 otherwise.
"""
import json
import sys

RED, BLACK = b"\xff\x00\x00", b"\x00\x00\x00"
SIDE = 500
# A mark and a node both outline the 4x4 square from (X-2,Y-2) to (X+1,Y+1);
# its inside is a node's white or a mark's hatching, never the outline colour.
RING = [(dx, dy) for dx in range(-2, 2) for dy in range(-2, 2) if dx in (-2, 1) or dy in (-2, 1)]


class Picture:
    def __init__(self, path):
        with open(path, "rb") as f:
            magic, width, height, depth, self.data = f.read().split(maxsplit=4)
        if magic != b"P6" or depth != b"255":
            raise SystemExit(f"{path}: not an 8-bit PPM picture")
        self.width, self.height = int(width), int(height)
        if len(self.data) != 3 * self.width * self.height:
            raise SystemExit(f"{path}: truncated picture")

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = 3 * (y * self.width + x)
        return self.data[i:i + 3]

    def ring_is(self, x, y, colours):
        return all(self.pixel(x + dx, y + dy) in colours for dx, dy in RING)


def read_nodes(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    count = int(lines[0])
    return [tuple(int(v) for v in line.split()[:2]) for line in lines[1:1 + count]]


def locate(shot, nodes):
    """The drawing's offset in the screenshot: where the most node outlines are.

    Any layout or window frame may move it, so every place a 500x500 drawing
    fits is tried against a handful of nodes, and the best against all of them.
    """
    dark = (BLACK, RED)
    probe = nodes[:40]
    best, offset = -1, None
    for oy in range(shot.height - SIDE + 1):
        for ox in range(shot.width - SIDE + 1):
            score = sum(1 for x, y in probe if shot.ring_is(ox + x, oy + y, dark))
            if score > best:
                best, offset = score, (ox, oy)
    found = sum(1 for x, y in nodes if shot.ring_is(offset[0] + x, offset[1] + y, dark))
    # Later nodes paint their white insides over some earlier outlines (in the
    # holes sample 1340 of 1500 stay whole), and a stray popup may hide more;
    # half is far above what any wrong place shows.
    if found < 0.5 * len(nodes):
        raise SystemExit(f"drawing not found: best place {offset} shows {found} of {len(nodes)} node outlines")
    return offset


def marked(picture, nodes, judged, ox=0, oy=0):
    # The whole red outline, not any red in the node's box: in the samples
    # judged nodes lie one pixel from a marked neighbour, whose outline then
    # crosses half of theirs.
    return [i for i in range(judged) if picture.ring_is(ox + nodes[i][0], oy + nodes[i][1], (RED,))]


def check(shot_path, node_path, json_path, cli_path):
    shot, cli = Picture(shot_path), Picture(cli_path)
    nodes = read_nodes(node_path)
    report = json.load(open(json_path, encoding="utf-8"))
    expected, judged = report["boundary"], report["centres"]

    if marked(cli, nodes, judged) != expected:
        print("the red outlines in tarvolen-cli's own picture do not give its boundary list:"
              " marks cannot be told apart in this file")
        return 1
    ox, oy = locate(shot, nodes)
    print(f"drawing found at ({ox},{oy}) in the window")
    on_screen = marked(shot, nodes, judged, ox, oy)

    failed = False
    if on_screen != expected:
        failed = True
        print(f"marked red on screen ({len(on_screen)}): {on_screen}")
        print(f"tarvolen-cli boundary ({len(expected)}): {expected}")
        print(f"  missing on screen: {sorted(set(expected) - set(on_screen))}")
        print(f"  marked but not boundary: {sorted(set(on_screen) - set(expected))}")
    else:
        print(f"the {len(expected)} boundary nodes are marked red on screen, and no others")
    differing = sum(1 for y in range(SIDE) for x in range(SIDE) if shot.pixel(ox + x, oy + y) != cli.pixel(x, y))
    if differing:
        failed = True
        print(f"the drawing differs from tarvolen-cli's --png picture in {differing} pixels")
    else:
        print("the drawing equals tarvolen-cli's --png picture pixel for pixel")
    return 1 if failed else 0


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "redcount":
        data = Picture(args[0]).data
        print(sum(1 for i in range(0, len(data), 3) if data[i:i + 3] == RED))
    elif command == "check":
        sys.exit(check(*args))
    else:
        sys.exit(f"marks.py: unknown command {command}")

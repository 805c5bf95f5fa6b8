#!/usr/bin/env bash
# The pictures of docs/scenes.md: each built-in scene and a floor plan,
# generated with its links, judged by two-hop at every node and scored
# against the scene's own truth. Usage: scripts/scene-pictures.sh CLI [FOLDER]
set -euo pipefail
cli=$1
out=${2:-docs/scenes}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

picture() {  # NAME, then the generate options of its field
    local name=$1
    shift
    "$cli" generate "$@" --seed 1 -o "$work/$name.txt" --truth "$work/$name.json" --edges-csv "$work/$name.csv"
    "$cli" detect "$work/$name.txt" --edges "$work/$name.csv" --truth "$work/$name.json" --score \
        --centres all --marks per-centre --detector two-hop --fit --draw-links --png "$out/$name.png" >/dev/null
}

for scene in circles concave many-small corridors perturbed-grid clusters gradient range-dip; do
    holes=()
    [ "$scene" = circles ] && holes=(--holes 3)
    picture "$scene" --scene "$scene" --nodes 1500 --width 400 --height 400 "${holes[@]}"
done

# A floor plan of three rooms off a hall, drawn as black walls on white.
/usr/bin/python3 - "$work/plan.png" <<'PLAN'
import struct, sys, zlib
width, height = 400, 300
def black(x, y):
    if x < 6 or y < 6 or x >= width - 6 or y >= height - 6:
        return True
    wall = 150 <= y < 158 and not any(d <= x < d + 50 for d in (40, 175, 310))
    rooms = y < 150 and any(w <= x < w + 8 for w in (133, 266))
    pillar = (x - 200) ** 2 + (y - 225) ** 2 < 30 ** 2
    return wall or rooms or pillar
rows = b"".join(b"\0" + bytes(0 if black(x, y) else 255 for x in range(width)) for y in range(height))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
                             + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PLAN
cp "$work/plan.png" "$out/floor-plan-mask.png"
picture floor-plan --mask "$work/plan.png" --nodes 1500

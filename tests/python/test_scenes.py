"""Networks in a scene from Python: generate in a built-in scene, a scene
file, a dict or a floor plan, the field that holds its scene, and the
band of any scene."""

import json
import pathlib
import struct
import zlib

import numpy as np
import pytest

import tarvolen

CONCAVE_FILE = {
    "scene": 1, "width": 300, "height": 240,
    "obstacles": [
        {"polygon": [[60, 60], [200, 60], [200, 90], [90, 90], [90, 150], [200, 150], [200, 180], [60, 180]]},
        {"circle": [250, 60, 25]},
    ],
    "deployment": "uniform",
}


def strictly_inside_polygon(points, polygon):
    """Crossing test in exact integers; points on an edge count as not strictly inside."""
    inside = np.zeros(len(points), dtype=bool)
    on_edge = np.zeros(len(points), dtype=bool)
    x, y = points[:, 0].astype(np.int64), points[:, 1].astype(np.int64)
    for (ax, ay), (bx, by) in zip(polygon, polygon[1:] + polygon[:1]):
        turn = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        on_edge |= (turn == 0) & (np.minimum(ax, bx) <= x) & (x <= np.maximum(ax, bx)) \
            & (np.minimum(ay, by) <= y) & (y <= np.maximum(ay, by))
        crosses = (ay > y) != (by > y)
        inside ^= crosses & ((turn > 0) == (by > ay))
    return inside & ~on_edge


def assert_outside_obstacles(net, scene):
    points = np.asarray(net.positions)
    for obstacle in scene["obstacles"]:
        if "circle" in obstacle:
            cx, cy, r = obstacle["circle"]
            squared = (points[:, 0].astype(np.int64) - cx) ** 2 + (points[:, 1].astype(np.int64) - cy) ** 2
            assert (squared > r * r).all()
        else:
            # On the edge is as forbidden as inside: the test polygon is grown by its edge.
            assert not strictly_inside_polygon(points, obstacle["polygon"]).any()


def png(path, pixels):
    """A grey 8-bit PNG of the rows given (0 black, 255 white)."""
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + bytes(row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
    return path


@pytest.mark.parametrize("name", ["concave", "many-small", "corridors", "perturbed-grid", "clusters", "gradient",
                                  "range-dip"])
def test_a_built_in_scene_keeps_its_nodes_out_of_its_obstacles(name):
    net, field = tarvolen.generate(scene=name, nodes=2000, width=400, height=400, seed=4)
    assert field.scene is not None and field.scene["width"] == 400
    assert_outside_obstacles(net, field.scene)
    assert repr(field).startswith("<Field 400x400, ")


def test_circles_is_the_plain_field():
    plain, _ = tarvolen.generate(holes=2, seed=3)
    circles, field = tarvolen.generate(scene="circles", holes=2, seed=3)
    assert np.array_equal(plain.positions, circles.positions)
    assert field.scene is None


@pytest.mark.parametrize("given", ["dict", "path", "pathlike"])
def test_a_scene_file_dict_or_path_gives_one_network(given, tmp_path):
    path = tmp_path / "scene.json"
    path.write_text(json.dumps(CONCAVE_FILE))
    scene = {"dict": CONCAVE_FILE, "path": str(path), "pathlike": path}[given]
    net, field = tarvolen.generate(scene=scene, nodes=900, seed=5)
    reference, _ = tarvolen.generate(scene=CONCAVE_FILE, nodes=900, seed=5)
    assert np.array_equal(net.positions, reference.positions)
    assert (field.width, field.height) == (300, 240)
    assert field.scene["obstacles"] == CONCAVE_FILE["obstacles"]
    assert_outside_obstacles(net, field.scene)


def test_a_field_made_from_a_scene_gives_its_band():
    net, field = tarvolen.generate(scene=CONCAVE_FILE, nodes=900, seed=6)
    again = tarvolen.Field(scene=field.scene)
    assert np.array_equal(tarvolen.border_band(again, net), tarvolen.border_band(field, net))
    # The band holds the nodes near the concave obstacle's edge, inside its notch too.
    points = np.asarray(net.positions)
    band = tarvolen.border_band(field, net)
    notch = (points[:, 0] > 90) & (points[:, 0] < 108) & (points[:, 1] > 100) & (points[:, 1] < 140)
    assert notch.any() and band[notch].all()


def test_a_floor_plan_keeps_the_nodes_off_its_black_pixels(tmp_path):
    rows = [[0 if 20 <= x < 30 and y < 45 else 255 for x in range(80)] for y in range(60)]
    plan = png(tmp_path / "plan.png", rows)
    net, field = tarvolen.generate(mask=plan, nodes=800, seed=7)
    assert (field.width, field.height) == (80, 60)
    assert field.mask == str(plan)
    points = np.asarray(net.positions)
    on_black = (points[:, 0] >= 20) & (points[:, 0] < 30) & (points[:, 1] < 45)
    assert not on_black.any()
    band = tarvolen.border_band(field, net)
    near_wall = (np.abs(points[:, 0] - 25) < 20) & (points[:, 1] < 40) & (points[:, 1] > 20)
    assert near_wall.any() and band[near_wall].all()


@pytest.mark.parametrize("kwargs, error, said", [
    ({"scene": {"scene": 1, "width": 0, "height": 10, "deployment": "uniform"}}, ValueError, '"width"'),
    ({"scene": "concave", "holes": 2}, ValueError, "holes"),
    ({"scene": "missing.json"}, FileNotFoundError, "missing.json"),
    ({"scene": 3}, TypeError, "scene"),
    ({"mask": 3}, TypeError, "mask"),
    ({"mask": "missing.png"}, FileNotFoundError, "missing.png"),
    ({"scene": "concave", "mask": "plan.png"}, ValueError, "scales with the field"),
], ids=["bad-dict", "holes", "missing-file", "number", "mask-number", "missing-mask", "built-in-with-mask"])
def test_a_bad_scene_is_refused(kwargs, error, said, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    png(tmp_path / "plan.png", [[255] * 8] * 8)
    with pytest.raises(error, match=said):
        tarvolen.generate(**kwargs)

"""Positions in other units than pixels: refused as floats with the way in
said, and brought in by Network.from_points."""

import numpy as np
import pytest

import tarvolen


@pytest.mark.parametrize(
    "positions", [np.array([[0.5, 1.0], [3.0, 4.0]]), np.array([[0, 1]], dtype=np.float32), [[0.25, 0.75]]],
    ids=["float64", "float32", "list of floats"],
)
def test_float_positions_are_refused_saying_how_to_bring_them_in(positions):
    with pytest.raises(TypeError) as refused:
        tarvolen.Network(positions)
    message = str(refused.value)
    assert message.startswith("positions must be an array of integers, not of float")
    assert "whole pixels" in message
    assert "tarvolen.Network.from_points(xy, scale=...)" in message
    assert "numpy.rint(xy * scale).astype(int)" in message


def test_integer_edges_of_floats_are_refused_without_the_positions_advice():
    with pytest.raises(TypeError) as refused:
        tarvolen.Network([[0, 0], [1, 1]], edges=np.array([[0.0, 1.0]]))
    assert "from_points" not in str(refused.value)


@pytest.mark.parametrize(
    "xy, scale, expected",
    [
        # Halves round to even, as numpy.rint does; negatives alike.
        ([[0.5, 1.5], [2.5, -0.5], [-1.5, 0.49]], 1.0, [[0, 2], [2, -0], [-2, 0]]),
        ([[0.1, 0.2], [0.9, 1.0]], 200.0, [[20, 40], [180, 200]]),
        ([[3, 4], [5, 6]], 1.0, [[3, 4], [5, 6]]),
        ([[3, 4], [5, 6]], 2.5, [[8, 10], [12, 15]]),
        ([[2147483647.4, -2147483648.4]], 1.0, [[2**31 - 1, -(2**31)]]),
    ],
    ids=["halves to even", "unit square", "integers", "integers scaled", "extremes"],
)
def test_from_points_rounds_the_scaled_positions(xy, scale, expected):
    net = tarvolen.Network.from_points(np.array(xy), scale=scale)
    assert net.positions.tolist() == expected


def test_from_points_is_the_rounding_the_message_advises_with_the_networks_options():
    rng = np.random.default_rng(2)
    metres = rng.uniform(0, 50, size=(400, 2))
    scale = 8.0
    ours = tarvolen.Network.from_points(metres, scale=scale, range=2.0 * scale, links="qudg:0.7", link_seed=3)
    advised = tarvolen.Network(np.rint(metres * scale).astype(int), range=16.0, links="qudg:0.7", link_seed=3)
    np.testing.assert_array_equal(ours.positions, advised.positions)
    np.testing.assert_array_equal(ours.edges(), advised.edges())
    assert ours.range == 16.0


@pytest.mark.parametrize(
    "xy, scale, error, message",
    [
        ([[0, 0], [np.nan, 1]], 1.0, ValueError, r"^position 1, \(nan, 1.0\), is not finite$"),
        ([[0, -np.inf]], 1.0, ValueError, "^position 0, .* is not finite"),
        ([[0, 0], [0, 2147483647.6]], 1.0, ValueError, "^position 1, .* outside the 32-bit range"),
        ([[1e300, 0]], 1e300, ValueError, "^position 0, .* is not finite"),
        ([[0, 3e5]], 1e4, ValueError, r"^position 0, \(0.0, 300000.0\), times 10000.0 is outside the 32-bit range$"),
        ([[0, 0]], 0.0, ValueError, "scale must be a positive finite number"),
        ([[0, 0]], -2.0, ValueError, "scale must be a positive finite number"),
        ([[0, 0]], np.inf, ValueError, "scale must be a positive finite number"),
        ([[0, 0, 0]], 1.0, ValueError, r"shape \(N, 2\), not \(1, 3\)"),
        ([1.0, 2.0], 1.0, ValueError, r"shape \(N, 2\), not \(2,\)"),
        ([["a", "b"]], 1.0, TypeError, "array of numbers"),
        ([[True, False]], 1.0, TypeError, "array of numbers"),
    ],
)
def test_from_points_refuses_what_no_pixel_holds(xy, scale, error, message):
    with pytest.raises(error, match=message):
        tarvolen.Network.from_points(np.array(xy), scale=scale)

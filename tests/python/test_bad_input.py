"""What careless and hostile input gets: every layout of a good array is
read alike; a bad array, file or option is refused with a built-in
exception and the command's message, never a crash."""

import os

import numpy as np
import pytest

import tarvolen
from conftest import write_nodes

POSITIONS = np.array([[3, 4], [10, 4], [20, 30], [21, 33], [-5, 490]], dtype=np.int32)


def reference():
    return tarvolen.Network(POSITIONS)


def wide_rows():
    """The positions as every other column of a wider array: strided, not contiguous."""
    wide = np.zeros((len(POSITIONS), 4), dtype=np.int64)
    wide[:, ::2] = POSITIONS
    return wide[:, ::2]


@pytest.mark.parametrize(
    "array",
    [
        pytest.param(POSITIONS.astype(np.int64), id="int64"),
        pytest.param(POSITIONS.astype(np.int16), id="int16"),
        pytest.param(np.abs(POSITIONS).astype(np.uint32), id="uint32"),
        pytest.param(np.asfortranarray(POSITIONS), id="fortran order"),
        pytest.param(wide_rows(), id="strided columns"),
        pytest.param(np.repeat(POSITIONS, 2, axis=0)[::2], id="every other row"),
        pytest.param(POSITIONS[::-1][::-1], id="negative strides"),
        pytest.param(POSITIONS.astype(">i4"), id="big endian"),
        pytest.param(POSITIONS.tolist(), id="list of lists"),
    ],
)
def test_every_layout_of_integer_positions_is_read_alike(array):
    expected = np.abs(POSITIONS) if np.asarray(array).dtype.kind == "u" else POSITIONS
    net = tarvolen.Network(array)
    np.testing.assert_array_equal(net.positions, expected)
    np.testing.assert_array_equal(net.degrees, tarvolen.Network(expected).degrees)


def test_the_extremes_of_the_32_bit_range_are_positions():
    extremes = np.array([[2**31 - 1, -(2**31)], [0, 0]], dtype=np.int64)
    np.testing.assert_array_equal(tarvolen.Network(extremes).positions, extremes)


@pytest.mark.parametrize(
    "array, error, message",
    [
        (POSITIONS.astype(np.float64), TypeError, "must be an array of integers, not of float64"),
        (POSITIONS.astype(np.float32), TypeError, "not of float32"),
        (POSITIONS > 5, TypeError, "not of bool"),
        (np.array([[1, 2], [3, "x"]], dtype=object), TypeError, "not of object"),
        ([[1, 2], [3]], (TypeError, ValueError), ""),
        (POSITIONS[:, :1], ValueError, r"shape \(N, 2\), not \(5, 1\)"),
        (np.zeros((4, 3), dtype=np.int32), ValueError, r"not \(4, 3\)"),
        (POSITIONS.ravel(), ValueError, r"not \(10,\)"),
        (np.zeros((2, 2, 2), dtype=np.int32), ValueError, r"not \(2, 2, 2\)"),
        (np.int32(5), ValueError, r"not \(\)"),
        (np.zeros((0, 2), dtype=np.int32), ValueError, "the network has no nodes"),
        (np.array([[0, 2**31]], dtype=np.int64), ValueError, "position 0 is outside the 32-bit range: 2147483648"),
        (np.array([[0, 0], [-(2**31) - 1, 0]]), ValueError, "position 1 is outside the 32-bit range"),
        (np.array([[0, 2**64 - 1]], dtype=np.uint64), ValueError, "position 0 is outside the 32-bit range: 18446744073709551615$"),
        (np.array([[0, 0], [2**63, 0]], dtype=np.uint64), ValueError, "position 1 is outside the 32-bit range: 9223372036854775808$"),
        (np.array([[0, -(2**63)]], dtype=np.int64), ValueError, "position 0 is outside the 32-bit range: -9223372036854775808$"),
        (None, (TypeError, ValueError), ""),
    ],
    ids=lambda value: None if isinstance(value, (np.ndarray, list, type(None))) else str(value)[:30],
)
def test_bad_arrays_are_refused_with_the_reason(array, error, message):
    with pytest.raises(error, match=message):
        tarvolen.Network(array)


@pytest.mark.parametrize("range_", [0.0, -3.0, float("nan"), float("inf")])
def test_a_range_that_is_no_distance_is_refused(range_):
    with pytest.raises(ValueError, match="range: it must be a positive number of pixels"):
        tarvolen.Network(POSITIONS, range=range_)
    with pytest.raises(ValueError, match="range: it must be a positive number of pixels"):
        tarvolen.generate(nodes=10, range=range_)


def command_message(cli, path):
    """What the command says of a file it refuses, less its program's name."""
    done = cli("detect", path, check=False)
    assert done.returncode == 1
    line = done.stderr.strip().splitlines()[0]
    assert line.startswith("tarvolen-cli: ")
    return line[len("tarvolen-cli: ") :]


def test_a_missing_file_is_file_not_found_with_the_commands_message(cli, tmp_path):
    path = tmp_path / "missing.txt"
    with pytest.raises(FileNotFoundError) as raised:
        tarvolen.read_nodes(path)
    assert str(raised.value) == command_message(cli, path)


def test_a_folder_is_an_os_error_with_the_commands_message(cli, tmp_path):
    with pytest.raises(OSError) as raised:
        tarvolen.read_nodes(tmp_path)
    assert not isinstance(raised.value, FileNotFoundError)
    assert str(raised.value) == command_message(cli, tmp_path)


@pytest.mark.parametrize(
    "text, where",
    [
        ("3\n1 2\n3 x\n5 6\n", "line 3"),
        ("2\n1 2\n3 4.5\n", "line 3"),
        ("2\n1 2\n", ""),
        ("-1\n", ""),
        ("", ""),
        ("0\n", "no nodes"),
        ("1\n0 99999999999\n", "line 2"),
    ],
    ids=["letter", "decimal point", "fewer pairs", "negative count", "empty", "no nodes", "over 32 bits"],
)
def test_a_file_that_is_no_network_is_a_value_error_with_the_commands_message(cli, tmp_path, text, where):
    path = tmp_path / "bad.txt"
    path.write_text(text)
    with pytest.raises(ValueError) as raised:
        tarvolen.read_nodes(path)
    assert str(raised.value) == command_message(cli, path)
    assert where in str(raised.value)


def test_a_path_may_be_bytes_or_a_path_object(tmp_path):
    path = write_nodes(tmp_path / "n.txt", POSITIONS)
    for given in (path, str(path), os.fsencode(path)):
        np.testing.assert_array_equal(tarvolen.read_nodes(given).positions, POSITIONS)


@pytest.mark.parametrize(
    "options, error, message",
    [
        (dict(centres=-1), ValueError, "a count or \"all\", not -1"),
        (dict(centres="some"), ValueError, "not \"some\""),
        (dict(centres=2**70), ValueError, "a count"),
        (dict(centres=2.5), TypeError, "a count"),
        (dict(centres=True), TypeError, "a count"),
        (dict(marks="each"), ValueError, "expected \"accumulate\" or \"per-centre\""),
    ],
)
def test_bad_judgement_options_are_refused(options, error, message):
    with pytest.raises(error, match=message):
        reference().judge(**options)


def test_options_are_keyword_only():
    with pytest.raises(TypeError):
        tarvolen.Network(POSITIONS, 20.0)
    with pytest.raises(TypeError):
        reference().judge(10)

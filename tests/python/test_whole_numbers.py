"""Every whole-number argument takes whatever operator.index takes (NumPy's
integers, a class of one's own), with the same result as a plain int; the
seeds take all of 0 .. 2**64 - 1 and refuse the rest with the command's
message."""

import numpy as np
import pytest

import tarvolen

POSITIONS = np.array([[0, 0], [10, 0], [20, 0], [10, 10], [40, 40], [45, 40]], dtype=np.int32)


class Index:
    """An integer by __index__ alone, as a user's own type may be."""

    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value


def degrees_of(net):
    return net.degrees.tolist()


def sweep_rows(rows):
    return [{k: v for k, v in row.items() if k != "seconds"} for row in rows]


# Each case: what is done with a whole number, from a plain int `n` (all below 256, for uint8).
CALLS = {
    "Network link_seed": (7, lambda n: degrees_of(tarvolen.Network(POSITIONS, links="qudg:0.5", link_seed=n))),
    "neighbours": (1, lambda n: tarvolen.Network(POSITIONS).neighbours(n).tolist()),
    "judge centres": (4, lambda n: tarvolen.Network(POSITIONS).judge(centres=n).boundary.tolist()),
    "generate nodes": (200, lambda n: degrees_of(tarvolen.generate(nodes=n, width=120, height=120, seed=3)[0])),
    "generate width": (120, lambda n: degrees_of(tarvolen.generate(nodes=200, width=n, height=120, seed=3)[0])),
    "generate height": (120, lambda n: degrees_of(tarvolen.generate(nodes=200, width=120, height=n, seed=3)[0])),
    "generate holes": (2, lambda n: degrees_of(tarvolen.generate(nodes=200, width=120, height=120, holes=n, seed=3)[0])),
    "generate seed": (3, lambda n: degrees_of(tarvolen.generate(nodes=200, width=120, height=120, seed=n)[0])),
    "Field": (30, lambda n: repr(tarvolen.Field(width=n, height=n, holes=[(n, n, n)], seed=n))),
    "sweep seeds": (2, lambda n: sweep_rows(tarvolen.sweep(degrees=8, seeds=n, nodes=300, holes=1, threads=1))),
    "sweep nodes": (250, lambda n: sweep_rows(tarvolen.sweep(degrees=8, seeds=1, nodes=n, holes=1, threads=1))),
    "sweep holes": (2, lambda n: sweep_rows(tarvolen.sweep(degrees=8, seeds=1, nodes=300, holes=n, threads=1))),
    "sweep centres": (30, lambda n: sweep_rows(tarvolen.sweep(degrees=8, seeds=1, nodes=300, centres=n, threads=1))),
    "sweep threads": (2, lambda n: sweep_rows(tarvolen.sweep(degrees=8, seeds=2, nodes=300, holes=1, threads=n))),
}

WRAPPERS = {"np.int64": np.int64, "np.uint8": np.uint8, "__index__": Index}


@pytest.mark.parametrize("wrap", WRAPPERS.values(), ids=WRAPPERS.keys())
@pytest.mark.parametrize("call", CALLS.keys())
def test_any_integer_operator_index_takes_is_the_plain_ints(call, wrap):
    n, use = CALLS[call]
    assert use(wrap(n)) == use(n)


@pytest.mark.parametrize(
    "call",
    [
        lambda: tarvolen.Network(POSITIONS).judge(centres=4.0),
        lambda: tarvolen.Network(POSITIONS).judge(centres=True),
        lambda: tarvolen.Network(POSITIONS).judge(centres=np.True_),
        lambda: tarvolen.Network(POSITIONS, link_seed=1.0),
        lambda: tarvolen.Network(POSITIONS, link_seed=True),
        lambda: tarvolen.Network(POSITIONS, link_seed="1"),
        lambda: tarvolen.generate(nodes=200.0),
        lambda: tarvolen.generate(seed=3.0),
        lambda: tarvolen.Network(POSITIONS).neighbours(1.0),
        lambda: tarvolen.sweep(degrees=8, seeds=2.0, nodes=300),
        lambda: tarvolen.sweep(degrees=8, seeds=1, nodes=300, centres=30.0),
    ],
    ids=["centres float", "centres bool", "centres numpy bool", "link_seed float", "link_seed bool", "link_seed text",
         "nodes float", "seed float", "neighbours float", "sweep seeds float", "sweep centres float"],
)
def test_a_number_that_is_not_whole_is_a_type_error(call):
    with pytest.raises(TypeError):
        call()


def test_the_seeds_span_64_bits():
    tarvolen.Network(POSITIONS, links="qudg:0.5", link_seed=2**64 - 1)
    tarvolen.generate(nodes=10, seed=np.uint64(2**64 - 1))


@pytest.mark.parametrize(
    "call, argument, value",
    [
        (lambda: tarvolen.Network(POSITIONS, link_seed=-1), "link_seed", "-1"),
        (lambda: tarvolen.Network(POSITIONS, link_seed=2**64), "link_seed", str(2**64)),
        (lambda: tarvolen.Network(POSITIONS, link_seed=np.int64(-5)), "link_seed", "-5"),
        (lambda: tarvolen.generate(nodes=10, seed=-1), "seed", "-1"),
        (lambda: tarvolen.Field(width=10, height=10, seed=-1), "seed", "-1"),
    ],
    ids=["negative link seed", "link seed past 64 bits", "numpy link seed", "negative seed", "field seed"],
)
def test_a_seed_out_of_range_is_a_value_error_with_the_commands_message(cli, tmp_path, call, argument, value):
    told = cli("generate", "--nodes", 10, "--seed", "-1", "-o", tmp_path / "n.txt", check=False).stderr.splitlines()[0]
    reason = told[told.index("must be a whole number") :].strip().replace("not -1", f"not {value}")
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value) == f"{argument}: {reason}"

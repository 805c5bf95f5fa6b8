"""Judgements against the command's detect --json --explain on the same
networks, and what a judgement holds on to."""

import gc

import numpy as np
import pytest

import tarvolen
from conftest import SAMPLES, SOURCE

NETWORKS = [
    SAMPLES / "Node_1500 (400x400).txt",
    SAMPLES / "Node_1500 (400x400) holes.txt",
    SOURCE / "tests" / "fixtures" / "closed_ring.txt",
    SOURCE / "tests" / "fixtures" / "three_sets.txt",
]


@pytest.mark.parametrize("path", NETWORKS, ids=lambda p: p.name)
@pytest.mark.parametrize(
    "centres, marks",
    [(121, "accumulate"), ("all", "accumulate"), ("all", "per-centre"), (7, "per-centre"), (0, "accumulate")],
)
def test_judge_gives_the_commands_verdicts_and_cycle_sets(cli_json, path, centres, marks):
    report = cli_json("detect", path, "--json", "--explain", "--centres", centres, "--marks", marks)
    judgement = tarvolen.read_nodes(path).judge(centres=centres, marks=marks, explain=True)
    details = report["details"]
    assert judgement.ids.tolist() == [d["id"] for d in details]
    assert judgement.boundary.tolist() == [d["boundary"] for d in details]
    assert judgement.reasons == [d["reason"] for d in details]
    assert judgement.boundary_ids.tolist() == report["boundary"]
    assert judgement.cycle_sets == [d["cycle_sets"] for d in details]
    assert len(judgement) == report["centres"]


def test_the_arrays_have_the_types_and_lengths_the_docs_give():
    judgement = tarvolen.read_nodes(NETWORKS[0]).judge(centres=50)
    assert judgement.ids.dtype == np.int32 and judgement.ids.shape == (50,)
    assert judgement.boundary.dtype == np.bool_ and judgement.boundary.shape == (50,)
    assert judgement.boundary_ids.dtype == np.int32
    np.testing.assert_array_equal(judgement.boundary_ids, judgement.ids[judgement.boundary])
    assert set(judgement.reasons) <= {"no cycle sets", "fewer than four cycle sets", "open chain", "closed ring"}
    assert judgement.cycle_sets is None


def test_centres_beyond_the_network_judge_every_node():
    net = tarvolen.Network([[0, 0], [10, 0], [0, 10]])
    assert net.judge(centres=1000).ids.tolist() == [0, 1, 2]


def test_a_second_judgement_of_a_network_decides_as_the_first():
    net = tarvolen.read_nodes(NETWORKS[1])
    first = net.judge(centres="all")
    net.judge(centres=30, marks="per-centre")
    again = net.judge(centres="all")
    np.testing.assert_array_equal(first.boundary, again.boundary)
    assert first.reasons == again.reasons


def test_a_judgement_keeps_its_network_alive():
    judgement = tarvolen.Network(np.array([[0, 0], [10, 0], [0, 10], [10, 10]])).judge()
    gc.collect()
    assert len(judgement.network) == 4
    assert judgement.network.degrees.tolist() == [3, 3, 3, 3]
    assert repr(judgement) == f"<Judgement 4 judged, {judgement.boundary.sum()} boundary>"


def resident_bytes():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * 4096


def test_a_thousand_judgements_keep_the_memory_flat():
    net = tarvolen.read_nodes(NETWORKS[1])
    for _ in range(50):  # let the allocator reach its working size first
        net.judge(explain=True).cycle_sets
    gc.collect()
    before = resident_bytes()
    for _ in range(1000):
        judgement = net.judge(explain=True)
        judgement.cycle_sets, judgement.ids, judgement.boundary
    gc.collect()
    grown = resident_bytes() - before
    # One judgement with its cycle sets is about 100 kB: a leak of one a call would pass 100 MB.
    assert grown < 20 * 2**20, f"resident memory grew by {grown / 2**20:.1f} MiB"

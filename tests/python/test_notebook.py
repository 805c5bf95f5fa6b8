"""What a notebook shows: a network's and a judgement's picture as PNG
bytes, the same picture draw writes, and a score as an HTML table holding
its figures."""

import html.parser
import struct
import zlib

import pytest

import tarvolen

SIGNATURE = b"\x89PNG\r\n\x1a\n"


@pytest.fixture(scope="module")
def study():
    net, field = tarvolen.generate(nodes=300, width=150, height=120, holes=1, seed=4)
    judgement = net.judge()
    return net, field, judgement


def png_chunks(data):
    """The chunks of a PNG file as (kind, payload), each one's checksum checked."""
    assert data[:8] == SIGNATURE
    chunks, at = [], 8
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, payload = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        assert zlib.crc32(kind + payload) == crc, kind
        chunks.append((kind, payload))
        at += 12 + length
    assert chunks[0][0] == b"IHDR" and chunks[-1][0] == b"IEND"
    return chunks


def png_size(data):
    return struct.unpack(">II", png_chunks(data)[0][1][:8])


@pytest.mark.parametrize("shown", ["network", "judgement"])
def test_the_picture_is_the_png_that_draw_writes(study, tmp_path, shown):
    net, _, judgement = study
    path = tmp_path / "drawn.png"
    if shown == "network":
        data = net._repr_png_()
        tarvolen.draw(net, path)
    else:
        data = judgement._repr_png_()
        tarvolen.draw(net, path, judgement=judgement)
    assert isinstance(data, bytes)
    width, height = png_size(data)
    # Fitted around the nodes of a 150 x 120 field: about its size, not the window's 500 x 500.
    assert 100 <= width <= 250 and 80 <= height <= 220
    assert data == path.read_bytes()


def test_a_judgements_picture_shows_its_boundary_nodes(study):
    net, _, judgement = study
    assert judgement.boundary.any()
    assert judgement._repr_png_() != net._repr_png_()
    assert png_size(judgement._repr_png_()) == png_size(net._repr_png_())


def test_the_text_repr_stays_as_it_was(study):
    net, field, judgement = study
    assert repr(net).startswith("<Network 300 nodes, average degree ")
    assert repr(judgement).startswith("<Judgement ")
    assert repr(tarvolen.score(judgement, field=field)).startswith("<Score recall ")


class Cells(html.parser.HTMLParser):
    """The table's rows as {header: [cells]}."""

    def __init__(self):
        super().__init__()
        self.rows, self.row, self.cell = {}, None, None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.row = []
        elif tag in ("th", "td"):
            self.cell = ""

    def handle_endtag(self, tag):
        if tag in ("th", "td"):
            self.row.append(self.cell)
            self.cell = None
        elif tag == "tr":
            self.rows[self.row[0]] = self.row[1:]

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def cells_of(score):
    parser = Cells()
    parser.feed(score._repr_html_())
    return parser.rows


def fixed(value):
    return "none" if value is None else f"{value:.3f}"


def interval(bounds):
    return "" if bounds is None else f"{bounds[0]:.3f}\u2013{bounds[1]:.3f}"


@pytest.mark.parametrize("detector", ["cycles", "degree:0.01"], ids=["run", "nothing flagged"])
def test_the_html_table_holds_the_scores_figures(study, detector):
    net, field, _ = study
    score = tarvolen.score(net.judge(centres="all", detector=detector), field=field)
    rows = cells_of(score)
    assert rows["recall"] == [fixed(score.recall), f"{score.found}/{score.alpha_boundary}",
                              interval(score.recall_interval)]
    assert rows["precision"] == [fixed(score.precision), f"{score.found + score.accepted}/{score.flagged}",
                                 interval(score.precision_interval)]
    assert rows["F1"][0] == fixed(score.f1)
    counts = {"judged": score.judged, "flagged": score.flagged, "alpha-boundary": score.alpha_boundary,
              "truth plus": score.truth_plus_nodes, "found": score.found, "accepted": score.accepted,
              "false alarms": score.false_alarms, "missed": score.missed, "interior": score.interior}
    assert {name: rows[name] for name in counts} == {name: [str(count)] for name, count in counts.items()}
    if detector == "degree:0.01":
        assert score.flagged == 0 and rows["precision"][0] == "none"

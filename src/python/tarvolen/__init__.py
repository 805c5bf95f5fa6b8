"""Boundary nodes of wireless sensor networks, judged and scored.

Tarvolen opens networks of sensor nodes at pixel positions, links every
pair strictly closer than the radio range, judges which nodes lie on the
network's boundary from their two-hop neighbourhood (the window's Run),
and scores the judgement against the exact geometric truth. It is the
library behind ``tarvolen-cli``, with the command's words and messages.

Networks
    :class:`Network` (from an ``(N, 2)`` integer array, or from points in
    any unit by :meth:`Network.from_points`), :func:`read_nodes`,
    :func:`generate` (with its :class:`Field`), :func:`from_networkx`
    (and back by :func:`to_networkx`).
Judgement
    :meth:`Network.judge` gives a :class:`Judgement`;
    :meth:`Judgement.from_flags` takes the verdicts of one's own.
Truth and score
    :func:`alpha_boundary`, :func:`border_band`, :func:`score` gives a
    :class:`Score` (:meth:`Score.as_dict` for JSON), and its :attr:`Score.borders` the :class:`Borders`.
Sweeps
    :func:`sweep`: networks over a range of average degrees, judged by the
    Run, by the baselines of :func:`detectors` or by a Python detector, and
    scored on the same truth. :func:`train` fits the hop-profile
    detector's model on such networks.
Pictures
    :func:`draw` writes the command's PNG and SVG pictures.

Examples
--------
>>> import tarvolen
>>> net, field = tarvolen.generate(nodes=400, width=200, height=200, seed=3)
>>> tarvolen.score(net.judge(), field=field)
<Score recall 1.000, precision 0.275, F1 0.431; 121 judged>
"""

from __future__ import annotations

import html
import os
import sys
from typing import Any, Callable, Iterable, Optional, Sequence, Tuple, Union

from ._tarvolen import (
    SWEEP_COLUMNS,
    Borders,
    Field,
    Judgement,
    Network,
    Score,
    _curve_sweep,
    _png_bytes,
    _sweep,
    _train,
    alpha_boundary,
    border_band,
    detectors,
    draw,
    generate,
    read_nodes,
    score,
)

__all__ = [
    "Borders",
    "Field",
    "Judgement",
    "Network",
    "Score",
    "alpha_boundary",
    "border_band",
    "detectors",
    "draw",
    "generate",
    "read_nodes",
    "from_networkx",
    "score",
    "sweep",
    "to_networkx",
    "train",
]

# The compiled objects are shown, and found by doctest, as the package's own.
for _name in __all__:
    _object = globals().get(_name)
    if _object is not None and getattr(_object, "__module__", None) == "tarvolen._tarvolen":
        try:
            _object.__module__ = __name__
        except (AttributeError, TypeError):
            pass


def _networkx() -> Any:
    try:
        import networkx
    except ImportError as error:
        raise ImportError(
            "to_networkx and from_networkx need NetworkX, which is not installed (Debian: apt install python3-networkx)"
        ) from error
    return networkx


_OUTCOMES = ("found", "accepted", "false_alarm", "missed", "interior")


def _outcome_names(flagged: Any, in_truth: Any, in_truth_plus: Any) -> Any:
    """Each judged node's outcome, as Score.outcomes names them."""
    import numpy

    names = numpy.array(_OUTCOMES, dtype=object)
    found_or_missed = numpy.where(flagged, 0, 3)
    flagged_off_truth = numpy.where(in_truth_plus, 1, 2)
    return names[numpy.where(in_truth, found_or_missed, numpy.where(flagged, flagged_off_truth, 4))]


def to_networkx(network: Network, judgement: Optional[Judgement] = None, score: Optional[Score] = None) -> Any:
    """The network as a NetworkX graph, with its verdicts and truth when given.

    Every node ``i`` is a graph node with ``pos``, the tuple ``(x, y)`` of
    its position in pixels (the attribute NetworkX's drawing and geometric
    generators use), and ``x`` and ``y``; every link is an edge. The graph's
    ``range`` is the network's. The names are those of ``detect --graphml``.

    Parameters
    ----------
    network : Network
    judgement : Judgement, optional
        Of this network: every node gets ``judged`` and ``boundary`` (False
        for a node not judged), the judged nodes their ``reason``, and the
        graph its ``detector``.
    score : Score, optional
        Of this network: the judged nodes get ``alpha_boundary`` (in T),
        ``in_truth_plus`` (in T+) and ``outcome`` (``"found"``,
        ``"accepted"``, ``"false_alarm"``, ``"missed"`` or ``"interior"``);
        without a judgement, ``judged`` and ``boundary`` come from the score.

    Returns
    -------
    networkx.Graph

    Raises
    ------
    ValueError
        For a judgement or score of another network, or a score of another
        judgement (other ids or other verdicts).
    ImportError
        When NetworkX is not installed.

    See Also
    --------
    from_networkx

    Examples
    --------
    >>> import tarvolen
    >>> net = tarvolen.Network([[0, 0], [10, 0], [30, 0]])
    >>> graph = net.to_networkx()
    >>> graph.number_of_nodes(), list(graph.edges), graph.nodes[2]
    (3, [(0, 1)], {'pos': (30, 0), 'x': 30, 'y': 0})
    >>> judgement = net.judge(centres=2)
    >>> graph = net.to_networkx(judgement, tarvolen.score(judgement))
    >>> graph.nodes[0]["boundary"], graph.nodes[0]["outcome"], graph.nodes[2]["judged"]
    (True, 'found', False)
    """
    networkx = _networkx()
    for what, given in (("judgement", judgement), ("score", score)):
        if given is not None and given.network is not network:
            raise ValueError(f"to_networkx: the {what} is of another network")
    graph = networkx.Graph(range=network.range)
    positions = network.positions.tolist()
    graph.add_nodes_from((i, {"pos": (x, y), "x": x, "y": y}) for i, (x, y) in enumerate(positions))
    graph.add_edges_from(network.edges().tolist())
    labels = score._judged_labels() if score is not None else None
    if judgement is not None:
        ids, flagged = judgement.ids, judgement.boundary
        if labels is not None and not (_same_array(labels[0], ids) and _same_array(labels[1], flagged)):
            raise ValueError("to_networkx: the score is of another judgement: its judged ids or verdicts differ")
        graph.graph["detector"] = judgement.detector
        reasons = judgement.reasons
    elif labels is not None:
        ids, flagged = labels[0], labels[1]
        reasons = None
    else:
        return graph
    networkx.set_node_attributes(graph, False, "judged")
    networkx.set_node_attributes(graph, False, "boundary")
    nodes = graph.nodes
    for k, (i, boundary) in enumerate(zip(ids.tolist(), flagged.tolist())):
        nodes[i]["judged"] = True
        nodes[i]["boundary"] = boundary
        if reasons is not None:
            nodes[i]["reason"] = reasons[k]
    if labels is not None:
        outcomes = _outcome_names(labels[1], labels[2], labels[3]).tolist()
        for i, in_truth, in_truth_plus, outcome in zip(labels[0].tolist(), labels[2].tolist(), labels[3].tolist(),
                                                       outcomes):
            nodes[i].update(alpha_boundary=in_truth, in_truth_plus=in_truth_plus, outcome=outcome)
    return graph


def _same_array(a: Any, b: Any) -> bool:
    import numpy

    return bool(numpy.array_equal(a, b))


Network.to_networkx = to_networkx  # type: ignore[attr-defined]

_INT32_LIMITS = (-(2**31), 2**31 - 1)


def _pixels(xy: Any, scale: float, name_of: Callable[[int], str]) -> Any:
    """``numpy.rint(scale * xy)`` as int32, refusing a row not finite or outside the 32-bit range by its name."""
    import numpy

    scale = float(scale)
    if not numpy.isfinite(scale) or scale <= 0:
        raise ValueError(f"scale must be a positive finite number, not {scale!r}")
    points = numpy.asarray(xy)
    if points.dtype.kind not in "iuf":
        raise TypeError(f"positions must be an array of numbers, not of {points.dtype}")
    if points.ndim != 2 or points.shape[1] != 2:
        raise ValueError(f"positions must have the shape (N, 2), not {points.shape}")
    with numpy.errstate(over="ignore", invalid="ignore"):
        pixels = numpy.rint(points.astype(numpy.float64) * scale)
    bad = ~numpy.isfinite(pixels).all(axis=1)
    if bad.any():
        k = int(numpy.flatnonzero(bad)[0])
        raise ValueError(f"{name_of(k)}, {tuple(points[k].tolist())}, is not finite")
    low, high = _INT32_LIMITS
    bad = ((pixels < low) | (pixels > high)).any(axis=1)
    if bad.any():
        k = int(numpy.flatnonzero(bad)[0])
        raise ValueError(f"{name_of(k)}, {tuple(points[k].tolist())}, times {scale!r} is outside the 32-bit range")
    return pixels.astype(numpy.int32)


def from_points(xy: Any, scale: float = 1.0, **kwargs: Any) -> Network:
    """A network from positions in any unit, rounded to whole pixels.

    Node ``i`` lies at ``numpy.rint(scale * xy[i])``: metres times pixels
    a metre, or the unit square times the field's side in pixels. Rounding
    is to the nearest whole number, halves to even.

    Parameters
    ----------
    xy : array_like of float or int, shape (N, 2)
        Each node's ``x, y`` in the unit of one's own.
    scale : float, optional
        Pixels per unit, a positive finite number; 1 by default.
    **kwargs
        The options of :class:`Network` (``range``, ``links``,
        ``link_seed``, ``edges``). The range is in pixels: a range ``r`` in
        the unit of ``xy`` is ``range=r * scale``.

    Returns
    -------
    Network

    Raises
    ------
    ValueError
        For another shape, a scale that is not a positive finite number, or
        a position that is not finite or whose pixels lie outside the 32-bit
        range (the message names its row).
    TypeError
        For an array that is not of numbers.

    Examples
    --------
    >>> import numpy as np
    >>> import tarvolen
    >>> rng = np.random.default_rng(5)
    >>> unit = rng.random((300, 2))
    >>> net = tarvolen.Network.from_points(unit, scale=200, range=0.09 * 200)
    >>> net.positions[:2].tolist(), net.range
    ([[161, 162], [103, 57]], 18.0)
    """
    return Network(_pixels(xy, scale, lambda k: f"position {k}"), **kwargs)


Network.from_points = staticmethod(from_points)  # type: ignore[attr-defined]


def from_networkx(graph: Any, pos: str = "pos", scale: float = 1.0, range: Optional[float] = None) -> Network:
    """A network from a NetworkX graph whose nodes carry their positions.

    The graph's nodes, in its node order, become the nodes ``0 .. N - 1``,
    each at ``numpy.rint(scale * graph.nodes[n][pos])`` in whole pixels;
    its edges are the network's links exactly (``edges=`` of
    :class:`Network`), whatever the distances.

    Parameters
    ----------
    graph : networkx.Graph
        Any graph of NetworkX (directed and multigraphs too: an edge either
        way links both ends, and a repeat counts once), with no self-loops.
    pos : str, optional
        The node attribute of the positions, each a pair ``(x, y)``;
        ``"pos"`` by default, as :func:`networkx.random_geometric_graph`
        and :func:`to_networkx` write it.
    scale : float, optional
        Pixels per unit of the positions, a positive finite number.
    range : float, optional
        The radio range in pixels (the alpha-boundary's radius by default);
        without it, the graph's own ``range`` attribute times ``scale``
        (:func:`to_networkx` writes it), else 18.

    Returns
    -------
    Network

    Raises
    ------
    ValueError
        For a graph without nodes, a node without a position, a position
        that is not a pair of finite numbers or whose pixels lie outside the
        32-bit range, or a self-loop; the message names the node.
    ImportError
        When NetworkX is not installed.

    See Also
    --------
    to_networkx, Network.from_points

    Examples
    --------
    >>> import networkx as nx
    >>> import tarvolen
    >>> graph = nx.random_geometric_graph(300, 0.09, seed=5)
    >>> net = tarvolen.from_networkx(graph, scale=200, range=0.09 * 200)
    >>> net
    <Network 300 nodes, average degree 7.02>
    >>> len(net.edges()) == graph.number_of_edges()
    True
    """
    import numpy

    _networkx()
    nodes = list(graph.nodes)
    if not nodes:
        raise ValueError("from_networkx: the graph has no nodes")
    index = {node: k for k, node in enumerate(nodes)}
    rows = []
    for node in nodes:
        value = graph.nodes[node].get(pos)
        if value is None:
            raise ValueError(f"from_networkx: node {node!r} has no position (no attribute {pos!r})")
        try:
            x, y = value
            rows.append((float(x), float(y)))
        except (TypeError, ValueError) as error:
            raise ValueError(f"from_networkx: the position of node {node!r}, {value!r}, is not a pair of numbers") from error
    positions = _pixels(numpy.array(rows, dtype=numpy.float64), scale, lambda k: f"from_networkx: the position of node {nodes[k]!r}")
    edges = numpy.empty((graph.number_of_edges(), 2), dtype=numpy.int64)
    for k, (u, v) in enumerate(graph.edges()):
        if u == v:
            raise ValueError(f"from_networkx: node {u!r} is linked to itself")
        edges[k] = index[u], index[v]
    if range is None:
        own = graph.graph.get("range")
        range = float(own) * float(scale) if own is not None else 18.0
    return Network(positions, range=range, edges=edges)


def _interval(bounds: Optional[Tuple[float, float]], *, html_text: bool = False) -> Union[list, str, None]:
    """A Wilson interval ``(low, high)``, as the report or the HTML table gives it.

    Parameters
    ----------
    bounds : tuple of float, optional
        The interval, or None for a ratio without a denominator.
    html_text : bool, optional
        Give the table's cell text, ``low&ndash;high`` to three decimals
        (empty without an interval), rather than the report's list of
        Python floats ``[low, high]`` (None without one).

    Returns
    -------
    list, str or None
    """
    if bounds is None:
        return "" if html_text else None
    low, high = float(bounds[0]), float(bounds[1])
    return f"{low:.3f}&ndash;{high:.3f}" if html_text else [low, high]


def _as_dict(score: Score) -> dict:
    """The score as a plain dict, with the keys of ``detect --score --json``.

    The counts (``judged``, ``flagged``, ``alpha_boundary``,
    ``truth_plus_nodes``, ``found``, ``accepted``, ``false_alarms``,
    ``missed``, ``interior``), ``recall``, ``precision`` and ``f1`` with the
    intervals as lists ``[low, high]``, ``alpha_radius``, ``truth_plus`` and
    ``outcomes`` (the judged ids of each, as lists), in the report's order.
    A ratio without a denominator is None. Only Python's own ints, floats,
    strings, lists and None: :func:`json.dumps` takes it as it is, and
    :func:`json.loads` gives it back equal.

    Returns
    -------
    dict

    Examples
    --------
    >>> import json
    >>> import tarvolen
    >>> net, field = tarvolen.generate(nodes=400, width=200, height=200, seed=3)
    >>> report = tarvolen.score(net.judge(), field=field).as_dict()
    >>> report["found"], report["truth_plus"], report["recall_interval"][1]
    (15, 'border band', 1.0)
    >>> json.loads(json.dumps(report)) == report
    True
    """

    report: dict = {"alpha_radius": float(score.alpha_radius), "truth_plus": score.truth_plus}
    for key in ("judged", "flagged", "alpha_boundary", "truth_plus_nodes", "found", "accepted", "false_alarms",
                "missed", "interior"):
        report[key] = int(getattr(score, key))
    report.update(
        recall=score.recall,
        recall_interval=_interval(score.recall_interval),
        precision=score.precision,
        precision_interval=_interval(score.precision_interval),
        f1=score.f1,
    )
    report["outcomes"] = {name: ids.tolist() for name, ids in score.outcomes.items()}
    return report


_as_dict.__name__ = _as_dict.__qualname__ = "as_dict"
Score.as_dict = _as_dict  # type: ignore[attr-defined]


def _repr_png_(self) -> bytes:
    r"""The picture :func:`draw` writes into a PNG file, as its bytes.

    What a notebook shows of a :class:`Network` (every node a white disc)
    or a :class:`Judgement` (its boundary nodes ringed in red), fitted
    around the nodes. It is drawn each time it is asked for, never before.

    Examples
    --------
    >>> import tarvolen
    >>> net, field = tarvolen.generate(nodes=200, width=100, height=100, seed=3)
    >>> net._repr_png_()[:8]
    b'\x89PNG\r\n\x1a\n'
    """
    if isinstance(self, Judgement):
        return _png_bytes(self.network, self)
    return _png_bytes(self)


Network._repr_png_ = _repr_png_  # type: ignore[attr-defined]
Judgement._repr_png_ = _repr_png_  # type: ignore[attr-defined]


def _fixed(value: Optional[float]) -> str:
    """A ratio as the command writes it: three decimals, or none."""
    return "none" if value is None else f"{value:.3f}"


def _score_html(self: Score) -> str:
    """The score as a small HTML table, for a notebook.

    Recall and precision with their counts and Wilson 95 % intervals, F1,
    then the counts of the judged nodes by outcome, with the words and
    three decimals of ``tarvolen-cli detect --score``.

    Examples
    --------
    >>> import tarvolen
    >>> net, field = tarvolen.generate(nodes=400, width=200, height=200, seed=3)
    >>> table = tarvolen.score(net.judge(), field=field)._repr_html_()
    >>> table.startswith("<table"), "<td>0.431</td>" in table
    (True, True)
    """
    ratios = [
        ("recall", self.recall, f"{self.found}/{self.alpha_boundary}", _interval(self.recall_interval, html_text=True)),
        ("precision", self.precision, f"{self.found + self.accepted}/{self.flagged}",
         _interval(self.precision_interval, html_text=True)),
        ("F1", self.f1, "", ""),
    ]
    counts = [
        ("judged", self.judged), ("flagged", self.flagged), ("alpha-boundary", self.alpha_boundary),
        ("truth plus", self.truth_plus_nodes), ("found", self.found), ("accepted", self.accepted),
        ("false alarms", self.false_alarms), ("missed", self.missed), ("interior", self.interior),
    ]
    rows = ["<tr><th></th><th>value</th><th>of</th><th>95% interval</th></tr>"]
    rows += [f"<tr><th>{name}</th><td>{_fixed(value)}</td><td>{of}</td><td>{bounds}</td></tr>"
             for name, value, of, bounds in ratios]
    rows += [f"<tr><th>{name}</th><td colspan=\"3\">{count}</td></tr>" for name, count in counts]
    caption = f"<caption>Score, T+ by {html.escape(self.truth_plus)}</caption>"
    return "<table>" + caption + "".join(rows) + "</table>"


Score._repr_html_ = _score_html  # type: ignore[attr-defined]


class _ProgressBar:
    """progress=True: a tqdm bar on standard error, or a plain line without tqdm."""

    def __init__(self, name: str = "sweep") -> None:
        try:
            from tqdm import tqdm
        except ImportError:
            tqdm = None
        self._name = name
        self._tqdm = tqdm
        self._bar: Any = None
        self._open = False

    def __call__(self, done: int, total: int) -> None:
        if self._tqdm is not None:
            if self._bar is None:
                self._bar = self._tqdm(total=total, desc=self._name, unit="network", file=sys.stderr)
            self._bar.update(done - self._bar.n)
        else:
            sys.stderr.write(f"\r{self._name}: {done}/{total} networks")
            self._open = done != total
            if not self._open:
                sys.stderr.write("\n")
            sys.stderr.flush()
        if done == total:
            self.close()

    def close(self) -> None:
        """Ends the bar or the line, also when the sweep stopped before its end."""
        if self._bar is not None:
            self._bar.close()
            self._bar = None
        if self._open:
            sys.stderr.write("\n")
            sys.stderr.flush()
            self._open = False


def _progress_of(progress: Any, name: str = "sweep") -> Any:
    if progress is True:
        return _ProgressBar(name)
    if progress is None or progress is False:
        return None
    if not callable(progress):
        raise TypeError(f"progress must be callable, True or None, not {progress!r}")
    return progress


def _curve_sweep_of(plan, detector, detectors, threads, progress, curve, frame_type):
    """The rows and the curve's rows of a sweep with a threshold curve."""
    if detector is not None:
        raise ValueError("curve: give the detectors by name in detectors, not detector")
    if detectors is None or isinstance(detectors, str) or not all(isinstance(d, str) for d in detectors):
        raise TypeError("curve: detectors must be a list of built-in detectors' names")
    try:
        curve_from, curve_to, curve_step = (float(value) for value in curve)
    except (TypeError, ValueError) as error:
        raise TypeError(f"curve must be three numbers (from, to, step), not {curve!r}") from error
    rows, points = _curve_sweep(
        **plan,
        detectors=list(detectors),
        threads=threads,
        curve_from=curve_from,
        curve_to=curve_to,
        curve_step=curve_step,
        progress=progress,
    )
    if frame_type is not None:
        return frame_type(rows, columns=_row_columns(rows)), frame_type(points, columns=CURVE_COLUMNS)
    return rows, points


def _row_columns(rows: list) -> list:
    """The columns of the rows: the detector's name, the link model when not the unit disk, then sweep.csv's."""
    links = ["links"] if rows and "links" in rows[0] else []
    return ["detector", *links, *SWEEP_COLUMNS]


CURVE_COLUMNS = [
    "detector", "threshold", "target_degree", "degree", "seed", "side", "nodes", "judged", "flagged",
    "alpha_boundary", "truth_plus", "found", "accepted", "false_alarms", "missed", "interior", "precision", "recall",
]


def sweep(
    *,
    degrees: Union[str, float, Iterable[float]],
    seeds: int = 20,
    nodes: Optional[int] = None,
    holes: Optional[int] = None,
    range: float = 18.0,
    centres: Union[int, str] = "all",
    marks: str = "accumulate",
    links: str = "udg",
    link_seed: int = 0,
    scene: Union[str, "os.PathLike[str]", dict, None] = None,
    mask: Union[str, "os.PathLike[str]", None] = None,
    detector: Optional[Callable[[Network, Any], Any]] = None,
    detectors: Optional[Sequence[Union[str, Callable[[Network, Any], Any]]]] = None,
    threads: int = 0,
    progress: Union[bool, Callable[[int, int], Any], None] = None,
    as_frame: bool = False,
    curve: Optional[Tuple[float, float, float]] = None,
) -> Any:
    """Judges and scores networks over a range of average degrees.

    For every target degree and every seed ``1 .. seeds`` a square field of
    ``nodes`` nodes and ``holes`` holes (or a scene) is generated whose
    measured average degree lies within 2 % of the target. Its nodes
    ``0 .. centres - 1`` are judged, by the Run or by ``detector``, and
    scored against the network's alpha-boundary (T, radius = range) and the
    field's border band (T+), as ``tarvolen-cli sweep`` does. The networks
    run on several threads; the rows come in grid order (degree, then seed)
    whatever their number.

    Parameters
    ----------
    degrees : iterable of float, float or str
        The target degrees, or ``"FROM:TO:STEP"`` (both ends included), or
        such parts and single degrees comma-separated (``"6:30:2,45,80"``),
        at most 10000 of them: a longer grid is refused before it is made.
    seeds : int, optional
        Networks per degree, of the seeds ``1 .. seeds``.
    nodes : int, optional
        Of every network, 10000 by default. A scene file's or a mask's field
        is fixed, so the sweep chooses the node count: ``nodes`` must then be
        left out.
    holes : int, optional
        Of every network in the plain field, 3 by default. A scene places
        its own obstacles: ``holes`` must then be left out (or
        ``scene="circles"`` given, which is the plain field).
    range : float, optional
        The radio range, and the alpha-boundary's radius.
    centres : int or "all", optional
        How many nodes are judged, from id 0 up: every node by default, as
        ``tarvolen-cli sweep`` does (the window's Run and ``judge`` take 121).
    marks : {"accumulate", "per-centre"}, optional
        The Run's marks (see :meth:`Network.judge`).
    links : str, optional
        The link model, as ``tarvolen-cli sweep --links`` takes it (see
        :class:`Network`): ``"udg"`` (a pair is linked when its distance
        ``d < range``, strictly), ``"qudg:ALPHA[:P|linear]"``,
        ``"lognormal:SIGMA[:ETA]"`` or ``"ranges:SPREAD"``. Each network's
        degree is calibrated under the model, and for another model than the
        unit disk every row names it under ``links``.
    link_seed : int, optional
        The seed of the links' draws, 0 to 2**64 - 1, as ``--link-seed``.
    scene : str, os.PathLike or dict, optional
        Place the networks in a scene, as ``sweep --scene`` does: a built-in
        one by name (``"concave"``, ``"corridors"``, ...), which scales with
        the field and keeps ``nodes``; or a scene file's path, or its JSON
        object as a dict, whose field is fixed.
    mask : str or os.PathLike, optional
        A floor plan, as ``sweep --mask``: a PNG image whose black pixels are
        obstacles; alone a uniform scene of the image's size, with a scene
        file of the file's size. Its field is fixed.
    detector : callable, optional
        ``detector(network, ids)`` receives each :class:`Network` and its
        judged ids (an int32 array) and returns the ids it flags, any
        integer sequence or array; they are scored exactly as the Run's
        verdicts. It is called with the GIL held, one network at a time.
        What it raises stops the sweep and is raised here.
    detectors : list of str or callable, optional
        A bench of detectors instead of one: each network is generated once
        and judged by every detector in turn, built-in ones by their names
        (``"cycles"``, ``"degree:0.8"``, see :func:`detectors`) and
        callables as ``detector`` is, all scored on the same truth. A
        network's rows come in the list's order, each naming its detector
        as ``sweep.csv`` does: a built-in one with its parameter
        (``"degree"`` is ``"degree:0.8"``), a callable by its ``__name__``. Each detector must have a
        name of its own: two callables of one ``__name__`` (two lambdas),
        or a name given twice (``"degree"`` and ``"degree:0.8"``), are
        refused.
    threads : int, optional
        How many networks run at once; 0 for as many as the machine has.
    progress : callable or bool, optional
        ``progress(done, total)`` is called after each network, ``done``
        running ``1 .. total`` in order whatever the threads (``total`` the
        sweep's networks; a bench's network counts once). It is called with
        the GIL held, one call at a time; what it raises stops the sweep (no
        network starts after it, and it is called no more) and is raised
        here. ``True`` shows a bar on standard error: tqdm's when tqdm can
        be imported, otherwise a line ``sweep: done/total networks``
        rewritten in place (after a carriage return) and ended with a
        newline.
    as_frame : bool, optional
        Return a pandas DataFrame rather than a list of dicts.
    curve : (from, to, step), optional
        Also sweep the threshold tau of the detectors with a score
        (``degree``, ``two-hop``, ``hop-profile``: a node is flagged when
        its score is below tau) from ``from`` to ``to`` by ``step``, as
        ``tarvolen-cli sweep --curve`` does: ``detectors`` must then be
        built-in names, at least one of them scored, and the result is a
        pair ``(rows, curve_rows)``, ``curve_rows`` one a scored detector,
        network and threshold with the columns of ``curve.csv``
        (``detector, threshold, target_degree, degree, seed, side, nodes,
        judged, flagged, alpha_boundary, truth_plus, found, accepted,
        false_alarms, missed, interior, precision, recall``), each as
        ``detect`` with ``detector="NAME:tau"`` would score that network
        (``degree`` and ``two-hop``). Choices that differ in tau alone give
        one curve, named without it; each hop-profile model gives its own,
        named as the choice is (``"hop-profile"``, ``"hop-profile:PATH"``).

    Returns
    -------
    list of dict or pandas.DataFrame
        One row a network (a bench's: one a network and detector), its
        first column ``detector``, the detector's name (``"cycles"`` for
        the Run); then ``links``, the link model as ``sweep.csv`` writes it,
        for another model than the unit disk; then the columns of
        ``sweep.csv`` (``target_degree, degree, seed, side, nodes, judged,
        flagged, alpha_boundary, truth_plus, found, accepted, false_alarms,
        missed, interior, precision, recall, f1, seconds``). A ratio without
        a denominator is None.

    Raises
    ------
    ValueError
        For a plan the command refuses, such as a degree no such field
        can give or more than 10000 degrees; a link model it does not
        know; ``holes`` with a scene, or ``nodes`` with a fixed field; two
        detectors of one name; a flagged id that was not judged.
    OSError
        For a scene file or a mask that cannot be read.
    KeyboardInterrupt
        At Ctrl-C (SIGINT), within a fraction of a second: no network starts
        after it, the ones running finish (a Python detector's call
        included), and every thread of the sweep has ended when it is
        raised.
    ImportError
        With ``as_frame=True`` when pandas is not installed.

    Examples
    --------
    >>> import tarvolen
    >>> rows = tarvolen.sweep(degrees=[8, 10], seeds=2, nodes=500, holes=1)
    >>> [(row["target_degree"], row["seed"], row["judged"]) for row in rows]
    [(8.0, 1, 500), (8.0, 2, 500), (10.0, 1, 500), (10.0, 2, 500)]
    >>> list(rows[0])[:3]
    ['detector', 'target_degree', 'degree']
    >>> def degree_one_or_two(network, ids):
    ...     return ids[network.degrees[ids] <= 2]
    >>> rows = tarvolen.sweep(degrees=8, seeds=1, nodes=500, detector=degree_one_or_two)
    >>> rows[0]["detector"], rows[0]["flagged"] <= rows[0]["judged"]
    ('degree_one_or_two', True)
    >>> rows = tarvolen.sweep(degrees=8, seeds=1, nodes=500, detectors=["cycles", "degree", degree_one_or_two])
    >>> [row["detector"] for row in rows]
    ['cycles', 'degree:0.8', 'degree_one_or_two']
    >>> rows, points = tarvolen.sweep(degrees=8, seeds=1, nodes=500, detectors=["cycles", "degree"], curve=(0.5, 1.0, 0.25))
    >>> [(p["detector"], p["threshold"]) for p in points]
    [('degree', 0.5), ('degree', 0.75), ('degree', 1.0)]

    Another link model, a scene, and the progress told:

    >>> told = []
    >>> rows = tarvolen.sweep(degrees=8, seeds=2, nodes=300, links="qudg:0.7", link_seed=5,
    ...                       progress=lambda done, total: told.append((done, total)))
    >>> list(rows[0])[:3], told
    (['detector', 'links', 'target_degree'], [(1, 2), (2, 2)])
    >>> [row["nodes"] for row in tarvolen.sweep(degrees=8, seeds=1, nodes=300, scene="concave")]
    [300]
    """
    frame_type = None
    if as_frame:
        try:
            import pandas
        except ImportError as error:
            raise ImportError(
                "as_frame=True needs pandas, which is not installed (Debian: apt install python3-pandas)"
            ) from error
        frame_type = pandas.DataFrame
    plan = dict(degrees=degrees, seeds=seeds, nodes=nodes, holes=holes, range=range, centres=centres, marks=marks,
                links=links, link_seed=link_seed, scene=scene, mask=mask)
    told = _progress_of(progress)
    try:
        if curve is not None:
            return _curve_sweep_of(plan, detector, detectors, threads, told, curve, frame_type)
        rows = _sweep(**plan, detector=detector, detectors=detectors, threads=threads, progress=told)
    finally:
        if isinstance(told, _ProgressBar):
            told.close()
    if frame_type is not None:
        return frame_type(rows, columns=_row_columns(rows))
    return rows


def train(
    *,
    degrees: Union[str, float, Iterable[float]],
    seeds: int = 8,
    first_seed: int = 1000001,
    nodes: Optional[int] = None,
    holes: Optional[int] = None,
    range: float = 18.0,
    links: str = "udg",
    link_seed: int = 0,
    scene: Union[str, "os.PathLike[str]", dict, None] = None,
    mask: Union[str, "os.PathLike[str]", None] = None,
    also: Optional[Sequence[str]] = None,
    ridge: float = 1.0,
    near_label: float = 0.0,
    threads: int = 0,
    trees: int = 0,
    depth: int = 4,
    learning_rate: float = 0.1,
    tree_sample: int = 8,
    spheres: int = 3,
    progress: Union[bool, Callable[[int, int], Any], None] = None,
) -> str:
    """Fits the hop-profile detector's model and returns its file's text.

    For every target degree and every seed ``first_seed .. first_seed +
    seeds - 1`` the network :func:`sweep` would make is generated, and each
    of its nodes gives its hop-profile row (from the links alone) and its
    truth: T, on the alpha-boundary, and T+, T or the field's border band.
    A logistic regression of T (a node in T+ but not in T fitted to
    ``near_label``) on the standardised rows and the rows times
    their density, by Newton's method with a ridge penalty, gives the
    weights. With ``trees``, regression trees grown by Newton boosting of
    the logistic loss then add to its logit. The cut, which moves with the
    density, is the one of the highest mean F1 over the networks. As
    ``tarvolen-cli train`` does: the same arguments give the same text, byte
    for byte, whatever ``threads``; its comment lines tell how it was fitted
    and the command that fits it again, with no time or date.

    Parameters
    ----------
    degrees : iterable of float, float or str
        The target degrees, or ``"FROM:TO:STEP"`` (both ends included), as
        :func:`sweep` takes them. The built-in model's are ``"6:30:2,45,80:130:25"``.
    seeds : int, optional
        Networks per degree.
    first_seed : int, optional
        The first network seed, 0 to 2**64 - 1: far from a sweep's
        ``1 .. 20`` by default, so that no network of a comparison is trained on.
    nodes : int, optional
        Of every network, 10000 by default; for a scene file's or a mask's
        field, which is fixed, of the networks of ``also`` alone.
    holes : int, optional
        Of every network in the plain field, 3 by default; with a scene, of
        the networks of ``also`` in ``"circles"`` alone.
    range : float, optional
        The radio range, and the alpha-boundary's radius.
    links : str, optional
        The link model, as :func:`sweep` takes it.
    link_seed : int, optional
        The seed of the links' draws, 0 to 2**64 - 1.
    scene : str, os.PathLike or dict, optional
        Place the networks in a scene, as :func:`sweep` does.
    mask : str or os.PathLike, optional
        A floor plan, as :func:`sweep` takes it.
    also : sequence of str, optional
        Further conditions to fit on, each ``"LINKS@SCENE"`` (a link model
        in a built-in scene, ``"circles"`` being the plain field with
        ``holes``), as ``tarvolen-cli train --also`` takes them: each gives
        networks of the same degrees and seeds, after those of the plan.
    ridge : float, optional
        The ridge penalty on the standardised weights (not the intercept):
        a positive number.
    near_label : float, optional
        What a node beside the boundary (in T+, not in T) is fitted to, from
        0 to 1: flagging it is no error and missing it no loss, so 0 teaches
        the model to shun the border's band. The built-in model takes 0.15.
    threads : int, optional
        How many threads share the networks and the fit; 0 for as many as
        the machine has.
    trees : int, optional
        Regression trees that boost the regression's logit, 0 to 4096; 0
        keeps the model linear (a version 1 file).
    depth : int, optional
        Levels of splits a tree at most, 1 to 8.
    learning_rate : float, optional
        What each tree's leaves are shrunk by: above 0, at most 1.
    tree_sample : int, optional
        The trees are grown on every ``tree_sample``-th node of each network.
    spheres : int, optional
        How deep each node's search goes: 3 also weighs the third sphere's
        components and links; 2 leaves them out, for a model that judges
        faster and whose file names none of them.
    progress : callable or bool, optional
        ``progress(done, total)`` after each network, as :func:`sweep` calls
        it; ``True`` shows a bar (or a line ``train: done/total networks``)
        on standard error.

    Returns
    -------
    str
        The model file's text, which ``tarvolen-cli detect --detector
        hop-profile:FILE`` reads once written to FILE.

    Raises
    ------
    ValueError
        For a plan the command refuses (as :func:`sweep` refuses it), a
        ridge that is not positive, a near label outside 0 to 1, tree
        settings out of range, seeds past 2**64 - 1, a condition of ``also``
        that does not read, or networks with no node on the alpha-boundary.
    TypeError
        For ``also`` that is a bare string, or holds anything but strings.
    OSError
        For a scene file or a mask that cannot be read.
    KeyboardInterrupt
        At Ctrl-C (SIGINT): no network starts after it, the ones being made
        finish, and nothing is returned; once every network is made, the fit
        stops within its pass over the rows under way.

    Examples
    --------
    >>> import tarvolen
    >>> text = tarvolen.train(degrees=[8, 14], seeds=1, nodes=400, holes=1)
    >>> text.splitlines()[0]
    'tarvolen hop-profile model 1'
    >>> text == tarvolen.train(degrees="8:14:6", seeds=1, nodes=400, holes=1, threads=1)
    True
    >>> with open("hop-profile.model", "w") as file:
    ...     _ = file.write(text)
    """
    told = _progress_of(progress, "train")
    try:
        return _train(degrees=degrees, seeds=seeds, first_seed=first_seed, nodes=nodes, holes=holes, range=range,
                      links=links, link_seed=link_seed, scene=scene, mask=mask, also=also, ridge=ridge,
                      near_label=near_label, threads=threads, trees=trees, depth=depth, learning_rate=learning_rate,
                      tree_sample=tree_sample, spheres=spheres, progress=told)
    finally:
        if isinstance(told, _ProgressBar):
            told.close()

"""Boundary nodes of wireless sensor networks, judged and scored.

Tarvolen opens networks of sensor nodes at pixel positions, links every
pair strictly closer than the radio range, judges which nodes lie on the
network's boundary from their two-hop neighbourhood (the window's Run),
and scores the judgement against the exact geometric truth. It is the
library behind ``tarvolen-cli``, with the command's words and messages.

Networks
    :class:`Network` (from an ``(N, 2)`` integer array), :func:`read_nodes`,
    :func:`generate` (with its :class:`Field`).
Judgement
    :meth:`Network.judge` gives a :class:`Judgement`.
Truth and score
    :func:`alpha_boundary`, :func:`border_band`, :func:`score` gives a
    :class:`Score`, and its :attr:`Score.borders` the :class:`Borders`.
Sweeps
    :func:`sweep`: networks over a range of average degrees, judged by the
    Run, by the baselines of :func:`detectors` or by a Python detector, and
    scored on the same truth.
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

from typing import Any, Callable, Iterable, Optional, Sequence, Tuple, Union

from ._tarvolen import (
    SWEEP_COLUMNS,
    Borders,
    Field,
    Judgement,
    Network,
    Score,
    _curve_sweep,
    _sweep,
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
    "score",
    "sweep",
    "to_networkx",
]

# The compiled objects are shown, and found by doctest, as the package's own.
for _name in __all__:
    _object = globals().get(_name)
    if _object is not None and getattr(_object, "__module__", None) == "tarvolen._tarvolen":
        try:
            _object.__module__ = __name__
        except (AttributeError, TypeError):
            pass


def to_networkx(network: Network) -> Any:
    """The network as a NetworkX graph.

    Every node ``i`` is a graph node with the attributes ``x`` and ``y``
    (its position in pixels); every link is an edge.

    Parameters
    ----------
    network : Network

    Returns
    -------
    networkx.Graph

    Raises
    ------
    ImportError
        When NetworkX is not installed.

    Examples
    --------
    >>> import tarvolen
    >>> net = tarvolen.Network([[0, 0], [10, 0], [30, 0]])
    >>> graph = net.to_networkx()
    >>> graph.number_of_nodes(), list(graph.edges), graph.nodes[2]
    (3, [(0, 1)], {'x': 30, 'y': 0})
    """
    try:
        import networkx
    except ImportError as error:
        raise ImportError(
            "to_networkx needs NetworkX, which is not installed (Debian: apt install python3-networkx)"
        ) from error
    graph = networkx.Graph()
    positions = network.positions.tolist()
    graph.add_nodes_from((i, {"x": x, "y": y}) for i, (x, y) in enumerate(positions))
    graph.add_edges_from(network.edges().tolist())
    return graph


Network.to_networkx = to_networkx  # type: ignore[attr-defined]


def _curve_sweep_of(degrees, seeds, nodes, holes, range, centres, marks, detector, detectors, threads, curve, frame_type):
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
        degrees=degrees,
        seeds=seeds,
        nodes=nodes,
        holes=holes,
        range=range,
        centres=centres,
        marks=marks,
        detectors=list(detectors),
        threads=threads,
        curve_from=curve_from,
        curve_to=curve_to,
        curve_step=curve_step,
    )
    if frame_type is not None:
        return frame_type(rows, columns=[*SWEEP_COLUMNS, "detector"]), frame_type(points, columns=CURVE_COLUMNS)
    return rows, points


CURVE_COLUMNS = [
    "detector", "threshold", "target_degree", "degree", "seed", "side", "nodes", "judged", "flagged",
    "alpha_boundary", "truth_plus", "found", "accepted", "false_alarms", "missed", "interior", "precision", "recall",
]


def sweep(
    *,
    degrees: Union[str, float, Iterable[float]],
    seeds: int = 20,
    nodes: int = 10000,
    holes: int = 3,
    range: float = 18.0,
    centres: Union[int, str] = 121,
    marks: str = "accumulate",
    detector: Optional[Callable[[Network, Any], Any]] = None,
    detectors: Optional[Sequence[Union[str, Callable[[Network, Any], Any]]]] = None,
    threads: int = 0,
    as_frame: bool = False,
    curve: Optional[Tuple[float, float, float]] = None,
) -> Any:
    """Judges and scores networks over a range of average degrees.

    For every target degree and every seed ``1 .. seeds`` a square field of
    ``nodes`` nodes and ``holes`` holes is generated whose measured average
    degree lies within 2 % of the target. Its nodes ``0 .. centres - 1``
    are judged, by the Run or by ``detector``, and scored against the
    network's alpha-boundary (T, radius = range) and the field's border band
    (T+), as ``tarvolen-cli sweep`` does. The networks run on several
    threads; the rows come in grid order (degree, then seed) whatever their
    number.

    Parameters
    ----------
    degrees : iterable of float, float or str
        The target degrees, or ``"FROM:TO:STEP"`` (both ends included), at
        most 10000 of them: a longer grid is refused before it is made.
    seeds : int, optional
        Networks per degree, of the seeds ``1 .. seeds``.
    nodes, holes : int, optional
        Of every network.
    range : float, optional
        The radio range, and the alpha-boundary's radius.
    centres : int or "all", optional
        How many nodes are judged, from id 0 up.
    marks : {"accumulate", "per-centre"}, optional
        The Run's marks (see :meth:`Network.judge`).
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
        network's rows come in the list's order. Each detector must have a
        name of its own: two callables of one ``__name__`` (two lambdas),
        or a name given twice (``"degree"`` and ``"degree:0.8"``), are
        refused.
    threads : int, optional
        How many networks run at once; 0 for as many as the machine has.
    as_frame : bool, optional
        Return a pandas DataFrame rather than a list of dicts.
    curve : (from, to, step), optional
        Also sweep the threshold tau of the detectors with a score
        (``degree``, ``two-hop``) from ``from`` to ``to`` by ``step``, as
        ``tarvolen-cli sweep --curve`` does: ``detectors`` must then be
        built-in names, at least one of them scored, and the result is a
        pair ``(rows, curve_rows)``, ``curve_rows`` one a scored detector,
        network and threshold with the columns of ``curve.csv``
        (``detector, threshold, target_degree, degree, seed, side, nodes,
        judged, flagged, alpha_boundary, truth_plus, found, accepted,
        false_alarms, missed, interior, precision, recall``), each as
        ``detect`` with ``detector="NAME:tau"`` would score that network.

    Returns
    -------
    list of dict or pandas.DataFrame
        One row a network, with the columns of ``sweep.csv``
        (``target_degree, degree, seed, side, nodes, judged, flagged,
        alpha_boundary, truth_plus, found, accepted, false_alarms, missed,
        interior, precision, recall, f1, seconds``) and ``detector``, the
        detector's name (``"cycles"`` for the Run). A ratio without a
        denominator is None.

    Raises
    ------
    ValueError
        For a plan the command refuses, such as a degree no such field
        can give or more than 10000 degrees; two detectors of one name; a
        flagged id that was not judged.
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
    [(8.0, 1, 121), (8.0, 2, 121), (10.0, 1, 121), (10.0, 2, 121)]
    >>> def degree_one_or_two(network, ids):
    ...     return ids[network.degrees[ids] <= 2]
    >>> rows = tarvolen.sweep(degrees=8, seeds=1, nodes=500, detector=degree_one_or_two)
    >>> rows[0]["detector"], rows[0]["flagged"] <= rows[0]["judged"]
    ('degree_one_or_two', True)
    >>> rows = tarvolen.sweep(degrees=8, seeds=1, nodes=500, detectors=["cycles", "degree", degree_one_or_two])
    >>> [row["detector"] for row in rows]
    ['cycles', 'degree', 'degree_one_or_two']
    >>> rows, points = tarvolen.sweep(degrees=8, seeds=1, nodes=500, detectors=["cycles", "degree"], curve=(0.5, 1.0, 0.25))
    >>> [(p["detector"], p["threshold"]) for p in points]
    [('degree', 0.5), ('degree', 0.75), ('degree', 1.0)]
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
    if curve is not None:
        return _curve_sweep_of(degrees, seeds, nodes, holes, range, centres, marks, detector, detectors, threads,
                               curve, frame_type)
    rows = _sweep(
        degrees=degrees,
        seeds=seeds,
        nodes=nodes,
        holes=holes,
        range=range,
        centres=centres,
        marks=marks,
        detector=detector,
        detectors=detectors,
        threads=threads,
    )
    if frame_type is not None:
        return frame_type(rows, columns=[*SWEEP_COLUMNS, "detector"])
    return rows

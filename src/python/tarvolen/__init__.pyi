from os import PathLike
from typing import Any, Callable, Iterable, Literal, Optional, Sequence, SupportsIndex, Union, overload

import numpy as np
import numpy.typing as npt

_Path = Union[str, bytes, PathLike[str], PathLike[bytes]]
_Scene = Union[str, PathLike[str], dict[str, Any]]
_Ids = npt.NDArray[np.int32]
_Mask = npt.NDArray[np.bool_]
_Marks = Literal["accumulate", "per-centre"]
_Centres = Union[SupportsIndex, Literal["all"]]
# Degrees: "FROM:TO:STEP" or one as the command takes them, a number, or any iterable of numbers.
_Degrees = Union[str, float, SupportsIndex, Iterable[float]]

SWEEP_COLUMNS: list[str]
CURVE_COLUMNS: list[str]

class Network:
    def __init__(
        self,
        positions: npt.ArrayLike,
        *,
        range: float | None = None,
        links: str = "udg",
        link_seed: SupportsIndex = 0,
        edges: npt.ArrayLike | _Path | None = None,
        edge_filter: str | None = None,
    ) -> None: ...
    @property
    def positions(self) -> npt.NDArray[np.int32]: ...
    @property
    def degrees(self) -> _Ids: ...
    @property
    def range(self) -> float: ...
    @property
    def average_degree(self) -> float: ...
    @property
    def average_degree_text(self) -> str: ...
    @property
    def name(self) -> str: ...
    def __len__(self) -> int: ...
    def neighbours(self, i: SupportsIndex) -> _Ids: ...
    def edges(self) -> _Ids: ...
    def judge(
        self, *, centres: _Centres = 121, marks: _Marks = "accumulate", explain: bool = False, detector: str = "cycles"
    ) -> Judgement: ...
    def to_networkx(self) -> Any: ...

class Judgement:
    @property
    def ids(self) -> _Ids: ...
    @property
    def boundary(self) -> _Mask: ...
    @property
    def reasons(self) -> list[str]: ...
    @property
    def boundary_ids(self) -> _Ids: ...
    @property
    def cycle_sets(self) -> Optional[list[list[dict[str, Any]]]]: ...
    @property
    def network(self) -> Network: ...
    @property
    def detector(self) -> str: ...
    @property
    def scores(self) -> Optional[npt.NDArray[np.float64]]: ...
    def __len__(self) -> int: ...

class Field:
    def __init__(
        self,
        *,
        width: Optional[SupportsIndex] = None,
        height: Optional[SupportsIndex] = None,
        range: float = 18.0,
        holes: Sequence[tuple[SupportsIndex, SupportsIndex, SupportsIndex]] = ...,
        seed: SupportsIndex = 0,
        scene: Optional[_Scene] = None,
        mask: Optional[Union[str, PathLike[str]]] = None,
    ) -> None: ...
    @property
    def width(self) -> int: ...
    @property
    def height(self) -> int: ...
    @property
    def range(self) -> float: ...
    @property
    def seed(self) -> int: ...
    @property
    def holes(self) -> list[tuple[int, int, int]]: ...
    @property
    def scene(self) -> Optional[dict[str, Any]]: ...
    @property
    def mask(self) -> Optional[str]: ...

class Score:
    @property
    def judged(self) -> int: ...
    @property
    def flagged(self) -> int: ...
    @property
    def alpha_boundary(self) -> int: ...
    @property
    def truth_plus_nodes(self) -> int: ...
    @property
    def found(self) -> int: ...
    @property
    def accepted(self) -> int: ...
    @property
    def false_alarms(self) -> int: ...
    @property
    def missed(self) -> int: ...
    @property
    def interior(self) -> int: ...
    @property
    def recall(self) -> Optional[float]: ...
    @property
    def recall_interval(self) -> Optional[tuple[float, float]]: ...
    @property
    def precision(self) -> Optional[float]: ...
    @property
    def precision_interval(self) -> Optional[tuple[float, float]]: ...
    @property
    def f1(self) -> Optional[float]: ...
    @property
    def alpha_radius(self) -> float: ...
    @property
    def truth_plus(self) -> Literal["border band", "one hop"]: ...
    @property
    def outcomes(self) -> dict[str, _Ids]: ...
    @property
    def network(self) -> Network: ...

def detectors() -> list[dict[str, Any]]: ...
def read_nodes(path: _Path, *, range: float = 18.0) -> Network: ...
def generate(
    *,
    nodes: SupportsIndex = 1500,
    width: SupportsIndex = 400,
    height: SupportsIndex = 400,
    holes: SupportsIndex = 0,
    seed: SupportsIndex = 1,
    range: float = 18.0,
    scene: Optional[_Scene] = None,
    mask: Optional[Union[str, PathLike[str]]] = None,
) -> tuple[Network, Field]: ...
def alpha_boundary(network: Network, *, radius: float = 18.0) -> _Mask: ...
def border_band(field: Field, network: Network) -> _Mask: ...
def score(
    judgement: Judgement,
    *,
    alpha: Optional[_Mask] = None,
    band: Optional[_Mask] = None,
    radius: Optional[float] = None,
    field: Optional[Field] = None,
) -> Score: ...
@overload
def sweep(
    *,
    degrees: _Degrees,
    seeds: SupportsIndex = 20,
    nodes: SupportsIndex = 10000,
    holes: SupportsIndex = 3,
    range: float = 18.0,
    centres: _Centres = 121,
    marks: _Marks = "accumulate",
    detector: Optional[Callable[[Network, _Ids], npt.ArrayLike]] = None,
    detectors: Optional[Sequence[Union[str, Callable[[Network, _Ids], npt.ArrayLike]]]] = None,
    threads: SupportsIndex = 0,
    as_frame: Literal[False] = False,
) -> list[dict[str, Any]]: ...
@overload
def sweep(
    *,
    degrees: _Degrees,
    seeds: SupportsIndex = 20,
    nodes: SupportsIndex = 10000,
    holes: SupportsIndex = 3,
    range: float = 18.0,
    centres: _Centres = 121,
    marks: _Marks = "accumulate",
    detector: Optional[Callable[[Network, _Ids], npt.ArrayLike]] = None,
    detectors: Optional[Sequence[Union[str, Callable[[Network, _Ids], npt.ArrayLike]]]] = None,
    threads: SupportsIndex = 0,
    as_frame: Literal[True],
) -> Any: ...
@overload
def sweep(
    *,
    degrees: _Degrees,
    seeds: SupportsIndex = 20,
    nodes: SupportsIndex = 10000,
    holes: SupportsIndex = 3,
    range: float = 18.0,
    centres: _Centres = 121,
    marks: _Marks = "accumulate",
    detectors: Sequence[str],
    threads: SupportsIndex = 0,
    as_frame: bool = False,
    curve: tuple[float, float, float],
) -> tuple[Any, Any]: ...
def draw(
    network: Network,
    path: _Path,
    *,
    judgement: Optional[Judgement] = None,
    score: Optional[Score] = None,
    fit: bool = True,
    draw_links: bool = False,
) -> None: ...
def to_networkx(network: Network) -> Any: ...

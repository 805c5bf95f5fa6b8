from os import PathLike
from typing import Any, Callable, Iterable, Iterator, Literal, Optional, Sequence, SupportsIndex, Union, overload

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
    def to_networkx(self, judgement: Optional[Judgement] = None, score: Optional[Score] = None) -> Any: ...
    def _repr_png_(self) -> bytes: ...
    @staticmethod
    def from_points(
        xy: npt.ArrayLike,
        scale: float = 1.0,
        *,
        range: float = 18.0,
        links: str = "udg",
        link_seed: SupportsIndex = 0,
        edges: npt.ArrayLike | None = None,
    ) -> Network: ...

class Judgement:
    @staticmethod
    def from_flags(network: Network, ids: npt.ArrayLike, flagged: npt.ArrayLike, *, detector: str = "flags") -> Judgement: ...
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
    def _repr_png_(self) -> bytes: ...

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
    def as_dict(self) -> dict[str, Any]: ...
    def _repr_html_(self) -> str: ...
    @property
    def borders(self) -> Optional[Borders]: ...
    @property
    def false_boundaries(self) -> Optional[dict[str, int]]: ...

class Borders:
    def __len__(self) -> int: ...
    def __getitem__(self, index: SupportsIndex) -> dict[str, Any]: ...
    def __iter__(self) -> Iterator[dict[str, Any]]: ...
    def as_frame(self) -> Any: ...
    @property
    def references(self) -> npt.NDArray[np.int32]: ...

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
    nodes: Optional[SupportsIndex] = None,
    holes: Optional[SupportsIndex] = None,
    range: float = 18.0,
    centres: _Centres = "all",
    marks: _Marks = "accumulate",
    links: str = "udg",
    link_seed: SupportsIndex = 0,
    scene: Optional[_Scene] = None,
    mask: Optional[Union[str, PathLike[str]]] = None,
    detector: Optional[Callable[[Network, _Ids], npt.ArrayLike]] = None,
    detectors: Optional[Sequence[Union[str, Callable[[Network, _Ids], npt.ArrayLike]]]] = None,
    threads: SupportsIndex = 0,
    progress: Union[bool, Callable[[int, int], Any], None] = None,
    as_frame: Literal[False] = False,
) -> list[dict[str, Any]]: ...
@overload
def sweep(
    *,
    degrees: _Degrees,
    seeds: SupportsIndex = 20,
    nodes: Optional[SupportsIndex] = None,
    holes: Optional[SupportsIndex] = None,
    range: float = 18.0,
    centres: _Centres = "all",
    marks: _Marks = "accumulate",
    links: str = "udg",
    link_seed: SupportsIndex = 0,
    scene: Optional[_Scene] = None,
    mask: Optional[Union[str, PathLike[str]]] = None,
    detector: Optional[Callable[[Network, _Ids], npt.ArrayLike]] = None,
    detectors: Optional[Sequence[Union[str, Callable[[Network, _Ids], npt.ArrayLike]]]] = None,
    threads: SupportsIndex = 0,
    progress: Union[bool, Callable[[int, int], Any], None] = None,
    as_frame: Literal[True],
) -> Any: ...
@overload
def sweep(
    *,
    degrees: _Degrees,
    seeds: SupportsIndex = 20,
    nodes: Optional[SupportsIndex] = None,
    holes: Optional[SupportsIndex] = None,
    range: float = 18.0,
    centres: _Centres = "all",
    marks: _Marks = "accumulate",
    links: str = "udg",
    link_seed: SupportsIndex = 0,
    scene: Optional[_Scene] = None,
    mask: Optional[Union[str, PathLike[str]]] = None,
    detectors: Sequence[str],
    threads: SupportsIndex = 0,
    progress: Union[bool, Callable[[int, int], Any], None] = None,
    as_frame: bool = False,
    curve: tuple[float, float, float],
) -> tuple[Any, Any]: ...
def train(
    *,
    degrees: _Degrees,
    seeds: SupportsIndex = 8,
    first_seed: SupportsIndex = 1000001,
    nodes: Optional[SupportsIndex] = None,
    holes: Optional[SupportsIndex] = None,
    range: float = 18.0,
    links: str = "udg",
    link_seed: SupportsIndex = 0,
    scene: Optional[_Scene] = None,
    mask: Optional[Union[str, PathLike[str]]] = None,
    also: Optional[Sequence[str]] = None,
    ridge: float = 1.0,
    near_label: float = 0.0,
    threads: SupportsIndex = 0,
    trees: SupportsIndex = 0,
    depth: SupportsIndex = 4,
    learning_rate: float = 0.1,
    tree_sample: SupportsIndex = 8,
    spheres: SupportsIndex = 3,
    progress: Union[bool, Callable[[int, int], Any], None] = None,
) -> str: ...
def draw(
    network: Network,
    path: _Path,
    *,
    judgement: Optional[Judgement] = None,
    score: Optional[Score] = None,
    fit: bool = True,
    draw_links: bool = False,
    borders: bool = False,
) -> None: ...
def to_networkx(network: Network, judgement: Optional[Judgement] = None, score: Optional[Score] = None) -> Any: ...
def from_networkx(graph: Any, pos: str = "pos", scale: float = 1.0, range: Optional[float] = None) -> Network: ...

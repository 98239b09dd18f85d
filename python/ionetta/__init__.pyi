# SPDX-License-Identifier: GPL-3.0-or-later
# The names of ionetta and their types, for editors and type checkers.
from os import PathLike
from typing import Any, Literal, NamedTuple, overload

import numpy as np
import numpy.typing as npt

__version__: str

class Error(ValueError):
    index: int | tuple[int, ...] | None

class NumberTextError(Error):
    field: str | None

class CompositionError(Error):
    start: int | None
    length: int | None

class ArithmeticFault(Error, ArithmeticError):
    kind: Literal["invalid", "division-by-zero", "overflow"]

class FileError(Error, OSError): ...

_Errors = Literal["raise", "nan"]
_Real = float | int
_Array = npt.NDArray[np.float64]

@overload
def gamma(
    ionic_strength: _Real,
    z: _Real = ...,
    A: _Real = ...,
    B: _Real = ...,
    radius: _Real = ...,
    *,
    errors: _Errors = ...,
) -> float: ...
@overload
def gamma(
    ionic_strength: npt.ArrayLike,
    z: npt.ArrayLike = ...,
    A: npt.ArrayLike = ...,
    B: npt.ArrayLike = ...,
    radius: npt.ArrayLike = ...,
    *,
    errors: _Errors = ...,
) -> _Array | float: ...
@overload
def round4(x: _Real, *, errors: _Errors = ...) -> float: ...
@overload
def round4(x: npt.ArrayLike, *, errors: _Errors = ...) -> _Array | float: ...
@overload
def round8(x: _Real, *, errors: _Errors = ...) -> float: ...
@overload
def round8(x: npt.ArrayLike, *, errors: _Errors = ...) -> _Array | float: ...

_Field = str | float | int | None

class Sweep:
    def __len__(self) -> int: ...
    @property
    def texts(self) -> dict[str, str]: ...
    @property
    def ionic_strength(self) -> _Array: ...
    @property
    def gamma(self) -> _Array: ...
    def save(self, path: str | bytes | PathLike[str] | PathLike[bytes]) -> None: ...
    # A pandas.DataFrame; pandas is optional.
    def to_pandas(self) -> Any: ...

def sweep(
    imin: _Field = ...,
    imax: _Field = ...,
    interval: _Field = ...,
    z: _Field = ...,
    A: _Field = ...,
    B: _Field = ...,
    radius: _Field = ...,
    *,
    decimal_separator: str = ...,
) -> Sweep: ...

class Ion:
    name: str
    formula: str
    z: int
    size: float
    size_text: str
    kielland: str
    sources: str
    label: str

def ions() -> list[Ion]: ...

class Water(NamedTuple):
    A: float
    B: float

def water(temperature: float | int | str) -> Water: ...

_Model = Literal["edh", "limiting", "davies", "truesdell-jones", "pitzer"]
_Temperature = str | float | int | None
_Scale = Literal["molar", "molal"]

class SolutionIon(NamedTuple):
    formula: str
    z: int
    concentration: float
    size: float | None
    b: float | None
    gamma: float
    log10_gamma: float

class Solution:
    @property
    def model(self) -> str: ...
    @property
    def unit(self) -> str: ...
    @property
    def ionic_strength(self) -> float: ...
    @property
    def osmotic_coefficient(self) -> float | None: ...
    @property
    def water_activity(self) -> float | None: ...
    @property
    def density(self) -> float | None: ...
    @property
    def ions(self) -> list[SolutionIon]: ...
    @property
    def salts(self) -> dict[str, float]: ...
    @property
    def heading(self) -> str: ...
    @property
    def notes(self) -> list[str]: ...
    def text(self) -> str: ...
    # A pandas.DataFrame; pandas is optional.
    def to_pandas(self) -> Any: ...

def solution(
    composition: str,
    model: _Model = ...,
    temperature: _Temperature = ...,
    A: _Field = ...,
    B: _Field = ...,
    concentration: _Scale | None = ...,
    *,
    decimal_separator: str = ...,
) -> Solution: ...

class Curve:
    def __len__(self) -> int: ...
    @property
    def top(self) -> float: ...
    @property
    def factors(self) -> list[float]: ...
    @property
    def rows(self) -> list[Solution]: ...
    def text(self) -> str: ...

def curve(
    composition: str,
    to: str | float | int,
    steps: int = ...,
    model: _Model = ...,
    temperature: _Temperature = ...,
    A: _Field = ...,
    B: _Field = ...,
    concentration: _Scale | None = ...,
    *,
    decimal_separator: str = ...,
) -> Curve: ...

class MineralSaturation(NamedTuple):
    mineral: str
    formula: str
    si: float
    log10_iap: float
    log10_k: float

class _MineralResult:
    temperature: float
    notes: list[str]

class Saturation(_MineralResult):
    ionic_strength: float
    osmotic_coefficient: float
    water_activity: float
    @property
    def minerals(self) -> list[MineralSaturation]: ...
    def text(self) -> str: ...
    def to_pandas(self) -> Any: ...

def saturation(
    composition: str,
    temperature: _Temperature = ...,
    concentration: _Scale | None = ...,
    *,
    decimal_separator: str = ...,
) -> Saturation: ...

class Solubility(_MineralResult):
    mineral: str
    formula: str
    saturates: bool
    dissolved: float
    molality: float
    @property
    def saturated(self) -> dict[str, float]: ...
    def text(self) -> str: ...

def solubility(
    mineral: str,
    composition: str = ...,
    temperature: _Temperature = ...,
    concentration: _Scale | None = ...,
    *,
    decimal_separator: str = ...,
) -> Solubility: ...

class ScalingLimit(NamedTuple):
    mineral: str
    formula: str
    saturates: bool
    factor: float
    ionic_strength: float
    water_activity: float
    si: float

class Evaporation(_MineralResult):
    @property
    def limits(self) -> list[ScalingLimit]: ...
    def text(self) -> str: ...
    def to_pandas(self) -> Any: ...

def evaporation(
    composition: str,
    temperature: _Temperature = ...,
    concentration: _Scale | None = ...,
    *,
    decimal_separator: str = ...,
) -> Evaporation: ...

class DensitySalt(NamedTuple):
    formula: str
    molality: float
    molarity: float

class Density:
    density: float
    solute_mass_fraction: float
    water_per_litre: float
    notes: list[str]
    @property
    def salts(self) -> list[DensitySalt]: ...

def density(
    composition: str,
    temperature: float | int = ...,
    concentration: _Scale = ...,
    *,
    decimal_separator: str = ...,
) -> Density: ...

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

class CompositionError(Error): ...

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

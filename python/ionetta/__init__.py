# SPDX-License-Identifier: GPL-3.0-or-later
"""Activity coefficients of ions, with the digits of the ionetta calculator.

ionetta computes the activity coefficient γ of a single ion in water by the
extended Debye–Hückel equation,

    log10 γ = −A·z²·√I / (1 + B·å·√I),

with 80-bit extended intermediates and fixed rounding rules, so that the same
inputs give the same digits on every processor: the window's, ionetta-cli's
and the web page's digits. This module is another front end over the same core;
every number, text and message comes from it.

    >>> import ionetta
    >>> ionetta.round4(ionetta.gamma(0.1))
    0.7696
    >>> ionetta.round4(ionetta.gamma([0.01, 0.1], z=2))
    array([0.6607, 0.3508])

Functions:
    gamma(ionic_strength, z, A, B, radius)  γ, unrounded; numpy arrays broadcast
    round4(x), round8(x)                     the program's roundings
    sweep(imin, imax, interval, ...)         Compute Multi-Values → Sweep
    ions()                                   Kielland's table of ion sizes
    water(temperature)                       A and B of water at 0 to 100 °C

Exceptions: Error (a ValueError) and its kinds NumberTextError, CompositionError,
ArithmeticFault (also an ArithmeticError) and FileError (also an OSError). A long
computation stops at Ctrl+C with KeyboardInterrupt.
"""

import collections as _collections
import numbers as _numbers
import os as _os

import numpy as _np

from ionetta._errors import (
    ArithmeticFault,
    CompositionError,
    Error,
    FileError,
    NumberTextError,
)
from ionetta import _ionetta

__version__ = _ionetta.version

__all__ = [
    "ArithmeticFault",
    "CompositionError",
    "Error",
    "FileError",
    "Ion",
    "NumberTextError",
    "Sweep",
    "Water",
    "gamma",
    "ions",
    "round4",
    "round8",
    "sweep",
    "water",
]

# The types a scalar call passes on as they are; every other goes through numpy.
_PLAIN_NUMBERS = (float, int)


def _errors_mean_nan(errors):
    if errors != "raise" and errors != "nan":
        raise ValueError(f"errors must be 'raise' or 'nan', not {errors!r}")
    return errors == "nan"


def _as_numbers(value, name):
    """A number or an array of numbers as float64, refusing texts and the like."""
    array = _np.asarray(value)
    if array.dtype.kind not in "iuf":
        raise TypeError(f"{name} takes numbers, not {array.dtype} values")
    return array.astype(_np.float64, copy=False)


def _is_scalar(value):
    return isinstance(value, _numbers.Real) and not isinstance(value, bool)


def _columns(arrays):
    """The arguments broadcast together, each flat: one value, or one a point."""
    shape = _np.broadcast_shapes(*(a.shape for a in arrays))
    columns = []
    for array in arrays:
        if array.size == 1:
            columns.append(array.reshape(1))
        else:
            columns.append(_np.ascontiguousarray(_np.broadcast_to(array, shape)).reshape(-1))
    return shape, columns


def gamma(ionic_strength, z=1, A=0.5092, B=0.3286, radius=4.0, *, errors="raise"):
    """γ of an ion by the extended Debye–Hückel equation, as Calculate computes it.

    ionic_strength is in mol/L, z the charge number, A and B the Debye–Hückel
    parameters of the solvent (the defaults: water at 25 °C) and radius the ion
    size as 10⁸ × å. The result is not rounded: it is the double from which
    Calculate's four decimals are rounded (round4).

    Any argument may be an array (or a list); they broadcast, and the result is
    then an ndarray of float64, computed on all processors. A point that has no
    result (a negative ionic strength, a zero denominator) raises ArithmeticFault;
    for an array the message and ``index`` name the first such point, unless
    ``errors="nan"`` is given, which puts NaN there instead.

    >>> round4(gamma(0.1))
    0.7696
    >>> round4(gamma(0.05, z=2))
    0.4446
    >>> gamma(-1)
    Traceback (most recent call last):
    ...
    ionetta.ArithmeticFault: Invalid floating-point operation.
    >>> gamma([0.1, -1, 0.2], errors="nan").round(4)
    array([0.7696,    nan, 0.7188])
    """
    nan_on_failure = _errors_mean_nan(errors)
    if (
        type(ionic_strength) in _PLAIN_NUMBERS
        and type(z) in _PLAIN_NUMBERS
        and type(A) in _PLAIN_NUMBERS
        and type(B) in _PLAIN_NUMBERS
        and type(radius) in _PLAIN_NUMBERS
    ):
        return _ionetta.gamma(ionic_strength, z, A, B, radius)
    arguments = (ionic_strength, z, A, B, radius)
    names = ("ionic_strength", "z", "A", "B", "radius")
    arrays = [_as_numbers(value, name) for value, name in zip(arguments, names)]
    shape, columns = _columns(arrays)
    if shape == ():
        return float(_ionetta.gamma(*(float(column[0]) for column in columns)))
    result = _ionetta.gamma_array(*columns, list(shape), nan_on_failure)
    return result.reshape(shape)


def _rounded(x, decimals, errors):
    nan_on_failure = _errors_mean_nan(errors)
    if type(x) in _PLAIN_NUMBERS:
        return _ionetta.rounded(x, decimals)
    array = _as_numbers(x, "x")
    if array.shape == ():
        return _ionetta.rounded(float(array), decimals)
    flat = _np.ascontiguousarray(array).reshape(-1)
    result = _ionetta.rounded_array(flat, decimals, list(array.shape), nan_on_failure)
    return result.reshape(array.shape)


def round4(x, *, errors="raise"):
    """x rounded to four decimals as γ is rounded: ties to even on the extended product.

    Arrays too. A value beyond the range of the rounding, a NaN or an infinity
    raises ArithmeticFault (or gives NaN with ``errors="nan"``).

    >>> round4(0.769582)
    0.7696
    >>> round4([0.12344, 0.12346])
    array([0.1234, 0.1235])
    """
    return _rounded(x, 4, errors)


def round8(x, *, errors="raise"):
    """x rounded to eight decimals as a sweep rounds the ionic strength.

    >>> round8(0.1234567891)
    0.12345679
    """
    return _rounded(x, 8, errors)


class Sweep:
    """The rows of Compute Multi-Values, made by ionetta.sweep.

    ``len(s)`` is the number of rows; ``s.ionic_strength`` and ``s.gamma`` are
    read-only float64 arrays holding the table's rounded values (eight and four
    decimals); ``s.texts`` the field texts it was made from. ``s.save(path)``
    writes the results file File › Save writes; ``s.to_pandas()`` gives the
    table as a DataFrame.

    >>> s = sweep(imax="0.1", interval="0.02")
    >>> len(s)
    6
    >>> s.gamma
    array([1.    , 0.8695, 0.8305, 0.8047, 0.7853, 0.7696])
    """

    def __init__(self, core):
        self._core = core

    def __len__(self):
        return len(self._core)

    def __repr__(self):
        texts = self._core.texts
        fields = ", ".join(f"{name}={texts[name]!r}" for name in _SWEEP_FIELDS)
        return f"<ionetta.Sweep of {len(self)} rows: {fields}>"

    @property
    def texts(self):
        """The field texts of the sweep, by keyword, as its results file echoes them."""
        return dict(self._core.texts)

    @property
    def ionic_strength(self):
        """The ionic strength of each row in mol/L, rounded to eight decimals."""
        return self._core.ionic_strength

    @property
    def gamma(self):
        """γ of each row, rounded to four decimals."""
        return self._core.gamma

    def save(self, path):
        """Writes the results file: byte for byte what ``ionetta-cli sweep`` writes.

        Five lines with the field texts, two empty lines, then the header and one
        TAB-separated line per row, each ending in CR LF. An existing file is
        replaced only once the whole file is written; a failure raises FileError.

        >>> import os, tempfile
        >>> path = os.path.join(tempfile.mkdtemp(), "table.txt")
        >>> sweep(imax="0.1", interval="0.05").save(path)
        >>> open(path, "rb").read().splitlines()[-2:]
        [b'0.05\\t0.8166', b'0.1\\t0.7696']
        """
        self._core.save(_os.fsencode(path))

    def to_pandas(self):
        """The table as a pandas DataFrame, its columns named as the table's header."""
        import pandas

        return pandas.DataFrame(
            {
                _ionetta.ionic_strength_header: self.ionic_strength,
                _ionetta.activity_coeff_header: self.gamma,
            }
        )


_SWEEP_FIELDS = ("imin", "imax", "interval", "z", "A", "B", "radius")


def sweep(
    imin=None,
    imax=None,
    interval=None,
    z=None,
    A=None,
    B=None,
    radius=None,
    *,
    decimal_separator=".",
):
    """Compute Multi-Values: one row per ionic strength from imin to imax by interval.

    Each parameter is a field's text, read by the program's rules for number
    texts with ``decimal_separator``, or a number, written as the program writes
    numbers (1.0 becomes "1"). A parameter not given keeps the field's start-up
    text: imin "0.000", imax "1", interval "0.001", z "1", A "0.5092",
    B "0.3286", radius "4.0" (with the separator given). A text that is no number
    raises NumberTextError naming its keyword; a point that has no result raises
    ArithmeticFault, as the window's error box reports it.

    >>> len(sweep())
    1001
    >>> sweep("0,000", "1", "0,5", A="0,5092", decimal_separator=",").gamma
    array([1.    , 0.6507, 0.6025])
    >>> sweep(imax="1x")
    Traceback (most recent call last):
    ...
    ionetta.NumberTextError: '1x' is not a valid number.
    """
    fields = {
        "imin": imin,
        "imax": imax,
        "interval": interval,
        "z": z,
        "A": A,
        "B": B,
        "radius": radius,
    }
    return Sweep(_ionetta.Sweep(fields, decimal_separator))


Ion = _ionetta.Ion
Ion.__module__ = "ionetta"
Ion.__doc__ = """An ion of Kielland's table.

name and formula as the table writes them, z its charge number, size its
ion size 10⁸ × å in Å (one decimal) and size_text that size as the field takes
it, kielland the size as Kielland printed it ("4-4.5" is used as 4.0), label
the name and formula as the Ion menu shows them, sources the reproductions that
agree.
"""
Ion.__repr__ = lambda ion: f"<ionetta.Ion {ion.name} ({ion.formula}), z={ion.z}, size={ion.size_text}>"


def ions():
    """Kielland's (1937) table of ion sizes, in the order of the program's table.

    >>> calcium = next(ion for ion in ions() if ion.name == "calcium")
    >>> calcium.z, calcium.size
    (2, 6.0)
    >>> round4(gamma(0.1, z=calcium.z, radius=calcium.size))
    0.4011
    """
    return _ionetta.ions()


Water = _collections.namedtuple("Water", ["A", "B"])
Water.__doc__ = """A and B of water on the molar scale, unrounded."""


def water(temperature):
    """A and B of water at a temperature from 0 to 100 °C, unrounded.

    The constants of Manov, Bates, Hamer and Acree (1943). The window's water
    menu puts round4(A) and round4(B) into the fields. A temperature may also be
    a text, read as the Temperature dialog reads it; outside 0 to 100 °C it is
    refused with Error.

    >>> w = water(37)
    >>> round4(w.A), round4(w.B)
    (0.521, 0.3312)
    >>> round4(gamma(0.1, z=2, A=round4(w.A), B=round4(w.B), radius=6.0))
    0.3938
    """
    if isinstance(temperature, str):
        return Water(*_ionetta.water_text(temperature, "."))
    if not _is_scalar(temperature):
        raise TypeError(f"temperature is a number or a text, not {type(temperature).__name__}")
    return Water(*_ionetta.water(float(temperature)))

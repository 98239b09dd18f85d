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
    solution(composition, model, ...)        every ion's γ, each salt's mean γ → Solution
    saturation(composition, temperature)     each mineral's saturation index → Saturation
    solubility(mineral, composition, ...)    how much of a mineral dissolves → Solubility
    evaporation(composition, temperature)    how far a water concentrates → Evaporation
    density(composition, temperature, ...)   a solution's density, both scales → Density
    curve(composition, to, steps, ...)       the solution against concentration → Curve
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
    "Density",
    "DensitySalt",
    "Error",
    "Curve",
    "Evaporation",
    "FileError",
    "Ion",
    "NumberTextError",
    "Saturation",
    "MineralSaturation",
    "ScalingLimit",
    "Solubility",
    "Solution",
    "SolutionIon",
    "Sweep",
    "Water",
    "curve",
    "density",
    "evaporation",
    "gamma",
    "ions",
    "round4",
    "round8",
    "saturation",
    "solubility",
    "solution",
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


SolutionIon = _collections.namedtuple(
    "SolutionIon", ["formula", "z", "concentration", "size", "b", "gamma", "log10_gamma"]
)
SolutionIon.__doc__ = """An ion of a solution, unrounded.

formula as the ion table writes it, z its charge number, concentration in the
equation's unit (Solution.unit), size the ion size and b the coefficient its
equation took (None where it takes none), gamma its activity coefficient and
log10_gamma the decimal logarithm of it.
"""


class Solution:
    """A composition's solution, made by ionetta.solution.

    ``ionic_strength`` is in the equation's unit (``unit``: mol/L, or mol/kg of
    water for Pitzer's equations); ``osmotic_coefficient`` and ``water_activity``
    are Pitzer's alone (None for the others). ``ions`` holds a SolutionIon for
    each ion, ``salts`` each salt's mean activity coefficient by its formula,
    ``notes`` the notes the text gives after its heading. Every number is
    unrounded; ``text()`` writes them rounded, byte for byte as
    ``ionetta-cli solution`` prints them, and ``to_pandas()`` gives the ions as
    a DataFrame under the Solution window's column titles.

    >>> s = solution("0.01 CaCl2 + 0.005 Na2SO4")
    >>> round8(s.ionic_strength)
    0.045
    >>> [(ion.formula, round4(ion.gamma)) for ion in s.ions]
    [('Ca+2', 0.4958), ('Cl-', 0.8141), ('Na+', 0.8233), ('SO4-2', 0.4593)]
    >>> {salt: round4(mean) for salt, mean in s.salts.items()}
    {'CaCl2': 0.6901, 'Na2SO4': 0.6777}
    """

    def __init__(self, core):
        self._core = core

    def __repr__(self):
        return (f"<ionetta.Solution by {self.model}: I = {self.ionic_strength!r} {self.unit}, "
                f"{len(self.ions)} ions>")

    @property
    def model(self):
        """The equation, as the model keyword names it ("edh", "pitzer", ...)."""
        return self._core.model

    @property
    def unit(self):
        """The unit of the concentrations and of the ionic strength: "mol/L" or "mol/kg"."""
        return self._core.unit

    @property
    def ionic_strength(self):
        """½ Σ c z², in ``unit``, unrounded."""
        return self._core.ionic_strength

    @property
    def osmotic_coefficient(self):
        """φ by Pitzer's equations, unrounded; None for the other equations."""
        return self._core.osmotic_coefficient

    @property
    def water_activity(self):
        """a_w by Pitzer's equations, unrounded; None for the other equations."""
        return self._core.water_activity

    @property
    def density(self):
        """The solution's density in kg/L where it was formed (a concentration scale
        named, its salts in Laliberté's table), else None; unrounded."""
        return self._core.density

    @property
    def ions(self):
        """Each ion of the composition once, as a SolutionIon, in the text's order."""
        return [SolutionIon(*record) for record in self._core.ions]

    @property
    def salts(self):
        """Each salt's mean activity coefficient γ±, by its formula as typed."""
        return dict(self._core.salts)

    @property
    def heading(self):
        """The first line of the text without its "# ": the equation and its data."""
        return self._core.heading

    @property
    def notes(self):
        """The notes of the text, each without its "# ": a range, unbalanced charges."""
        return list(self._core.notes)

    def text(self):
        """The solution as tab-separated lines: what ``ionetta-cli solution`` prints."""
        return self._core.text()

    def to_pandas(self):
        """The ions as a pandas DataFrame, unrounded, under the Solution window's titles.

        A size or b the equation does not take is NaN.
        """
        import pandas

        columns = self._core.ion_columns
        rows = [[_np.nan if value is None else value for value in ion] for ion in self._core.ions]
        return pandas.DataFrame(rows, columns=columns)


def solution(
    composition,
    model="edh",
    temperature=None,
    A=None,
    B=None,
    concentration=None,
    *,
    decimal_separator=".",
):
    """The ionic strength of a composition, each ion's γ and each salt's mean γ.

    composition is a text of terms "concentration formula", such as
    "0.01 CaCl2 + 0.005 Na2SO4", in mol/L (mol/kg of water for Pitzer's
    equations). model is one of "edh" (the extended Debye–Hückel equation with
    Kielland's sizes), "limiting", "davies", "truesdell-jones" and "pitzer".
    As ionetta-cli takes its options: A and B (texts or numbers) win over water's
    at temperature, which win over the start-up texts 0.5092 and 0.3286; with
    "pitzer", temperature (0 to 100 °C, 25 without it) is that of the equations,
    and A and B are refused.

    concentration names the scale the composition is typed on: "molar" (mol/L
    of solution) or "molal" (mol/kg of water). Given, the solution's density is
    formed where Laliberté's table has its salts (``density``), and a scale
    that is not the equation's is converted through it; without it the
    composition is on the equation's own scale and no density is formed.

    A composition that cannot be read raises CompositionError, whose ``start``
    and ``length`` give the term it names in the composition's characters.

    >>> s = solution("0.5 NaCl", model="pitzer")
    >>> round4(s.osmotic_coefficient), round4(s.water_activity)
    (0.922, 0.9835)
    >>> s.text().splitlines()[1:5]
    ['# composition: 0.5 NaCl', 'ionic strength\\t0.50000000', 'osmotic coefficient\\t0.9220', 'water activity\\t0.9835']
    >>> composition = "0.1 NaCl + 0.2 Xy"
    >>> try:
    ...     solution(composition)
    ... except CompositionError as error:
    ...     print(repr(composition[error.start:error.start + error.length]))
    ...     print(str(error)[:47])
    '0.2 Xy'
    the term '0.2 Xy': 'Xy' is no ion of Kielland's
    """
    return Solution(_ionetta.solution(composition, model, temperature, A, B, concentration,
                                      decimal_separator))


def _temperature(value):
    if value is not None and not isinstance(value, str) and not _is_scalar(value):
        raise TypeError(f"temperature is a number or a text, not {type(value).__name__}")
    return value


MineralSaturation = _collections.namedtuple(
    "MineralSaturation", ["mineral", "formula", "si", "log10_iap", "log10_k"]
)
MineralSaturation.__doc__ = """A mineral's saturation index SI = log10 IAP − log10 K, unrounded."""


class _MineralResult:
    """What the results of the mineral calculations share: the temperature and the notes."""

    def __init__(self, core):
        self._core = core

    temperature = property(lambda self: self._core.temperature, doc="°C")
    notes = property(lambda self: list(self._core.notes), doc="the text's notes, without '# '")


class Saturation(_MineralResult):
    """The saturation index of every mineral whose ions are all in a water.

    ``minerals`` holds a MineralSaturation for each, highest SI first;
    ``ionic_strength`` (mol/kg), ``osmotic_coefficient`` and ``water_activity``
    are the water's by Pitzer's equations at ``temperature`` (°C); ``notes`` the
    text's notes. Numbers unrounded; ``text()`` is what ``ionetta-cli
    saturation`` prints.

    >>> s = saturation("0.02 CaCl2 + 0.02 Na2SO4")
    >>> [(m.mineral, round4(m.si)) for m in s.minerals][:2]
    [('Gypsum', 0.051), ('Anhydrite', -0.2967)]
    """

    ionic_strength = property(lambda self: self._core.ionic_strength, doc="mol/kg of water")
    osmotic_coefficient = property(lambda self: self._core.osmotic_coefficient, doc="φ")
    water_activity = property(lambda self: self._core.water_activity, doc="a_w")

    @property
    def minerals(self):
        """A MineralSaturation for each mineral, highest SI first."""
        return [MineralSaturation(*record) for record in self._core.minerals]

    def text(self):
        """What ``ionetta-cli saturation`` prints for the same water."""
        return self._core.text()

    def to_pandas(self):
        """The minerals as a pandas DataFrame, unrounded."""
        import pandas

        return pandas.DataFrame(self._core.minerals, columns=MineralSaturation._fields)


def saturation(composition, temperature=None, concentration=None, *, decimal_separator="."):
    """Each mineral's saturation index in a water, by Pitzer's equations.

    composition is in mol/kg of water ("0.4884 Na+ 0.606 Cl- ..." or salts),
    or on the scale concentration names ("molar": mol/L of solution, converted
    through the density, which a note gives); temperature from 0 to 100 °C, 25
    without it; the log K are those of PHREEQC's pitzer.dat.
    """
    return Saturation(_ionetta.Saturation(composition, _temperature(temperature), concentration,
                                          decimal_separator))


class Solubility(_MineralResult):
    """How much of a mineral dissolves in a water, made by ionetta.solubility.

    ``dissolved`` is in mol per kg of the water at the start (negative where
    the water is supersaturated and the mineral precipitates), ``molality`` the
    mineral's in the saturated solution, ``saturated`` that solution's ions and
    their molalities; ``saturates`` is False where the saturation index stays
    below 0 up to an ionic strength of 20 mol/kg. ``text()`` is what
    ``ionetta-cli solubility`` prints.

    >>> round8(solubility("Gypsum").dissolved)
    0.01506107
    """

    mineral = property(lambda self: self._core.mineral, doc="the mineral's name")
    formula = property(lambda self: self._core.solid, doc="the solid's formula")
    saturates = property(lambda self: self._core.saturates)
    dissolved = property(lambda self: self._core.dissolved, doc="mol per kg of the water at the start")
    molality = property(lambda self: self._core.molality, doc="mol/kg of water when saturated")

    @property
    def saturated(self):
        """The saturated solution's ions, formula → mol/kg of water."""
        return dict(self._core.saturated)

    def text(self):
        """What ``ionetta-cli solubility`` prints for the same mineral and water."""
        return self._core.text()


def solubility(mineral, composition="", temperature=None, concentration=None, *,
               decimal_separator="."):
    """The amount of a mineral (by name, in any case) that dissolves in a water.

    composition is in mol/kg of water (or on the scale concentration names, as
    for saturation); an empty one is pure water. An unknown mineral raises
    Error naming the closest names.
    """
    return Solubility(_ionetta.Solubility(mineral, composition, _temperature(temperature),
                                          concentration, decimal_separator))


ScalingLimit = _collections.namedtuple(
    "ScalingLimit",
    ["mineral", "formula", "saturates", "factor", "ionic_strength", "water_activity", "si"],
)
ScalingLimit.__doc__ = """The factor by which a water is concentrated before a mineral saturates.

ionic_strength (mol/kg) and water_activity are the water's at that factor; si
is 0 where the mineral saturates. Where it does not (saturates False), factor
is where its highest SI was met, and si that SI.
"""


class Evaporation(_MineralResult):
    """How far a water concentrates before each mineral scales, lowest factor first.

    ``limits`` holds a ScalingLimit for each mineral; ``text()`` is what
    ``ionetta-cli evaporation`` prints.

    >>> first = evaporation("0.5 NaCl + 0.01 CaSO4").limits[0]
    >>> first.mineral, round4(first.factor)
    ('Gypsum', 5.7653)
    """


    @property
    def limits(self):
        """A ScalingLimit for each mineral, lowest factor first, those that never saturate last."""
        return [ScalingLimit(*record) for record in self._core.limits]

    def text(self):
        """What ``ionetta-cli evaporation`` prints for the same water."""
        return self._core.text()

    def to_pandas(self):
        """The limits as a pandas DataFrame, unrounded."""
        import pandas

        return pandas.DataFrame(self._core.limits, columns=ScalingLimit._fields)


def evaporation(composition, temperature=None, concentration=None, *, decimal_separator="."):
    """The factor by which every molality can be multiplied before each mineral saturates.

    composition is in mol/kg of water (or on the scale concentration names, as
    for saturation); temperature from 0 to 100 °C, 25 without it. A reverse-osmosis plant's recovery before scaling is 1 − 1/factor.
    """
    return Evaporation(_ionetta.Evaporation(composition, _temperature(temperature), concentration,
                                            decimal_separator))


DensitySalt = _collections.namedtuple("DensitySalt", ["formula", "molality", "molarity"])
DensitySalt.__doc__ = """A salt of a solution on both scales: mol/kg of water and mol/L of solution."""


class Density:
    """A solution's density by Laliberté and Cooper's model, made by ionetta.density.

    ``density`` in kg/L, ``solute_mass_fraction`` of all salts together,
    ``water_per_litre`` the kg of water in a litre (a molarity is the molality
    times it), ``salts`` a DensitySalt for each salt of the table, ``notes`` a
    temperature or mass fraction beyond a salt's fitted range. Unrounded.

    >>> d = density("1 NaCl")
    >>> round4(d.density), round4(d.salts[0].molarity)
    (1.0361, 0.9789)
    """

    def __init__(self, core):
        self._core = core

    density = property(lambda self: self._core.density, doc="kg/L")
    solute_mass_fraction = property(lambda self: self._core.solute_mass_fraction)
    water_per_litre = property(lambda self: self._core.water_per_litre, doc="kg of water per L")
    notes = property(lambda self: list(self._core.notes))

    @property
    def salts(self):
        """A DensitySalt for each salt, in the composition's order."""
        return [DensitySalt(*record) for record in self._core.salts]


def density(composition, temperature=25, concentration="molal", *, decimal_separator="."):
    """The density of a solution of salts at a temperature in °C, and its salts on both scales.

    concentration is the scale the composition is typed on: "molal" (mol/kg of
    water) or "molar" (mol/L of solution). A salt the model's table does not
    list, or an ion alone, raises CompositionError naming the term.
    """
    if not _is_scalar(temperature):
        raise TypeError(f"temperature is a number, not {type(temperature).__name__}")
    return Density(_ionetta.Density(composition, float(temperature), concentration,
                                    decimal_separator))


class Curve:
    """A solution along its concentration axis, made by ionetta.curve.

    ``len(c)`` is the number of rows, ``factors`` the factor of each row (the
    composition's concentrations times it), ``rows`` the Solution of each, as
    ionetta.solution would give it at those concentrations; ``text()`` is what
    ``ionetta-cli curve`` prints.

    >>> c = curve("1 NaCl", 2, steps=4, model="pitzer")
    >>> c.factors
    [0.0, 0.5, 1.0, 1.5, 2.0]
    >>> [round4(row.salts["NaCl"]) for row in c.rows]
    [1.0, 0.6812, 0.6572, 0.6571, 0.6687]
    """

    def __init__(self, core):
        self._core = core

    def __len__(self):
        return len(self._core)

    @property
    def top(self):
        """The factor of the last row."""
        return self._core.top

    @property
    def factors(self):
        """The factor of each row, F k / N for k = 0 to N."""
        return self._core.factors

    @property
    def rows(self):
        """A Solution for each row."""
        return [Solution(row) for row in self._core.rows]

    def text(self):
        """What ``ionetta-cli curve`` prints for the same arguments."""
        return self._core.text()


def curve(
    composition,
    to,
    steps=_ionetta.default_curve_steps,
    model="edh",
    temperature=None,
    A=None,
    B=None,
    concentration=None,
    *,
    decimal_separator=".",
):
    """The solution of the composition's concentrations times f, for f = to·k/steps.

    to is the top factor (a text or a number above 0), steps the number of
    steps, 1 to 100000; the other arguments are those of ionetta.solution. The
    rows are computed on all processors; a row that fails raises, the first
    such row's failure.
    """
    if isinstance(steps, bool) or not isinstance(steps, int):
        raise TypeError(f"steps is a whole number, not {type(steps).__name__}")
    return Curve(_ionetta.Curve(composition, to, steps, model, temperature, A, B, concentration,
                                decimal_separator))

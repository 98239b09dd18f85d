# SPDX-License-Identifier: GPL-3.0-or-later
"""The exceptions of ionetta, each carrying the program's own message."""


class Error(ValueError):
    """A calculation of ionetta failed; the message is the one its error box shows.

    ``index`` names the first point that failed where an array was computed
    (a number for one axis, a tuple for more), else it is None.
    """

    index = None


class NumberTextError(Error):
    """A text that is not a number text, such as ``"0,1"`` read with ``"."``.

    ``field`` is the keyword that gave the text (``"imax"``, ``"A"``), or None.
    """

    field = None


class CompositionError(Error):
    """A composition that cannot be read; the message names the term.

    ``start`` and ``length`` give that term's place in the composition, in its
    characters (``composition[start:start + length]``), or are None where the
    message names no one term.
    """

    start = None
    length = None


class ArithmeticFault(Error, ArithmeticError):
    """A calculation that has no result.

    ``kind`` is ``"invalid"`` (the square root of a negative ionic strength,
    zero by zero), ``"division-by-zero"`` or ``"overflow"``.
    """

    kind = None


class FileError(Error, OSError):
    """A file that cannot be written; the message names it and the system's reason."""


# They are the package's names: ionetta.Error, not ionetta._errors.Error.
for _error in (Error, NumberTextError, CompositionError, ArithmeticFault, FileError):
    _error.__module__ = "ionetta"
del _error

# SPDX-License-Identifier: GPL-3.0-or-later
# gamma and the roundings against Calculate's texts, and how arrays broadcast.
import pathlib
import shlex
from decimal import Decimal

import numpy as np
import pytest

import ionetta

CASES = pathlib.Path(__file__).resolve().parents[1] / "cli" / "cases.txt"

# The options of the calculate cases that give one of gamma's arguments.
KEYWORDS = {"--z": "z", "--A": "A", "--B": "B", "--radius": "radius", "--ionic-strength": "I"}


def case_groups():
    """Each case of the table: its argument line and the lines that follow it."""
    group = None
    for line in CASES.read_text().splitlines():
        if line == "$" or line.startswith("$ "):
            if group:
                yield group
            group = [line[2:]]
        elif group is not None and line and not line.startswith("#"):
            group.append(line)
    if group:
        yield group


def calculate_cases():
    """The calculate cases of ionetta-cli's table that only set the ion's texts."""
    cases = []
    for arguments, *lines in case_groups():
        outputs = [line[2:] for line in lines if line.startswith("> ")]
        if len(outputs) != 1 or len(lines) != 1:
            continue
        try:
            words = shlex.split(arguments)
        except ValueError:
            continue
        if words.count("calculate") != 1:
            continue
        words.remove("calculate")
        options = {}
        while words and words[0].startswith("--"):
            name, equals, value = words.pop(0).partition("=")
            options[name] = value if equals else words.pop(0)
        if words or not set(options) <= set(KEYWORDS) | {"--decimal-separator"}:
            continue
        # gamma takes numbers: a case whose text Python reads as no number ("1e", which
        # the field reads as 1) is the field's reading, not a number's.
        separator = options.get("--decimal-separator", ".")
        if not all(readable(text, separator) for name, text in options.items() if name in KEYWORDS):
            continue
        cases.append(pytest.param(options, outputs[0], id=arguments))
    return cases


def readable(text, separator):
    try:
        number(text, separator)
    except ValueError:
        return False
    return True


def number(text, separator):
    # Python reads these short decimal texts to the double the program's reader gives.
    return float(text.strip().replace(separator, "."))


@pytest.mark.parametrize("options, expected", calculate_cases())
def test_four_decimals_are_calculates(options, expected):
    separator = options.pop("--decimal-separator", ".")
    arguments = {"I": 0.1, "z": 1, "A": 0.5092, "B": 0.3286, "radius": 4.0}
    for option, text in options.items():
        arguments[KEYWORDS[option]] = number(text, separator)
    value = ionetta.round4(ionetta.gamma(arguments.pop("I"), **arguments))
    shown = Decimal(expected.replace(separator, ".")).quantize(Decimal("0.0001"))
    assert f"{value:.4f}" == format(shown, "f")


def test_the_calculate_cases_are_found():
    # The table's first calculate cases, which the test above must have read.
    ids = [case.id for case in calculate_cases()]
    assert "calculate" in ids and "--z -2 calculate" in ids


def test_an_array_is_the_scalars_point_by_point(cli):
    strengths = [0, 0.001, 0.05, 0.1, 0.5, 1, 2.5]
    values = ionetta.round4(ionetta.gamma(np.array(strengths), z=2))
    for strength, value in zip(strengths, values):
        text = cli("--z", "2", "--ionic-strength", repr(strength), "calculate").stdout.decode()
        assert f"{value:.4f}" == format(Decimal(text.strip()).quantize(Decimal("0.0001")), "f")


@pytest.mark.parametrize(
    "arguments, shape",
    [
        pytest.param(dict(ionic_strength=np.linspace(0, 1, 11)), (11,), id="one axis"),
        pytest.param(dict(ionic_strength=[[0.1], [0.2]], z=[1, 2, 3]), (2, 3), id="column by row"),
        pytest.param(dict(ionic_strength=0.1, radius=np.full((2, 2, 2), 6.0)), (2, 2, 2), id="size"),
        pytest.param(dict(ionic_strength=np.array(0.1)), (), id="no axis"),
        pytest.param(dict(ionic_strength=np.float32(0.25), z=np.int64(2)), (), id="numpy scalars"),
        pytest.param(dict(ionic_strength=np.arange(6.0).reshape(2, 3)[:, ::2]), (2, 2), id="strided"),
    ],
)
def test_arrays_broadcast(arguments, shape):
    result = ionetta.gamma(**arguments)
    assert np.shape(result) == shape
    full = np.broadcast_arrays(*[np.asarray(arguments.get(name, default), dtype=float)
                                 for name, default in [("ionic_strength", 0), ("z", 1), ("A", 0.5092),
                                                       ("B", 0.3286), ("radius", 4.0)]])
    expected = [ionetta.gamma(*map(float, point)) for point in zip(*(a.ravel() for a in full))]
    assert np.ravel(result).tolist() == expected
    if shape:
        assert result.dtype == np.float64
    else:
        assert isinstance(result, float)


@pytest.mark.parametrize(
    "rounding, value, expected",
    [
        (ionetta.round4, 0.76958206, "0.7696"),
        (ionetta.round4, [0.12344, 0.12346, -0.5], ["0.1234", "0.1235", "-0.5000"]),
        (ionetta.round8, 0.1234567891, "0.12345679"),
        (ionetta.round8, np.array([[1e-9], [6e-9]]), [["0.00000000"], ["0.00000001"]]),
    ],
)
def test_roundings(rounding, value, expected):
    decimals = 4 if rounding is ionetta.round4 else 8
    texts = np.vectorize(lambda x: f"{x:.{decimals}f}")(rounding(value)).tolist()
    assert texts == expected


def test_a_large_array_on_all_threads_is_the_same_as_in_pieces():
    strengths = np.linspace(0, 3, 1_000_003)
    whole = ionetta.gamma(strengths, z=2, radius=6.0)
    pieces = np.concatenate([ionetta.gamma(part, z=2, radius=6.0)
                             for part in np.array_split(strengths, 997)])
    assert np.array_equal(whole, pieces)

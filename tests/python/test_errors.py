# SPDX-License-Identifier: GPL-3.0-or-later
# The core's failures as the module's exceptions, each with the message ionetta-cli
# prints for the same texts.
import pytest

import ionetta
from conftest import cli_message

FAILURES = [
    pytest.param(lambda: ionetta.gamma(-1), ["--ionic-strength", "-1", "calculate"],
                 ionetta.ArithmeticFault, {"kind": "invalid"}, id="negative ionic strength"),
    pytest.param(lambda: ionetta.gamma(1, B=-1, radius=1),
                 ["--B", "-1", "--radius", "1", "--ionic-strength", "1", "calculate"],
                 ionetta.ArithmeticFault, {"kind": "division-by-zero"}, id="zero denominator"),
    pytest.param(lambda: ionetta.gamma(1, z=1e10, A=1e308),
                 ["--A", "1e308", "--z", "1e10", "--ionic-strength", "1", "calculate"],
                 ionetta.ArithmeticFault, {"kind": "overflow"}, id="overflow"),
    pytest.param(lambda: ionetta.sweep(imax="1x"), ["--imax", "1x", "sweep"],
                 ionetta.NumberTextError, {"field": "imax"}, id="a text that is no number"),
    pytest.param(lambda: ionetta.sweep(A="0.5092", decimal_separator=","),
                 ["--decimal-separator", ",", "--A", "0.5092", "sweep"],
                 ionetta.NumberTextError, {"field": "A"}, id="the other separator"),
    pytest.param(lambda: ionetta.sweep(interval=0), ["--interval", "0", "sweep"],
                 ionetta.ArithmeticFault, {"kind": "division-by-zero"}, id="no interval"),
    pytest.param(lambda: ionetta.sweep(imin=-1, imax=0, interval=0.5),
                 ["--imin", "-1", "--imax", "0", "--interval", "0.5", "sweep"],
                 ionetta.ArithmeticFault, {"kind": "invalid"}, id="a sweep's failing point"),
    pytest.param(lambda: ionetta.sweep(imax="1e10", interval="1e-10"),
                 ["--imax", "1e10", "--interval", "1e-10", "sweep"],
                 ionetta.Error, {}, id="too many steps to count"),
    pytest.param(lambda: ionetta.sweep(imax=10, interval=1e-9),
                 ["--imax", "10", "--interval", "1e-09", "sweep"],
                 ionetta.Error, {}, id="more points than a table holds"),
    pytest.param(lambda: ionetta.sweep().save("/nonexistent/folder/table.txt"),
                 ["sweep", "-o", "/nonexistent/folder/table.txt"],
                 ionetta.FileError, {}, id="a file that cannot be made"),
]


@pytest.mark.parametrize("call, options, error_type, attributes", FAILURES)
def test_failures_are_the_modules_exceptions(call, options, error_type, attributes, cli):
    with pytest.raises(error_type) as raised:
        call()
    assert str(raised.value) == cli_message(cli(*options, check=False).stderr)
    for name, value in attributes.items():
        assert getattr(raised.value, name) == value
    assert isinstance(raised.value, (ionetta.Error, ValueError))


def test_the_exception_classes_are_also_the_builtin_kinds():
    assert issubclass(ionetta.Error, ValueError)
    for error in (ionetta.NumberTextError, ionetta.CompositionError):
        assert issubclass(error, ionetta.Error)
    assert issubclass(ionetta.ArithmeticFault, ArithmeticError)
    assert issubclass(ionetta.FileError, OSError)


def test_an_arrays_failure_names_its_first_failing_point(cli):
    message = cli_message(cli("--ionic-strength", "-1", "calculate", check=False).stderr)
    with pytest.raises(ionetta.ArithmeticFault) as raised:
        ionetta.gamma([[0.1, 0.2], [-1, -2]])
    assert raised.value.index == (1, 0)
    assert str(raised.value) == f"At index (1, 0): {message}"
    strengths = [0.1] * 100_000 + [-1] * 100_000
    with pytest.raises(ionetta.ArithmeticFault) as raised:
        ionetta.gamma(strengths)
    assert raised.value.index == 100_000


def test_errors_nan_puts_nan_where_a_point_fails():
    values = ionetta.gamma([0.1, -1, float("nan"), 0.2], z=[1, 1, 1, 2], errors="nan")
    assert [value != value for value in values] == [False, True, True, False]
    assert values[0] == ionetta.gamma(0.1) and values[3] == ionetta.gamma(0.2, z=2)


@pytest.mark.parametrize(
    "call, error_type",
    [
        pytest.param(lambda: ionetta.gamma("0.1"), TypeError, id="gamma takes numbers"),
        pytest.param(lambda: ionetta.sweep(imax=True), TypeError, id="a field is no truth value"),
        pytest.param(lambda: ionetta.sweep(decimal_separator="5"), ValueError, id="no separator"),
        pytest.param(lambda: ionetta.gamma(0.1, errors="ignore"), ValueError, id="errors"),
        pytest.param(lambda: ionetta.gamma([0.1, 0.2], z=[1, 2, 3]), ValueError, id="shapes"),
        pytest.param(lambda: ionetta.gamma(float("inf")), ionetta.ArithmeticFault, id="infinity"),
        pytest.param(lambda: ionetta.round4(1e300), ionetta.ArithmeticFault, id="round4's range"),
        pytest.param(lambda: ionetta.water(101), ionetta.Error, id="water above 100"),
        pytest.param(lambda: ionetta.water("37,5"), ionetta.NumberTextError, id="water's text"),
    ],
)
def test_arguments_that_are_refused(call, error_type):
    with pytest.raises(error_type):
        call()

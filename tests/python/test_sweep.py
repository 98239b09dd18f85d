# SPDX-License-Identifier: GPL-3.0-or-later
# A sweep's results file byte for byte as ionetta-cli sweep writes it, and its
# arrays holding the table's rounded values.
from decimal import Decimal

import numpy as np
import pytest

import ionetta

# ionetta.sweep's keywords and the options of ionetta-cli that set the same fields.
OPTIONS = {"imin": "--imin", "imax": "--imax", "interval": "--interval", "z": "--z",
           "A": "--A", "B": "--B", "radius": "--radius"}

SWEEPS = [
    pytest.param({}, [], id="start-up texts"),
    pytest.param(dict(imax="0.1", interval="0.02"), ["--imax", "0.1", "--interval", "0.02"],
                 id="texts"),
    pytest.param(dict(imin=0, imax=1.0, interval=0.25, z=-2, radius=6),
                 ["--imin", "0", "--imax", "1", "--interval", "0.25", "--z", "-2", "--radius", "6"],
                 id="numbers written as the program writes them"),
    pytest.param(dict(imin="0,000", imax="1", interval="0,001", A="0,5092", decimal_separator=","),
                 ["--decimal-separator", ",", "--imin", "0,000", "--interval", "0,001",
                  "--A", "0,5092"], id="comma"),
    pytest.param(dict(imin="  2E-3 ", imax="0.5", interval="1e-5", B=0.33),
                 ["--imin", "  2E-3 ", "--imax", "0.5", "--interval", "1e-5", "--B", "0.33"],
                 id="exponents and blanks"),
    pytest.param(dict(imin=1, imax=0, interval=0.1), ["--imin", "1", "--imax", "0", "--interval", "0.1"],
                 id="downwards"),
]


@pytest.mark.parametrize("keywords, options", SWEEPS)
def test_save_writes_the_clis_bytes(keywords, options, cli, tmp_path):
    ours, theirs = tmp_path / "ours.txt", tmp_path / "theirs.txt"
    ionetta.sweep(**keywords).save(ours)
    cli(*options, "sweep", "-o", str(theirs))
    assert ours.read_bytes() == theirs.read_bytes()


@pytest.mark.parametrize("keywords, options", SWEEPS)
def test_arrays_hold_the_tables_rounded_values(keywords, options, cli):
    sweep = ionetta.sweep(**keywords)
    separator = keywords.get("decimal_separator", ".")
    rows = cli(*options, "sweep").stdout.decode().split("\r\n")[8:-1]
    assert len(sweep) == len(rows)
    assert len(sweep.ionic_strength) == len(sweep.gamma) == len(rows)

    def texts(values, decimals):
        return [f"{value:.{decimals}f}" for value in values]

    def rounded(column, decimals):
        unit = Decimal(1).scaleb(-decimals)
        return [format(Decimal(row.split("\t")[column].replace(separator, ".")).quantize(unit), "f")
                for row in rows]

    assert texts(sweep.ionic_strength, 8) == rounded(0, 8)
    assert texts(sweep.gamma, 4) == rounded(1, 4)


def test_texts_are_echoed_and_arrays_read_only():
    sweep = ionetta.sweep(imax=0.5, interval="0,25", decimal_separator=",")
    assert sweep.texts == {"imin": "0,000", "imax": "0,5", "interval": "0,25", "z": "1",
                           "A": "0,5092", "B": "0,3286", "radius": "4,0"}
    with pytest.raises(ValueError):
        sweep.gamma[0] = 2


def test_to_pandas():
    pandas = pytest.importorskip("pandas")
    frame = ionetta.sweep(imax="0.1", interval="0.05").to_pandas()
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame.columns) == ["Ionic Strength", "Activity Coeff"]
    assert np.array_equal(frame["Activity Coeff"].to_numpy(), [1, 0.8166, 0.7696])

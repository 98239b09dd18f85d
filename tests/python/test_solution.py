# SPDX-License-Identifier: GPL-3.0-or-later
# A solution's text byte for byte as ionetta-cli solution prints it, by every
# equation, its unrounded numbers against that text, and its failures.
from decimal import Decimal

import pytest

import ionetta
from conftest import cli_message

SEAWATER = "0.4884 Na+ 0.606 Cl- 0.084 Mg+2 0.04 SO4-2 0.0107 Ca+2 0.0106 K+ 0.0024 HCO3-"

# ionetta.solution's arguments and ionetta-cli's options for the same solution.
SOLUTIONS = [
    pytest.param("0.01 CaCl2 + 0.005 Na2SO4", {}, [], id="edh"),
    pytest.param("0.001 NaCl", dict(model="limiting"), ["--model", "limiting"], id="limiting"),
    pytest.param("0.1 MgSO4 0.05 KNO3", dict(model="davies"), ["--model", "davies"], id="davies"),
    pytest.param("0.2 CaCl2", dict(model="truesdell-jones"), ["--model", "truesdell-jones"],
                 id="truesdell-jones"),
    pytest.param("0.5 NaCl", dict(model="pitzer"), ["--model", "pitzer"], id="pitzer"),
    pytest.param(SEAWATER, dict(model="pitzer", temperature=10),
                 ["--model", "pitzer", "--temperature", "10"], id="seawater by pitzer at 10"),
    pytest.param("3 NaCl 1 CaCl2", dict(model="pitzer", temperature="37.5"),
                 ["--model", "pitzer", "--temperature", "37.5"], id="a brine, a text's temperature"),
    pytest.param("0.01 CaCl2", dict(temperature=37), ["--temperature", "37"],
                 id="water's A and B at a temperature"),
    pytest.param("0.01 CaCl2", dict(temperature=37, B="0.33"), ["--temperature", "37", "--B", "0.33"],
                 id="a typed B wins over water's"),
    pytest.param("0.01 CaCl2", dict(A=0.5, B=0.33), ["--A", "0.5", "--B", "0.33"],
                 id="numbers written as the program writes them"),
    pytest.param("0,01 CaCl2 + 0,005 Na2SO4", dict(model="davies", A="0,5115", decimal_separator=","),
                 ["--decimal-separator", ",", "--model", "davies", "--A", "0,5115"], id="comma"),
    pytest.param("0.3 NaCl + 0.1 CaCl2", dict(model="limiting"), ["--model", "limiting"],
                 id="beyond the usual range"),
    pytest.param("0.01 Na+ 0.02 Cl-", {}, [], id="charges that do not balance"),
    pytest.param("0.5 KCl\u00b7MgCl2\u00b76H2O", dict(model="pitzer"), ["--model", "pitzer"],
                 id="a double salt"),
    pytest.param("0.5 NaCl", dict(concentration="molar"), ["--concentration", "molar"],
                 id="typed molar, the density at 25"),
    pytest.param("2 CaCl2", dict(model="pitzer", concentration="molar", temperature=60),
                 ["--model", "pitzer", "--concentration", "molar", "--temperature", "60"],
                 id="molar converted to Pitzer's molal"),
    pytest.param("1 NaCl 0.5 MgSO4", dict(model="davies", concentration="molal", temperature=40),
                 ["--model", "davies", "--concentration", "molal", "--temperature", "40"],
                 id="molal converted to the Davies equation's molar"),
    pytest.param("0.1 NaCl 0.01 Na+ 0.01 Cl-", dict(concentration="molar"),
                 ["--concentration", "molar"], id="no density for an ion alone"),
]


@pytest.mark.parametrize("composition, keywords, options", SOLUTIONS)
def test_text_is_the_clis_bytes(composition, keywords, options, cli):
    ours = ionetta.solution(composition, **keywords).text()
    assert ours.encode() == cli(*options, "solution", composition).stdout


def quantized(text, decimals, separator):
    return Decimal(text.replace(separator, ".")).quantize(Decimal(1).scaleb(-decimals))


@pytest.mark.parametrize("composition, keywords, options", SOLUTIONS)
def test_numbers_are_the_texts_unrounded(composition, keywords, options, cli):
    solution = ionetta.solution(composition, **keywords)
    separator = keywords.get("decimal_separator", ".")
    lines = cli(*options, "solution", composition).stdout.decode().splitlines()
    comments = [line[2:] for line in lines if line.startswith("# ")]
    # The text quotes the composition as given after its heading.
    assert [solution.heading, f"composition: {composition}", *solution.notes] == comments
    rows = dict(line.split("\t", 1) for line in lines if not line.startswith("#"))
    assert quantized(f"{solution.ionic_strength:.12f}", 8, ".") == quantized(
        rows["ionic strength"], 8, separator)
    assert (solution.density is not None) == ("density" in rows)
    if solution.density is not None:
        assert quantized(repr(solution.density), 5, ".") == quantized(rows["density"], 5, separator)
    pitzer = keywords.get("model") == "pitzer"
    assert (solution.osmotic_coefficient is not None) == pitzer
    assert (solution.water_activity is not None) == pitzer
    if pitzer:
        assert f"{ionetta.round4(solution.osmotic_coefficient):.4f}" == str(
            quantized(rows["osmotic coefficient"], 4, separator))
        assert f"{ionetta.round4(solution.water_activity):.4f}" == str(
            quantized(rows["water activity"], 4, separator))
    ion_lines = lines[lines.index(next(l for l in lines if l.startswith("ion\t"))) + 1:]
    ion_lines = ion_lines[:len(solution.ions)]
    for ion, line in zip(solution.ions, ion_lines):
        formula, z, concentration, size, b, gamma, log10_gamma = line.split("\t")
        assert (ion.formula, ion.z) == (formula, int(z))
        typed = Decimal(concentration.replace(separator, "."))
        assert Decimal(repr(ion.concentration)).quantize(typed) == typed
        assert (ion.size is None) == (size == "") and (ion.b is None) == (b == "")
        assert f"{ionetta.round4(ion.gamma):.4f}" == str(quantized(gamma, 4, separator))
        assert f"{ionetta.round4(ion.log10_gamma):.4f}" == str(quantized(log10_gamma, 4, separator))
        assert ion.log10_gamma == pytest.approx(float(Decimal(ion.gamma).log10()), rel=1e-12)
    salts = {line.split("\t")[0]: line.split("\t")[1]
             for line in lines[lines.index("salt\tmean gamma") + 1:]} if solution.salts else {}
    assert list(solution.salts) == list(salts)
    for salt, mean in solution.salts.items():
        assert f"{ionetta.round4(mean):.4f}" == str(quantized(salts[salt], 4, separator))


def test_ions_as_a_data_frame():
    pandas = pytest.importorskip("pandas")
    solution = ionetta.solution("0.2 CaCl2", model="truesdell-jones")
    frame = solution.to_pandas()
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame.columns) == ["ion", "z", "mol/L", "size", "b", "\u03b3", "log\u2081\u2080 \u03b3"]
    assert frame["ion"].tolist() == ["Ca+2", "Cl-"]
    assert frame["\u03b3"].tolist() == [ion.gamma for ion in solution.ions]
    pitzer = ionetta.solution("1 NaCl", model="pitzer").to_pandas()
    assert pitzer.columns[2] == "mol/kg" and pitzer["size"].isna().all()


# The composition, and the term its error names.
COMPOSITION_FAILURES = [
    pytest.param("0.1 NaCl + 0.2 Xy", "0.2 Xy", id="unknown formula"),
    # A character that is no part of a formula is itself what the error names.
    pytest.param("0.01 CaCl2\u00b76H2O + 0.2 X\u00e9", "\u00e9",
                 id="characters of two bytes before and in the term"),
    pytest.param("-0.1 NaCl", "-0.1 NaCl", id="negative concentration"),
]


@pytest.mark.parametrize("composition, term", COMPOSITION_FAILURES)
def test_a_composition_error_spans_its_term_in_characters(composition, term, cli):
    with pytest.raises(ionetta.CompositionError) as raised:
        ionetta.solution(composition)
    error = raised.value
    assert composition[error.start:error.start + error.length] == term
    message = cli_message(cli("solution", composition, check=False).stderr)
    assert str(error).rstrip(".") == message.removeprefix("solution: ").rstrip(".")


@pytest.mark.parametrize(
    "keywords, options, error_type, attributes",
    [
        pytest.param(dict(A="0,5"), ["--A", "0,5"], ionetta.NumberTextError, {"field": "A"},
                     id="A that is no number"),
        pytest.param(dict(B="x"), ["--B", "x"], ionetta.NumberTextError, {"field": "B"},
                     id="B that is no number"),
        pytest.param(dict(temperature=101), ["--temperature", "101"], ionetta.Error, {},
                     id="water above 100"),
        pytest.param(dict(model="pitzer", temperature="-1"), ["--model", "pitzer", "--temperature", "-1"],
                     ionetta.Error, {}, id="Pitzer's parameters below 0"),
        pytest.param(dict(model="pitzer", temperature="2O"), ["--model", "pitzer", "--temperature", "2O"],
                     ionetta.NumberTextError, {}, id="a temperature that is no number"),
    ],
)
def test_failures_carry_the_clis_messages(keywords, options, error_type, attributes, cli):
    with pytest.raises(error_type) as raised:
        ionetta.solution("0.1 NaCl", **keywords)
    for name, value in attributes.items():
        assert getattr(raised.value, name) == value
    message = cli_message(cli(*options, "solution", "0.1 NaCl", check=False).stderr)
    assert str(raised.value).rstrip(".") == message.removeprefix("--temperature: ").rstrip(".")


@pytest.mark.parametrize(
    "call, error_type",
    [
        pytest.param(lambda: ionetta.solution("0.1 NaCl", model="debye"), ValueError, id="model"),
        pytest.param(lambda: ionetta.solution("0.1 NaCl", model="pitzer", A=0.5), ValueError,
                     id="A with Pitzer's equations"),
        pytest.param(lambda: ionetta.solution("0.1 NaCl", A=True), TypeError, id="A no truth value"),
        pytest.param(lambda: ionetta.solution("0.1 NaCl", decimal_separator="1"), ValueError,
                     id="separator"),
    ],
)
def test_arguments_that_are_refused(call, error_type):
    with pytest.raises(error_type) as raised:
        call()
    assert not isinstance(raised.value, ionetta.Error)


# ionetta.curve's arguments and ionetta-cli's for the same curve.
CURVES = [
    pytest.param("1 NaCl", dict(to=2, steps=4, model="pitzer"),
                 ["--model", "pitzer", "curve", "--to", "2", "--steps", "4"], id="pitzer"),
    pytest.param("0.01 CaCl2 0.005 Na2SO4", dict(to="0.5"), ["curve", "--to", "0.5"],
                 id="edh, the default steps"),
    pytest.param("1 NaCl", dict(to=3, steps=6, concentration="molar", temperature=50),
                 ["--concentration", "molar", "--temperature", "50", "curve", "--to", "3",
                  "--steps", "6"], id="molar with its density"),
    pytest.param("0,5 KCl", dict(to="1,5", steps=3, model="truesdell-jones", decimal_separator=","),
                 ["--decimal-separator", ",", "--model", "truesdell-jones", "curve", "--to", "1,5",
                  "--steps", "3"], id="comma"),
]


@pytest.mark.parametrize("composition, keywords, options", CURVES)
def test_a_curves_text_is_the_clis_bytes(composition, keywords, options, cli):
    assert ionetta.curve(composition, **keywords).text().encode() == cli(*options, composition).stdout


@pytest.mark.parametrize("composition, keywords, options", CURVES)
def test_a_curves_rows_are_the_texts_unrounded(composition, keywords, options, cli):
    separator = keywords.get("decimal_separator", ".")
    curve = ionetta.curve(composition, **keywords)
    lines = [line.split("\t") for line in cli(*options, composition).stdout.decode().splitlines()
             if not line.startswith("#")]
    header, rows = lines[0], lines[1:]
    assert len(curve) == len(curve.rows) == len(curve.factors) == len(rows)
    salt_columns = [k for k, title in enumerate(header) if title.startswith("mean gamma ")]
    for factor, solution, row in zip(curve.factors, curve.rows, rows):
        assert Decimal(repr(factor)) == Decimal(row[0].replace(separator, "."))
        assert quantized(f"{solution.ionic_strength:.12f}", 8, ".") == quantized(row[1], 8, separator)
        for column in salt_columns:
            salt = header[column].removeprefix("mean gamma ")
            assert f"{ionetta.round4(solution.salts[salt]):.4f}" == str(
                quantized(row[column], 4, separator))


def test_a_curves_failures():
    with pytest.raises(ValueError):
        ionetta.curve("1 NaCl", 2, steps=0)
    with pytest.raises(TypeError):
        ionetta.curve("1 NaCl", 2, steps=2.5)
    with pytest.raises(ionetta.NumberTextError):
        ionetta.curve("1 NaCl", "2x")
    with pytest.raises(ionetta.CompositionError) as raised:
        ionetta.curve("1 NaCl 1 Xy", 2)
    assert raised.value.start == len("1 NaCl ")
    with pytest.raises(ValueError):
        ionetta.solution("1 NaCl", concentration="molarity")

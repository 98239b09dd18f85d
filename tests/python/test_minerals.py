# SPDX-License-Identifier: GPL-3.0-or-later
# The mineral commands' texts byte for byte as ionetta-cli prints them, their
# unrounded numbers against those texts, their failures; and the density against
# the reference values of tests/calc/density_reference.py.
from decimal import Decimal

import pytest

import ionetta
from conftest import cli_message

SEAWATER = "0.4884 Na+ 0.606 Cl- 0.084 Mg+2 0.04 SO4-2 0.0107 Ca+2 0.0106 K+ 0.0024 HCO3-"

# A call of the module, and the arguments of ionetta-cli for the same water.
TEXTS = [
    pytest.param(lambda: ionetta.saturation(SEAWATER), ["saturation", SEAWATER], id="saturation"),
    pytest.param(lambda: ionetta.saturation("0,02 CaCl2 0,02 Na2SO4", 40, decimal_separator=","),
                 ["--decimal-separator", ",", "--temperature", "40", "saturation",
                  "0,02 CaCl2 0,02 Na2SO4"], id="saturation at 40, comma"),
    pytest.param(lambda: ionetta.solubility("gypsum", "2 NaCl", temperature="40"),
                 ["--temperature", "40", "solubility", "gypsum", "2 NaCl"], id="gypsum in brine"),
    pytest.param(lambda: ionetta.solubility("Halite"), ["solubility", "Halite"], id="pure water"),
    pytest.param(lambda: ionetta.solubility("Gypsum", "0.05 CaSO4"),
                 ["solubility", "Gypsum", "0.05 CaSO4"], id="supersaturated"),
    pytest.param(lambda: ionetta.evaporation(SEAWATER), ["evaporation", SEAWATER], id="evaporation"),
    pytest.param(lambda: ionetta.saturation("0.5 NaCl 0.02 CaSO4", concentration="molar"),
                 ["--concentration", "molar", "saturation", "0.5 NaCl 0.02 CaSO4"],
                 id="saturation typed in mol/L"),
    pytest.param(lambda: ionetta.solubility("Halite", "1 KCl", 50, concentration="molar"),
                 ["--concentration", "molar", "--temperature", "50", "solubility", "Halite",
                  "1 KCl"], id="solubility typed in mol/L"),
    pytest.param(lambda: ionetta.evaporation("0.5 NaCl + 0.01 CaSO4", 10),
                 ["--temperature", "10", "evaporation", "0.5 NaCl + 0.01 CaSO4"],
                 id="evaporation at 10"),
]


@pytest.mark.parametrize("call, arguments", TEXTS)
def test_text_is_the_clis_bytes(call, arguments, cli):
    assert call().text().encode() == cli(*arguments).stdout


def rows_under(lines, header):
    rows = lines[lines.index(header) + 1:]
    return [row.split("\t") for row in rows]


def four(value):
    return f"{ionetta.round4(value):.4f}"


def test_saturation_indices_are_the_texts_unrounded(cli):
    result = ionetta.saturation(SEAWATER)
    lines = cli("saturation", SEAWATER).stdout.decode().splitlines()
    rows = rows_under(lines, "mineral\tformula\tSI\tlog10 IAP\tlog10 K")
    assert [(m.mineral, m.formula) for m in result.minerals] == [tuple(row[:2]) for row in rows]
    for mineral, row in zip(result.minerals, rows):
        assert [four(mineral.si), four(mineral.log10_iap), four(mineral.log10_k)] == row[2:]
        assert mineral.si == pytest.approx(mineral.log10_iap - mineral.log10_k, abs=1e-12)
    assert [f"# {note}" for note in result.notes] == [l for l in lines if l.startswith("# ")][1:]
    assert f"water activity\t{four(result.water_activity)}" in lines


def test_a_solubility_is_the_texts_unrounded(cli):
    result = ionetta.solubility("Gypsum", "2 NaCl")
    lines = cli("solubility", "Gypsum", "2 NaCl").stdout.decode().splitlines()
    assert result.saturates and result.mineral == "Gypsum"
    assert f"dissolved\t{ionetta.round8(result.dissolved):.8f}" in lines
    assert f"solubility\t{ionetta.round8(result.molality):.8f}" in lines
    ions = rows_under(lines, "ion\tz\tmol/kg\tsize\tb\tgamma\tlog10 gamma")
    for (formula, molality), row in zip(result.saturated.items(), ions):
        assert formula == row[0]
        # The text writes a molality to 15 significant digits.
        assert Decimal(row[2]) == Decimal(f"{molality:.15g}")


def test_scaling_limits_are_the_texts_unrounded(cli):
    result = ionetta.evaporation(SEAWATER)
    lines = cli("evaporation", SEAWATER).stdout.decode().splitlines()
    rows = rows_under(lines, "mineral\tformula\tfactor\tionic strength\twater activity")
    saturating = [limit for limit in result.limits if limit.saturates]
    assert saturating and saturating == result.limits[:len(saturating)]
    factors = [limit.factor for limit in saturating]
    assert factors == sorted(factors) and factors[0] >= 1
    for limit, row in zip(saturating, rows):
        assert [limit.mineral, limit.formula, four(limit.factor), four(limit.ionic_strength),
                four(limit.water_activity)] == row
        assert limit.si == 0


FAILURES = [
    pytest.param(lambda: ionetta.solubility("Gipsum"), ["solubility", "Gipsum"], ionetta.Error,
                 id="unknown mineral"),
    pytest.param(lambda: ionetta.saturation("0.1 NaCl 0.1 Xy"), ["saturation", "0.1 NaCl 0.1 Xy"],
                 ionetta.CompositionError, id="unknown formula"),
    pytest.param(lambda: ionetta.evaporation("0.1 NaCl", temperature=120),
                 ["--temperature", "120", "evaporation", "0.1 NaCl"], ionetta.Error,
                 id="temperature above 100"),
    pytest.param(lambda: ionetta.saturation("0.1 NaCl", temperature="x"),
                 ["--temperature", "x", "saturation", "0.1 NaCl"], ionetta.NumberTextError,
                 id="temperature that is no number"),
]


@pytest.mark.parametrize("call, arguments, error_type", FAILURES)
def test_failures_carry_the_clis_messages(call, arguments, error_type, cli):
    with pytest.raises(error_type) as raised:
        call()
    message = cli_message(cli(*arguments, check=False).stderr)
    for prefix in ("--temperature: ", "solubility: ", "saturation: ", "evaporation: "):
        message = message.removeprefix(prefix)
    assert str(raised.value).rstrip(".") == message.rstrip(".")


@pytest.mark.parametrize(
    "composition, term",
    [
        pytest.param("0.01 CaCl2\u00b76H2O 0.1 Zz", "0.1 Zz", id="after a middle dot"),
        pytest.param("0.5 Na\u2082SO\u2084 + 0.1 NaCl", "0.5 Na\u2082SO\u2084", id="subscripts"),
    ],
)
def test_a_mineral_commands_composition_error_spans_its_term(composition, term):
    with pytest.raises(ionetta.CompositionError) as raised:
        ionetta.evaporation(composition)
    error = raised.value
    assert composition[error.start:error.start + error.length] == term


# From tests/calc/density_reference.py: composition, scale, °C, density (kg/L), and
# each salt's concentration on the other scale.
DENSITIES = [
    pytest.param("1 NaCl", "molal", 25, 1.0361224000783817, [0.97890538058328846], id="NaCl"),
    pytest.param("1 NaCl", "molal", 80, 1.0089781019174044, [0.95326005188474127], id="at 80"),
    pytest.param("0.5 KCl\u00b7MgCl2\u00b76H2O", "molal", 25, 1.0557471930643219,
                 [0.48656653089207799, 0.48656653089207799], id="a double salt"),
    pytest.param("2 CaCl2", "molar", 25, 1.1662649888948016, [2.1180046527487590], id="molar"),
]


@pytest.mark.parametrize("composition, scale, celsius, expected, others", DENSITIES)
def test_density_is_the_references(composition, scale, celsius, expected, others):
    result = ionetta.density(composition, celsius, concentration=scale)
    assert result.density == pytest.approx(expected, rel=1e-15)
    other = [salt.molarity if scale == "molal" else salt.molality for salt in result.salts]
    assert other == pytest.approx(others, rel=1e-15)
    for salt in result.salts:
        assert salt.molarity == pytest.approx(salt.molality * result.water_per_litre, rel=1e-15)
    assert result.notes == []


def test_density_notes_and_refusals():
    assert "extrapolated" in ionetta.density("1 KCl", 0).notes[0]
    with pytest.raises(ionetta.CompositionError) as raised:
        ionetta.density("0.1 NaCl + 0.1 Na+")
    assert raised.value.start == len("0.1 NaCl + ")
    with pytest.raises(ValueError):
        ionetta.density("1 NaCl", concentration="normal")

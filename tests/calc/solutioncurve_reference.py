#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The reference values of the concentration axis in tests/calc/solutioncurve_test.cpp,
# computed apart from the program with Python's standard library alone, on the
# density model of tests/calc/density_reference.py (40 decimal digits):
#  - a solution typed in one scale and read in the other: each ion's concentration
#    and the ionic strength after the conversion, and the density, rounded as the
#    solution's text rounds them (eight and five decimals);
#  - the factor c / (m rho_w) that turns the Debye-Hueckel family's molar y+- into
#    the molal gamma+-, rho_w being Kell's density of pure water in kg/L;
#  - the measured points of the data files, read as plain text.
import contextlib
import io
import os
import sys
from decimal import Decimal as D

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
# The density script prints its own table when it runs; only its functions are wanted.
with contextlib.redirect_stdout(io.StringIO()):
    import density_reference as density


def molar_to_molal(salts, t):
    m = density.from_molarities(salts, t)
    rho, u, _ = density.from_molalities(list(zip([f for f, _ in salts], m)), t)
    return m, rho


def main():
    print("-- typed in mol/L, read in mol/kg (Pitzer)")
    for label, salts, charges in [
        ("2 CaCl2 at 25", [("CaCl2", "2")], [(2, 1), (-1, 2)]),
        ("5.3017 NaCl at 25", [("NaCl", "5.3017")], [(1, 1), (-1, 1)]),
    ]:
        m, rho = molar_to_molal(salts, 25)
        ions = [m[0] * count for _, count in charges]
        strength = sum(c * z * z for c, (z, _) in zip(ions, charges)) / 2
        print(f"{label}: density {rho:.5f}  ions " + " ".join(f"{c:.8f}" for c in ions) +
              f"  I {strength:.8f}")
    m, rho = molar_to_molal([("CaCl2", "0.01")], 25)
    print(f"0.01 mol/L CaCl2 at 25, read as typed: density {rho:.5f}")
    print("-- typed in mol/kg, read in mol/L (Debye-Hueckel)")
    for label, salts, t in [("1 NaCl at 25", [("NaCl", "1")], 25),
                            ("1 NaCl at 37", [("NaCl", "1")], 37)]:
        rho, u, c = density.from_molalities(salts, t)
        print(f"{label}: density {rho:.5f}  molarity {c[0]:.8f}")
    print("-- the mineral commands typed in mol/L (tests/cli/cases.txt)")
    for label, salts in [("1 NaCl 0.01 CaSO4", [("NaCl", "1"), ("CaSO4", "0.01")]),
                         ("2 NaCl", [("NaCl", "2")])]:
        m, rho = molar_to_molal(salts, 25)
        print(f"{label}: density {rho:.5f}  m " + " ".join(f"{x:.8f}" for x in m))
    print("-- molal gamma+- over molar y+- for NaCl at 25 C")
    water = density.kell(25) / 1000
    for m in ("1", "6"):
        rho, u, c = density.from_molalities([("NaCl", m)], 25)
        print(f"{m} mol/kg: {c[0] / D(m) / water:.17g}")


main()

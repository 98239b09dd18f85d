#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The reference values of tests/calc/density_test.cpp, computed apart from the
# program with Python's standard library alone, in decimal arithmetic of 40 digits:
#  - pure water's density by Kell (J. Chem. Eng. Data 20, 97, 1975, eq. 16);
#  - each solute's apparent density and the solution's density by Laliberte and
#    Cooper's equations as the header of data/laliberte-density.tsv writes them, the
#    parameters read from that file (each number taken as the double nearest its
#    text, as the program reads it);
#  - molalities from molarities by bisection on the kilograms of water in a litre
#    of solution, a formulation of its own (the program solves for the mass
#    fraction of the solutes by Newton's method).
# Prints the values the test's tables hold.
import decimal
from decimal import Decimal as D

from datatable_reference import read_table

decimal.getcontext().prec = 40


def read_solutes():
    table = {}
    for fields in read_table("laliberte-density.tsv")[1]:
        exact = [D(float(f)) for f in fields[2:11]]
        table[fields[1]] = {"M": exact[0], "c": exact[1:6], "tmin": exact[6], "tmax": exact[7],
                            "wmax": exact[8]}
    return table


TABLE = read_solutes()


def kell(t):
    t = D(t)
    num = (((((D("-280.54253e-12") * t + D("105.56302e-9")) * t - D("46.170461e-6")) * t
             - D("7.9870401e-3")) * t + D("16.945176")) * t + D("999.83952"))
    return num / (D("16.879850e-3") * t + 1)


def apparent(formula, u, t):
    c0, c1, c2, c3, c4 = TABLE[formula]["c"]
    t = D(t)
    return (c0 * u + c1) * (D("1e-6") * (t + c4) ** 2).exp() / (u + c2 + c3 * t)


def from_molalities(salts, t):
    """salts: [(formula, molality)]; returns density kg/L, 1 - w_w, molarities."""
    grams = sum(D(m) * TABLE[f]["M"] for f, m in salts)
    solution = 1000 + grams
    u = grams / solution
    volume = (1000 / solution) / kell(t)
    for f, m in salts:
        volume += (D(m) * TABLE[f]["M"] / solution) / apparent(f, u, t)
    rho = 1 / volume / 1000
    water_per_litre = rho * 1000 / solution
    return rho, u, [D(m) * water_per_litre for f, m in salts]


def from_molarities(salts, t):
    """salts: [(formula, molarity)]; returns the molalities by bisection on k, the kg
    of water in a litre of solution, where k = rho(m) w_w(m) for m = c / k."""
    def excess(k):
        rho, u, _ = from_molalities([(f, D(c) / k) for f, c in salts], t)
        return rho * (1 - u) - k
    low, high = D("0.05"), D("1.1")
    for _ in range(200):
        mid = (low + high) / 2
        if excess(mid) > 0:
            low = mid
        else:
            high = mid
    k = (low + high) / 2
    return [D(c) / k for f, c in salts]


def show(label, value):
    print(f"{label}: {value:.17g}")


def main():
    for t in (0, 5, 25, 80):
        show(f"Kell {t} C (kg/m^3)", kell(t))
    print("-- one salt and mixtures, from molalities: density kg/L, molarities mol/L")
    cases = [
        ("NaCl 1 at 0", [("NaCl", "1")], 0),
        ("NaCl 1 at 25", [("NaCl", "1")], 25),
        ("NaCl 1 at 80", [("NaCl", "1")], 80),
        ("CaCl2 1 at 25 (CaCl2.6H2O)", [("CaCl2", "1")], 25),
        ("sea salts at 25", [("NaCl", "0.48"), ("MgCl2", "0.05"), ("Na2SO4", "0.03"),
                             ("KCl", "0.01"), ("CaCl2", "0.01")], 25),
        ("NaCl + MgSO4 at 0", [("NaCl", "0.5"), ("MgSO4", "0.2")], 0),
        ("NaCl + CaCl2 + KCl at 80", [("NaCl", "1"), ("CaCl2", "0.5"), ("KCl", "0.2")], 80),
        ("carnallite 0.5 at 25", [("KCl", "0.5"), ("MgCl2", "0.5")], 25),
        ("langbeinite 0.1 at 25", [("K2SO4", "0.1"), ("MgSO4", "0.2")], 25),
        ("KCl 0.1 at 5 (edge)", [("KCl", "0.1")], 5),
        ("KCl 0.1 at 0 (past)", [("KCl", "0.1")], 0),
        ("NaCl 6.19 at 25 (edge)", [("NaCl", "6.19")], 25),
        ("NaCl 6.2 at 25 (past)", [("NaCl", "6.2")], 25),
        ("2 NaCl + 3 CaCl2 at 25", [("NaCl", "2"), ("CaCl2", "3")], 25),
        ("0.1 KCl + 6.3 NaCl at 0 (both past)", [("KCl", "0.1"), ("NaCl", "6.3")], 0),
    ]
    for label, salts, t in cases:
        rho, u, c = from_molalities(salts, t)
        print(f"{label}: rho {rho:.17g}  1-w_w {u:.10g}  c " + " ".join(f"{x:.17g}" for x in c))
    wmax = TABLE["NaCl"]["wmax"]
    show("NaCl molality at its largest mass fraction", 1000 * wmax / (TABLE["NaCl"]["M"] * (1 - wmax)))
    print("-- from molarities: molalities mol/kg")
    for label, salts, t in [
        ("NaCl 5.3017 mol/L at 25", [("NaCl", "5.3017")], 25),
        ("CaCl2 2 mol/L at 25", [("CaCl2", "2")], 25),
        ("NaCl 1 + CaCl2 0.5 + KCl 0.2 mol/L at 80", [("NaCl", "1"), ("CaCl2", "0.5"), ("KCl", "0.2")], 80),
    ]:
        m = from_molarities(salts, t)
        rho, u, _ = from_molalities(list(zip([f for f, _ in salts], m)), t)
        print(f"{label}: m " + " ".join(f"{x:.17g}" for x in m) + f"  rho {rho:.17g}")
    print("-- NaCl at 25 C: molality, density kg/L, molarity mol/L")
    for m in ("0.1", "0.25", "0.5", "0.75", "1", "2", "3", "4", "5", "6"):
        rho, u, c = from_molalities([("NaCl", m)], 25)
        print(f"{m}\t{rho:.5f}\t{c[0]:.4f}")


main()

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The reference values of tests/calc/saturation_test.cpp, computed apart from the
program in Python's floats with the standard library alone: gamma and a_w by the
mixture sums of tests/calc/pitzer_reference.py (J by Gauss-Legendre integration of
its definition), log K by tests/calc/minerals_reference.py, then
  - SI = log10 IAP - log10 K, IAP = prod (m gamma)^nu a_w^nu_w;
  - solubilities by bisection of SI in the amount dissolved per kg of the water at
    the start, the water of crystallisation added to the solvent;
  - concentration factors at saturation by stepping ln F by 0.01 and bisecting.
Prints the C++ table rows."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import minerals_reference as mr  # noqa: E402
import pitzer_reference as pr  # noqa: E402

MW = 0.01801528
MINERALS = {row["mineral"]: row for row in mr.rows()}


def reaction(name):
    words = MINERALS[name]["reaction"].split()
    species = {}
    for i in range(0, len(words), 2):
        species[words[i + 1]] = species.get(words[i + 1], 0.0) + float(words[i])
    water = species.pop("H2O", 0.0)
    return species, water


def saturation_index(name, molal, t):
    species, water = reaction(name)
    gammas, phi, aw = pr.mixture(dict(molal), t)
    log_iap = sum(nu * math.log10(molal[i] * gammas[i]) for i, nu in species.items())
    log_iap += water * math.log10(aw)
    return log_iap - mr.log_k(MINERALS[name], t)


def dissolved(name, start, x):
    species, water = reaction(name)
    kg = 1 + water * MW * x
    ions = dict(start)
    for i in species:
        ions.setdefault(i, 0.0)
    return {i: (m + species.get(i, 0.0) * x) / kg for i, m in ions.items()}, kg


def solubility(name, start, t, low, high):
    for _ in range(200):
        middle = (low + high) / 2
        molal, _ = dissolved(name, start, middle)
        if saturation_index(name, molal, t) < 0:
            low = middle
        else:
            high = middle
    x = (low + high) / 2
    _, kg = dissolved(name, start, x)
    return x, x / kg


def factor(name, molal, t):
    def si(ln_f):
        return saturation_index(name, {i: m * math.exp(ln_f) for i, m in molal.items()}, t)
    step = 0
    while si(step / 100) < 0:
        step += 1
    low, high = (step - 1) / 100, step / 100
    for _ in range(60):
        middle = (low + high) / 2
        if si(middle) < 0:
            low = middle
        else:
            high = middle
    return math.exp((low + high) / 2)


SEAWATER = {"Na+": 0.4884, "Cl-": 0.606, "Mg+2": 0.084, "SO4-2": 0.04, "Ca+2": 0.0107,
            "K+": 0.0106, "HCO3-": 0.0024}

if __name__ == "__main__":
    print("// mineral, composition, t, dissolved, solubility")
    for name, text, start, t, low, high in (
            ("Halite", "", {}, 0, 5, 8), ("Halite", "", {}, 25, 5, 8),
            ("Halite", "", {}, 100, 5, 8), ("Gypsum", "", {}, 25, 0.001, 0.1),
            ("Gypsum", "1 NaCl", {"Na+": 1, "Cl-": 1}, 25, 0.001, 0.2),
            ("Gypsum", "3 NaCl", {"Na+": 3, "Cl-": 3}, 25, 0.001, 0.2),
            ("Gypsum", "5 NaCl", {"Na+": 5, "Cl-": 5}, 25, 0.001, 0.2),
            ("Gypsum", "0.05 CaCl2 0.05 Na2SO4",
             {"Ca+2": 0.05, "Cl-": 0.1, "Na+": 0.1, "SO4-2": 0.05}, 25, -0.05, 0),
            ("Mirabilite", "", {}, 20, 0.1, 5), ("Thenardite", "", {}, 20, 1, 6),
            ("Mirabilite", "", {}, 35, 0.1, 60), ("Thenardite", "", {}, 35, 1, 6)):
        x, m = solubility(name, start, t, low, high)
        print(f'{{"{name}", "{text}", {t}, {x:.10f}, {m:.10f}}},')
    print("// seawater: mineral, SI")
    for name in ("Gypsum", "Anhydrite", "Halite", "Mirabilite", "Epsomite", "Glauberite"):
        print(f'{{"{name}", {saturation_index(name, SEAWATER, 25):.10f}}},')
    print("// 5 NaCl 1 CaCl2: SI of halite")
    print(f"{saturation_index('Halite', {'Na+': 5.0, 'Cl-': 7.0, 'Ca+2': 1.0}, 25):.10f}")
    print("// seawater: mineral, factor at saturation")
    for name in ("Gypsum", "Halite"):
        print(f'{{"{name}", {factor(name, SEAWATER, 25):.10f}}},')

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The reference values of tests/calc/solution_test.cpp, computed apart from the
# program: Python's decimal module at 50 digits, from the decimal inputs, with the
# textbook forms of the four equations and of the mean activity coefficient.
# Prints the C++ table rows; a value whose fifth decimal lies near a tie is marked.
from decimal import Decimal as D, getcontext

getcontext().prec = 50
A, B = D("0.5092"), D("0.3286")
# formula: z, Kielland's size, Truesdell-Jones a and b (data/ions.tsv, data/truesdell-jones.tsv)
IONS = {
    "Ca+2": (2, D("6.0"), D("5"), D("0.165")),
    "Cl-": (-1, D("3.0"), D("3.5"), D("0.015")),
    "SO4-2": (-2, D("4.0"), D("5"), D("-0.04")),
    "Al+3": (3, D("9.0"), D("9"), D("0")),
    "Na+": (1, D("4.0"), D("4"), D("0.075")),
    "K+": (1, D("3.0"), D("3.5"), D("0.015")),
    "Mg+2": (2, D("8.0"), D("5.5"), D("0.2")),
}


def log10_gamma(equation, ion, i):
    z, size, a, b = IONS[ion]
    s = i.sqrt()
    if equation == "edh":
        return -A * z * z * s / (1 + B * size * s)
    if equation == "limiting":
        return -A * z * z * s
    if equation == "davies":
        return -A * z * z * (s / (1 + s) - D("0.3") * i)
    return -A * z * z * s / (1 + B * a * s) + b * i


def four_decimals(x):
    scaled = x * 10000
    near_tie = abs(scaled - scaled.to_integral_value(rounding="ROUND_FLOOR") - D("0.5")) < D("1e-6")
    return str(scaled.quantize(D(1)) / 10000), near_tie


def gamma(log10):
    return (log10 * D(10).ln()).exp()


print("// equation, ion, I, -log10 gamma, gamma")
for equation in ("edh", "limiting", "davies", "truesdell-jones"):
    for ion in ("Ca+2", "Cl-", "SO4-2", "Al+3"):
        for i in ("0.001", "0.045", "0.5"):
            lg = log10_gamma(equation, ion, D(i))
            g, tie = four_decimals(gamma(lg))
            print(f'{{"{equation}", "{ion}", {i}, {-lg:.17e}, "{g}"}},{" // NEAR TIE" if tie else ""}')

print("// composition, equation, ionic strength as written, mean gamma")
# A double salt's gamma+- is over all its ions: (prod gamma_i^n_i)^(1/sum n_i).
for salt, c, ions in (("NaCl", "0.01", (("Na+", 1), ("Cl-", 1))),
                      ("CaCl2", "0.01", (("Ca+2", 1), ("Cl-", 2))),
                      ("Na2SO4", "0.1", (("Na+", 2), ("SO4-2", 1))),
                      ("Al2(SO4)3", "0.002", (("Al+3", 2), ("SO4-2", 3))),
                      ("KCl\u00B7MgCl2\u00B76H2O", "0.01", (("K+", 1), ("Mg+2", 1), ("Cl-", 3))),
                      ("K2SO4\u00B7Al2(SO4)3\u00B724H2O", "0.001",
                       (("K+", 2), ("Al+3", 2), ("SO4-2", 4)))):
    i = D(c) * sum(n * IONS[ion][0] ** 2 for ion, n in ions) / 2
    for equation in ("edh", "truesdell-jones"):
        lg = sum(n * log10_gamma(equation, ion, i) for ion, n in ions) / sum(n for _, n in ions)
        g, tie = four_decimals(gamma(lg))
        print(f'{{"{c} {salt.replace(chr(0xB7), chr(92) + "u00B7")}", "{equation}", "{i:.8f}", "{g}"}},{" // NEAR TIE" if tie else ""}')

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints log10 K of a few minerals of data/pitzer-phases.tsv at temperatures, for
tests/calc/minerals_test.cpp: one of each form the data gives (an analytical
expression; van 't Hoff with delta_h in kcal/mol, in kJ/mol and with no unit, read
as kJ/mol; a log_k alone), taken apart from the program in Python's floats."""

import math

from datatable_reference import read_table

R = 8.314462618  # J/(mol K)
KCAL = 4.184


def rows():
    header, fields = read_table("pitzer-phases.tsv")
    for row in fields:
        yield dict(zip(header, row))


def log_k(row, celsius):
    t = celsius + 273.15
    a = [row[f"A{i}"] for i in range(1, 7)]
    if any(a):
        a = [float(v) for v in a]
        return a[0] + a[1] * t + a[2] / t + a[3] * math.log10(t) + a[4] / t ** 2 + a[5] * t ** 2
    k = float(row["log_k"])
    if not row["delta_h"]:
        return k
    value, *unit = row["delta_h"].split()
    kj = float(value) * (KCAL if unit and unit[0].startswith("kcal") else 1)
    return k - kj * 1000 / (R * math.log(10)) * (1 / t - 1 / 298.15)


if __name__ == "__main__":
    for row in rows():
        if row["mineral"] in ("Gypsum", "Brucite", "Artinite", "Magnesite", "Burkeite",
                              "Bloedite"):
            values = ", ".join(f"{log_k(row, c):.10f}" for c in (0, 25, 60, 100))
            print(f'{{"{row["mineral"]}", {{{values}}}}},')

# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a table of data/ for the reference scripts beside this one: tab-separated
rows under one header line, comment lines beginning with "#"."""

from pathlib import Path

DATA = Path(__file__).resolve().parents[2] / "data"


def read_table(name):
    """The header's names of data/<name> and its rows, each a list of its fields."""
    lines = [l for l in (DATA / name).read_text(encoding="utf-8").splitlines()
             if l and not l.startswith("#")]
    return lines[0].split("\t"), [line.split("\t") for line in lines[1:]]

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The frames of tests/plotdata/plotframe_test.cpp, computed apart from the program
# in Python's own doubles: a range of one value widened by a tenth of it (by 1 at
# 0), the curve's height widened by 5 % above and below, and the ionic strengths
# beyond 0.1 mol/L (the extended Debye-Huckel equation's usual range) shaded.
# Prints the C++ table rows, each double as a hex float.
USUAL_RANGE_END = 0.1

CASES = [
    # name, (xMin, xMax, yMin, yMax) or None for no points
    ("a sweep to 1", (0.0, 1.0, 0.6, 1.0)),
    ("within the usual range", (0.0, 0.05, 0.8, 1.0)),
    ("one point at 0", (0.0, 0.0, 1.0, 1.0)),
    ("one point beyond the range", (0.5, 0.5, -0.25, -0.25)),
    ("starting beyond the range", (0.2, 0.4, 0.7, 0.75)),
    ("no points", None),
]


def drawable(low, high):
    if high > low:
        return low, high
    margin = 1.0 if low == 0 else abs(low) * 0.1
    return low - margin, high + margin


for name, span in CASES:
    if span is None:
        x, y = (0.0, 1.0), (0.0, 1.0)
    else:
        x, y = drawable(span[0], span[1]), drawable(span[2], span[3])
    margin = (y[1] - y[0]) * 0.05
    y = (y[0] - margin, y[1] + margin)
    shaded = x[1] > USUAL_RANGE_END
    shading = (max(USUAL_RANGE_END, x[0]), x[1])
    given = "{}" if span is None else "{%s}" % ", ".join(float.hex(v) for v in span)
    print(
        '{"%s", %s, {%s, %s}, {%s, %s}, %s, {%s, %s}},'
        % (name, given, *map(float.hex, x), *map(float.hex, y), "true" if shaded else "false",
           *map(float.hex, shading))
    )

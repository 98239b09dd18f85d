#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""ionetta.gamma over 10^7 ionic strengths on all processors, beside numpy's one-liner
of the same equation in double precision on the same array, in one run.

Usage: PYTHONPATH=build/python bench/python_gamma.py [POINTS]
The module computes in extended precision with the program's error rules; the
one-liner in double with none. The best of five runs of each is printed.
"""
import os
import sys
import time

import numpy as np

import ionetta


def best_of(runs, work):
    times = []
    for _ in range(runs):
        started = time.perf_counter()
        work()
        times.append(time.perf_counter() - started)
    return min(times)


def main():
    points = int(sys.argv[1]) if len(sys.argv) > 1 else 10**7
    A, B, z, r = 0.5092, 0.3286, 1, 4.0
    strengths = np.linspace(0, 1, points)
    module = best_of(5, lambda: ionetta.gamma(strengths, z=z, A=A, B=B, radius=r))
    one_liner = best_of(
        5, lambda: 10 ** (-A * z * z * np.sqrt(strengths) / (1 + B * r * np.sqrt(strengths)))
    )
    gap = np.max(np.abs(ionetta.gamma(strengths) -
                        10 ** (-A * z * z * np.sqrt(strengths) / (1 + B * r * np.sqrt(strengths)))))
    print(f"{points} points, {os.cpu_count()} processors, ionetta {ionetta.__version__}")
    print(f"ionetta.gamma      {module * 1e3:8.1f} ms  {module / points * 1e9:6.2f} ns a point")
    print(f"numpy one-liner    {one_liner * 1e3:8.1f} ms  {one_liner / points * 1e9:6.2f} ns a point")
    print(f"largest difference {gap:.3g}")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""ionetta.solution of seawater by Pitzer's equations beside the core's computeSolution
of the same text, in one run: the difference is the binding's own cost a call.

Usage: PYTHONPATH=build/python:build/bench bench/python_solution.py [CALLS]
(build/ configured with -DIONETTA_BUILD_BENCHMARKS=ON). The fastest of seven rounds
of each is printed, per call.
"""
import sys
import time

import ionetta
import _solution_timing

SEAWATER = "0.4884 Na+ 0.606 Cl- 0.084 Mg+2 0.04 SO4-2 0.0107 Ca+2 0.0106 K+ 0.0024 HCO3-"
ROUNDS = 7


def module_seconds_per_call(calls):
    best = None
    for _ in range(ROUNDS):
        started = time.perf_counter()
        for _ in range(calls):
            ionetta.solution(SEAWATER, model="pitzer")
        per_call = (time.perf_counter() - started) / calls
        best = per_call if best is None else min(best, per_call)
    return best


def main():
    calls = int(sys.argv[1]) if len(sys.argv) > 1 else 20000
    core = _solution_timing.seconds_per_call(SEAWATER, "pitzer", calls, ROUNDS)
    module = module_seconds_per_call(calls)
    core_again = _solution_timing.seconds_per_call(SEAWATER, "pitzer", calls, ROUNDS)
    core = min(core, core_again)
    print(f"seawater by Pitzer, {calls} calls a round, fastest of {ROUNDS}, ionetta {ionetta.__version__}")
    print(f"core computeSolution  {core * 1e6:8.2f} µs a call")
    print(f"ionetta.solution      {module * 1e6:8.2f} µs a call")
    print(f"the binding's own     {(module - core) * 1e6:8.2f} µs a call")


if __name__ == "__main__":
    main()

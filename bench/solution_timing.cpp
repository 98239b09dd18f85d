// SPDX-License-Identifier: GPL-3.0-or-later
// The core's side of bench/python_solution.py: computeSolution of a composition,
// timed in C++ in the same process as the module's ionetta.solution, so that the
// difference is what the binding itself costs a call.

#include <pybind11/pybind11.h>

#include <chrono>
#include <string>

#include "calc/chem/solution.h"
#include "calc/commands.h"
#include "calc/solutioncommand.h"

namespace {

// Seconds per call of computeSolution over `calls` calls, the fastest of `rounds`.
double secondsPerCall(const std::string& composition, const std::string& model, int calls,
                      int rounds) {
    ionetta::useProgramEnvironment();
    ionetta::SolutionInput input;
    input.composition = composition;
    input.equation = ionetta::findEquation(model)->equation;
    input.a = "0.5092";
    input.b = "0.3286";
    double best = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto started = std::chrono::steady_clock::now();
        double sink = 0;
        for (int call = 0; call < calls; ++call) {
            sink += ionetta::computeSolution(input).ionicStrength;
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
        const double perCall = spent.count() / calls;
        if (round == 0 || perCall < best) {
            best = perCall;
        }
        if (sink < 0) {
            throw std::runtime_error("a negative ionic strength");
        }
    }
    return best;
}

}  // namespace

PYBIND11_MODULE(_solution_timing, module) {
    module.def("seconds_per_call", &secondsPerCall, pybind11::arg("composition"),
               pybind11::arg("model"), pybind11::arg("calls"), pybind11::arg("rounds"));
}

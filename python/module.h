// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The compiled part of the Python module (ionetta._ionetta): a front end over the
// same core as the window, ionetta-cli and the page, binding calc/, files/ and
// platform/ and nothing of Qt. It has no rule of its own: every number is the
// core's, every text and message too. The package's Python part (ionetta/) gives
// the names users call, their documentation and the exception classes; each area
// binds itself here from a file of its own, so that a new area is a new file and
// one line in module.cpp.

#include <pybind11/pybind11.h>

namespace ionetta::python {

namespace py = pybind11;

// γ, the roundings and their arrays (arrays.cpp).
void bindArrays(py::module_& module);
// A sweep, its arrays and its results file (sweep.cpp).
void bindSweep(py::module_& module);
// A composition's solution by one of the equations (solution.cpp).
void bindSolution(py::module_& module);
// Saturation, solubility and evaporation of minerals, and the density (minerals.cpp).
void bindMinerals(py::module_& module);
// Kielland's ions and water's A and B (tables.cpp).
void bindTables(py::module_& module);

}  // namespace ionetta::python

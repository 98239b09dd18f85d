// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The core's failures as the module's exceptions: ionetta.NumberTextError for a text
// that is no number, ionetta.ArithmeticFault for the arithmetic's three conditions,
// ionetta.FileError for a file, ionetta.CompositionError for a composition and
// ionetta.Error for every other; each carries the error report's text, by the core's
// one rule (calc/failure.h).

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

namespace ionetta::python {

namespace py = pybind11;

// Takes the exception classes from the package's Python part and makes them what a
// core failure crossing into Python becomes.
void registerFailures(py::module_& module);

// Sets the Python exception for `failure`; `where`, when not empty, comes before the
// message ("At index 3") and `index` is the exception's index attribute. Needs the
// interpreter's lock.
[[noreturn]] void raiseFailure(std::exception_ptr failure, const std::string& where = {},
                               py::object index = py::none());

// As raiseFailure, for a failure of reading `composition`: a CompositionError gets
// the span of the term it names as its start and length, in the text's characters.
[[noreturn]] void raiseCompositionFailure(std::exception_ptr failure,
                                          const std::string& composition);

// Within the interpreter's lock: a pending Ctrl+C, or any other signal whose handler
// raises, becomes that exception here.
void raiseIfSignalled();

}  // namespace ionetta::python

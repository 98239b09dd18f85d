// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the module's keywords become the program's texts: a decimal separator, and a
// field's text given as a text or as a number, which the program writes as it
// writes numbers.

#include <optional>
#include <string>

#include <pybind11/pybind11.h>

#include "calc/chem/density.h"

namespace ionetta::python {

namespace py = pybind11;

// The separator a decimal_separator keyword names; ValueError for any other text.
char separatorOf(const std::string& text);

// A text as it stands, a number as the program writes numbers (1.0 becomes "1");
// TypeError for anything else.
std::string fieldText(const py::handle& value, char separator);

// The scale a concentration keyword names ("molar", "molal"), none for None;
// ValueError for any other.
std::optional<ConcentrationScale> scaleOf(const py::object& name);

// The character offset in UTF-8 `text` of the byte offset `bytes`.
std::size_t charactersBefore(const std::string& text, std::size_t bytes);

}  // namespace ionetta::python

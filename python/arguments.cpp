// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/arguments.h"

#include <algorithm>

#include "calc/chem/solution.h"
#include "calc/number/decimalseparator.h"
#include "calc/number/numberwriting.h"

namespace ionetta::python {

char separatorOf(const std::string& text) {
    if (text.size() != 1 || !canBeDecimalSeparator(text.front())) {
        throw py::value_error(
            "decimal_separator must be one character that no number text "
            "holds otherwise, such as '.' or ','; not '" +
            text + "'");
    }
    return text.front();
}

std::string fieldText(const py::handle& value, char separator) {
    if (py::isinstance<py::str>(value)) {
        return value.cast<std::string>();
    }
    if (py::isinstance<py::bool_>(value) || !PyNumber_Check(value.ptr())) {
        throw py::type_error("a field's value is a text or a number, not " +
                             py::str(py::type::of(value)).cast<std::string>());
    }
    return writeNumberText(py::reinterpret_borrow<py::object>(value).cast<double>(), separator);
}

std::optional<ConcentrationScale> scaleOf(const py::object& name) {
    if (name.is_none()) {
        return std::nullopt;
    }
    const std::string text = py::str(name).cast<std::string>();
    if (const ScaleInfo* info =
            py::isinstance<py::str>(name) ? findConcentrationScale(text) : nullptr) {
        return info->scale;
    }
    std::string names;
    for (const ScaleInfo& info : concentrationScales) {
        names += (names.empty() ? "'" : " or '") + std::string(info.name) + "' (" +
                 std::string(info.choiceText) + ")";
    }
    throw py::value_error("concentration takes " + names + ", not " +
                          py::repr(name).cast<std::string>());
}

std::size_t charactersBefore(const std::string& text, std::size_t bytes) {
    // Every byte but a continuation byte (10xxxxxx) begins a character.
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(bytes, text.size()));
    return static_cast<std::size_t>(std::count_if(text.begin(), end, [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

}  // namespace ionetta::python

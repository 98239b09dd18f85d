// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/state.h"

#include "calc/number/decimalseparator.h"

namespace ionetta {

namespace {

struct FieldInfo {
    std::string_view name;
    std::string_view startupText;
};

constexpr std::array<FieldInfo, allFields.size()> fieldInfo{{
    {"zvalue", "1"},
    {"ParamA", "0.5092"},
    {"ParamB", "0.3286"},
    {"Radius", "4.0"},
    {"Ionic_Strength", "0.1"},
    {"Imin", "0.000"},
    {"Imax", "1"},
    {"Iinterval", "0.001"},
    {"activity_coeff", "0"},
}};

}  // namespace

std::string_view fieldName(Field field) {
    return fieldInfo[static_cast<std::size_t>(field)].name;
}

std::string startupText(Field field, char separator) {
    return withDecimalSeparator(fieldInfo[static_cast<std::size_t>(field)].startupText, separator);
}

CalculatorState::CalculatorState(char separator) {
    for (Field field : allFields) {
        setText(field, startupText(field, separator));
    }
}

}  // namespace ionetta

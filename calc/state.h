// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The calculator state: the main window's field texts and its results table.
// Commands read and write only this state, so they run and are tested without any
// window; the window binds its edit boxes and grid to it.

#include <array>
#include <string>
#include <string_view>

#include "calc/sweep/resultstable.h"

namespace ionetta {

// Named after the edit boxes that hold them.
enum class Field {
    zvalue,
    ParamA,
    ParamB,
    Radius,
    Ionic_Strength,
    Imin,
    Imax,
    Iinterval,
    activity_coeff,
};

inline constexpr std::array allFields{
    Field::zvalue, Field::ParamA, Field::ParamB,    Field::Radius,         Field::Ionic_Strength,
    Field::Imin,   Field::Imax,   Field::Iinterval, Field::activity_coeff,
};

std::string_view fieldName(Field field);
// The text a field holds at start-up, its decimals written with `separator`, so
// that the program can read its own start-up texts under any locale.
std::string startupText(Field field, char separator = '.');

class CalculatorState {
public:
    // The start-up texts with the separator in force when the program starts.
    explicit CalculatorState(char separator = '.');

    const std::string& text(Field field) const { return m_texts[index(field)]; }
    void setText(Field field, std::string text) { m_texts[index(field)] = std::move(text); }

    ResultsTable& table() noexcept { return m_table; }
    const ResultsTable& table() const noexcept { return m_table; }

private:
    static std::size_t index(Field field) { return static_cast<std::size_t>(field); }

    std::array<std::string, allFields.size()> m_texts;
    ResultsTable m_table;
};

}  // namespace ionetta

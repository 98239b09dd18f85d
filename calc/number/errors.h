// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ionetta {

// Base of every failure a command can report. what() is the text the user sees.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A field text that is not a number text; the message quotes the text.
class ConversionError : public Error {
public:
    explicit ConversionError(std::string_view text);
};

class InvalidOperationError : public Error {
public:
    InvalidOperationError();
};

class DivisionByZeroError : public Error {
public:
    DivisionByZeroError();
};

class OverflowError : public Error {
public:
    OverflowError();
};

// A result that cannot be shown: beyond the range of numbers, or too large for the
// decimals it is shown with. The message names the quantity and why.
class ResultRangeError : public Error {
public:
    explicit ResultRangeError(const std::string& message);
};

// A sweep asking for more rows than a table can count.
class SweepTooLargeError : public Error {
public:
    explicit SweepTooLargeError(const std::string& message);
};

// A sweep the user stopped before its last point. It ends the sweep as a failure
// at the point it reached would, but it is no failure to report.
class SweepCancelledError : public Error {
public:
    SweepCancelledError();
};

// A copied block whose text would be longer than where it goes takes (`holder`,
// such as "a browser's clipboard"); the message points to File › Save, which
// takes a table of any length.
class CopyTooLargeError : public Error {
public:
    CopyTooLargeError(std::size_t longestText, std::string_view holder);
};

// A temperature outside the range where what it is read for is known (`known`, such
// as "A and B of water"); the message quotes the temperature as it was given.
class TemperatureRangeError : public Error {
public:
    TemperatureRangeError(std::string_view text, std::string_view known);
};

// A name or formula that is no ion of the table; the message quotes the text and
// names the closest ions.
class UnknownIonError : public Error {
public:
    UnknownIonError(std::string_view text, const std::vector<std::string>& closest);
};

// A name that is no mineral of the compiled-in phases; the message quotes the text
// and names the closest minerals.
class UnknownMineralError : public Error {
public:
    UnknownMineralError(std::string_view text, const std::vector<std::string>& closest);
};

// Where a part of a user's text lies, in bytes of its UTF-8.
struct TextSpan {
    std::size_t start;
    std::size_t length;
};

// A composition that cannot be read: an unreadable or negative concentration, a
// formula that is no ion of the table nor a salt of two of them, an ion an equation
// has no data for. The message names the term; where the composition holds it, the
// error also knows where, so that a window can select it.
class CompositionError : public Error {
public:
    explicit CompositionError(const std::string& message);
    CompositionError(const std::string& message, TextSpan term);

    // The term the message names, in the composition's text; none where the
    // message names no one term (an empty composition, a formula read alone).
    const std::optional<TextSpan>& term() const noexcept { return m_term; }

private:
    std::optional<TextSpan> m_term;
};

// A line of the compiled-in ion table that does not hold what the table promises.
class IonTableError : public Error {
public:
    IonTableError(std::size_t line, const std::string& reason);
};

// The text an error report shows: the message, with a full stop appended when it
// is not empty and its last character comes after the full stop.
std::string reportText(std::string_view message);

// Quotes a user's text for a message, shortening a very long one in the middle so
// that an error box stays readable.
std::string quoteForMessage(std::string_view text);

}  // namespace ionetta

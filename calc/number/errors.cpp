// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/number/errors.h"

#include "calc/number/utf8.h"

namespace ionetta {

namespace {

// A quoted text longer than this is shortened in the middle.
constexpr std::size_t quotedTextLimit = 120;
constexpr std::size_t quotedEndLength = 50;

// Cuts at a character boundary so that a shortened UTF-8 text stays valid.
std::size_t headEnd(std::string_view text, std::size_t length) {
    while (length > 0 && isUtf8Continuation(text[length])) {
        --length;
    }
    return length;
}

std::size_t tailStart(std::string_view text, std::size_t start) {
    while (start < text.size() && isUtf8Continuation(text[start])) {
        ++start;
    }
    return start;
}

}  // namespace

std::string reportText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

std::string quoteForMessage(std::string_view text) {
    if (text.size() <= quotedTextLimit) {
        return "'" + std::string(text) + "'";
    }
    const std::string_view head = text.substr(0, headEnd(text, quotedEndLength));
    const std::string_view tail = text.substr(tailStart(text, text.size() - quotedEndLength));
    return "'" + std::string(head) + "\u2026" + std::string(tail) + "' (a text of " +
           std::to_string(text.size()) + " bytes, shortened here)";
}

ConversionError::ConversionError(std::string_view text)
    : Error(quoteForMessage(text) + " is not a valid number") {}

InvalidOperationError::InvalidOperationError() : Error("Invalid floating-point operation") {}

DivisionByZeroError::DivisionByZeroError() : Error("Floating-point division by zero") {}

OverflowError::OverflowError() : Error("Floating-point overflow") {}

ResultRangeError::ResultRangeError(const std::string& message) : Error(message) {}

SweepTooLargeError::SweepTooLargeError(const std::string& message) : Error(message) {}

SweepCancelledError::SweepCancelledError() : Error("Compute Multi-Values was cancelled") {}

CopyTooLargeError::CopyTooLargeError(std::size_t longestText, std::string_view holder)
    : Error("The selection is too large to copy: its text would be longer than the " +
            std::to_string(longestText) + " characters " + std::string(holder) +
            " takes. Select fewer rows, or save the table with File › Save") {}

TemperatureRangeError::TemperatureRangeError(std::string_view text, std::string_view known)
    : Error(quoteForMessage(text) + " is outside 0 to 100 degrees Celsius, where " +
            std::string(known) + " are known") {}

namespace {

// "a", "a and b", "a, b and c".
std::string alternatives(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            text += i + 1 == items.size() ? " and " : ", ";
        }
        text += items[i];
    }
    return text;
}

}  // namespace

UnknownIonError::UnknownIonError(std::string_view text, const std::vector<std::string>& closest)
    : Error(quoteForMessage(text) + " is no ion of Kielland's table" +
            (closest.empty() ? "" : "; the closest are " + alternatives(closest))) {}

UnknownMineralError::UnknownMineralError(std::string_view text,
                                         const std::vector<std::string>& closest)
    : Error(quoteForMessage(text) + " is no mineral of the Pitzer data" +
            (closest.empty() ? "" : "; the closest are " + alternatives(closest))) {}

CompositionError::CompositionError(const std::string& message) : Error(message) {}

CompositionError::CompositionError(const std::string& message, TextSpan term)
    : Error(message), m_term(term) {}

IonTableError::IonTableError(std::size_t line, const std::string& reason)
    : Error("The ion table is damaged at line " + std::to_string(line) + ": " + reason) {}

}  // namespace ionetta

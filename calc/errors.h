#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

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

// A sweep asking for more rows than a table can count or the machine can hold.
class SweepTooLargeError : public Error {
public:
    explicit SweepTooLargeError(const std::string& message);
};

// The text an error report shows: the message, with a full stop appended when it
// is not empty and its last character comes after the full stop.
std::string reportText(std::string_view message);

// Quotes a user's text for a message, shortening a very long one in the middle so
// that an error box stays readable.
std::string quoteForMessage(std::string_view text);

}  // namespace ionetta

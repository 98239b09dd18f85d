// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a composition from any bytes, and computing its solution. The first byte
// chooses the decimal separator and the equation; the rest is the composition.
// Beside the sanitizers: a text is read or refused with the program's own error,
// a refusal names a term, a character or an ion and knows where it is; what is read is made of
// known ions with concentrations not below zero and salts whose counts balance their charges, keeps
// every salt of a double salt, reads back the same from its terms' texts, and its ionic strength is
// written with eight decimals.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/number/errors.h"
#include "calc/solutioncommand.h"
#include "fuzz/fuzzcheck.h"

namespace {

using ionetta::fuzz::check;
using ionetta::fuzz::shown;

// The "." and "\u00B7" of a formula.
std::size_t separators(std::string_view formula) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < formula.size(); ++at) {
        count += formula[at] == '.' || formula.substr(at).starts_with("\u00B7") ? 1 : 0;
    }
    return count;
}

void checkRead(const ionetta::Composition& composition, std::string_view text, char separator) {
    std::string terms;
    for (const ionetta::CompositionTerm& term : composition.terms) {
        check(term.concentration >= 0, "a concentration is not negative", shown(text));
        if (term.isSalt) {
            for (const ionetta::SaltSplit& part : term.parts) {
                check(part.cation != nullptr && part.anion != nullptr &&
                          part.cation->charge * part.cationCount ==
                              -part.anion->charge * part.anionCount,
                      "a salt's counts balance its charges", shown(text));
            }
            // Without water, every separator begins a salt of its own: none is dropped.
            if (term.formula.find("H2O") == std::string::npos) {
                check(term.parts.size() == separators(term.formula) + 1,
                      "every part of a salt is read", shown(text));
            }
        } else {
            check(term.parts.size() == 1 &&
                      (term.parts[0].cation == nullptr) != (term.parts[0].anion == nullptr),
                  "an ion alone is one ion", shown(text));
        }
        terms += term.text + " ";
    }
    const ionetta::Composition again = ionetta::readComposition(terms, separator);
    check(again.ions.size() == composition.ions.size(), "the terms read back alike", shown(text));
    for (std::size_t i = 0; i < again.ions.size(); ++i) {
        check(again.ions[i].ion == composition.ions[i].ion &&
                  again.ions[i].concentration == composition.ions[i].concentration,
              "the terms read back alike", shown(text));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const char separator = (data[0] & 1) != 0 ? ',' : '.';
    const auto equation =
        static_cast<ionetta::ActivityEquation>((data[0] >> 1) % ionetta::activityEquations.size());
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        checkRead(ionetta::readComposition(text, separator), text, separator);
    } catch (const ionetta::CompositionError& error) {
        const std::string_view message = error.what();
        // A term, a character or byte with its place, or an ion whose terms add up
        // beyond the range of numbers: each with where it lies.
        const bool namesWhere =
            message.starts_with("the term '") || message.starts_with("the character U+") ||
            message.starts_with("the byte 0x") || message.starts_with("the concentration of ");
        check(namesWhere || message.starts_with("the composition is empty"),
              "a refusal names the term", shown(text));
        check(error.term().has_value() == namesWhere,
              "a refusal that names a term knows where it is", shown(text));
        check(!error.term() || error.term()->start + error.term()->length <= text.size(),
              "the term lies within the composition", shown(text));
        return 0;
    }
    const std::string a = separator == '.' ? "0.5092" : "0,5092";
    const std::string b = separator == '.' ? "0.3286" : "0,3286";
    try {
        const ionetta::SolutionCells solution = ionetta::solutionCells(
            ionetta::computeSolution({std::string(text), equation, a, b, separator}));
        const std::string& strength = solution.ionicStrength;
        check(strength.size() > 9 && strength[strength.size() - 9] == separator &&
                  strength.find_first_not_of("0123456789,.") == std::string::npos,
              "the ionic strength in fixed notation with eight decimals", shown(text));
        // Pitzer's equations give phi and a_w, the others neither.
        const bool pitzer = equation == ionetta::ActivityEquation::pitzer;
        check(solution.osmoticCoefficient.empty() != pitzer &&
                  solution.waterActivity.empty() != pitzer,
              "phi and a_w with Pitzer's equations alone", shown(text));
    } catch (const ionetta::Error&) {
        // Truesdell-Jones or Pitzer without data for an ion, or an ionic strength or a
        // gamma beyond the range the rounding can hold: the program's own errors.
    }
    return 0;
}

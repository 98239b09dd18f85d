// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a composition from any bytes, and computing its solution. The first byte
// chooses the decimal separator and the equation; the rest is the composition.
// Beside the sanitizers: a text is read or refused with the program's own error,
// a refusal names a term; what is read is made of known ions with concentrations
// not below zero and salts whose counts balance their charges, reads back the same
// from its terms' texts, and its ionic strength is written with eight decimals.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/errors.h"
#include "calc/solution.h"
#include "fuzz/fuzzcheck.h"

namespace {

using ionetta::fuzz::check;
using ionetta::fuzz::shown;

void checkRead(const ionetta::Composition& composition, std::string_view text, char separator) {
    std::string terms;
    for (const ionetta::CompositionTerm& term : composition.terms) {
        check(term.concentration >= 0, "a concentration is not negative", shown(text));
        const ionetta::SaltSplit& parts = term.parts;
        if (term.isSalt) {
            check(parts.cation != nullptr && parts.anion != nullptr &&
                      parts.cation->charge * parts.cationCount ==
                          -parts.anion->charge * parts.anionCount,
                  "a salt's counts balance its charges", shown(text));
        } else {
            check((parts.cation == nullptr) != (parts.anion == nullptr), "an ion alone is one ion",
                  shown(text));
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
        check(message.starts_with("the term '") || message.starts_with("the composition is empty"),
              "a refusal names the term", shown(text));
        return 0;
    } catch (const ionetta::Error&) {
        return 0;  // an ion's total beyond the double range: the overflow error
    }
    const std::string a = separator == '.' ? "0.5092" : "0,5092";
    const std::string b = separator == '.' ? "0.3286" : "0,3286";
    try {
        const ionetta::Solution solution =
            ionetta::computeSolution({std::string(text), equation, a, b, separator});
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

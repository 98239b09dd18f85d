// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/composition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/number/errors.h"
#include "calc/solutioncommand.h"

namespace ionetta {
namespace {

// The term a refusal names is found in the composition as typed, in bytes of its
// UTF-8 (the middle dot is two), blanks and all.
TEST(Composition, AnErrorKnowsWhereItsTermIs) {
    struct Case {
        const char* name;
        const char* composition;
        ActivityEquation equation;
        std::size_t start;
        const char* term;
    };
    const auto edh = ActivityEquation::extendedDebyeHuckel;
    const Case cases[] = {
        {"unknown formula", "0.01 NaCl 0.01 Xyz", edh, 10, "0.01 Xyz"},
        {"after a hydrate", "0.01 CuSO4\u00b75H2O 0.01 Xyz", edh, 17, "0.01 Xyz"},
        {"a name of two words", "0.1 NaCl  0.01 dihydrogen   phoshate", edh, 10,
         "0.01 dihydrogen   phoshate"},
        {"no concentration", "0.01 NaCl + NaCl", edh, 12, "NaCl"},
        {"a lone +", "  + 0.01 NaCl", edh, 2, "+"},
        {"no formula", "0.01 NaCl 0.02", edh, 10, "0.02"},
        {"negative", "0.01 NaCl -0.01 KCl", edh, 10, "-0.01 KCl"},
        {"two splits alike", "0.01 NaCl 0.01 CeFe(CN)6", edh, 10, "0.01 CeFe(CN)6"},
        // An ion the equation has no data for: the first term that holds it.
        {"Truesdell-Jones", "0.01 KCl\u00b7MgCl2\u00b76H2O 0.02 RbCl 0.01 Rb+",
         ActivityEquation::truesdellJones, 22, "0.02 RbCl"},
        {"Pitzer", "0.1 NaCl 0.1 NaNO3", ActivityEquation::pitzer, 9, "0.1 NaNO3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            computeSolution({c.composition, c.equation, "0.5092", "0.3286", '.'});
            ADD_FAILURE() << "no error";
        } catch (const CompositionError& error) {
            ASSERT_TRUE(error.term().has_value()) << error.what();
            EXPECT_EQ(error.term()->start, c.start);
            EXPECT_EQ(std::string(c.composition).substr(error.term()->start, error.term()->length),
                      c.term);
        }
    }
    // An empty composition names no term.
    try {
        readComposition(" \t ", '.');
        ADD_FAILURE() << "no error";
    } catch (const CompositionError& error) {
        EXPECT_FALSE(error.term().has_value());
    }
    EXPECT_TRUE(holdsNoTerm(" \t "));
    EXPECT_TRUE(holdsNoTerm(""));
    EXPECT_FALSE(holdsNoTerm(" +"));
}

// Completion offers the formulas the word before the cursor begins, in any case,
// unless the word already is the one formula it begins.
TEST(Composition, CompletionOffersTheFormulasTheWordBegins) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t cursor;
        char separator;
        std::size_t wordStart;
        std::vector<std::string> offered;  // among the formulas offered
        std::size_t count;                 // how many are offered
    };
    const Case cases[] = {
        {"any case", "0.01 nacl", 9, '.', 5, {"NaCl", "NaClO3", "NaClO4"}, 4},
        {"a formula that others extend", "0.01 NaCl", 9, '.', 5, {"NaCl", "NaClO2"}, 4},
        {"written out", "0.01 Cl-", 8, '.', 5, {}, 0},
        {"written out in another case", "0.01 cl-", 8, '.', 5, {"Cl-"}, 1},
        {"a name",
         "0.01 dihydrogen",
         15,
         '.',
         5,
         {"dihydrogen phosphate", "dihydrogen arsenate"},
         2},
        {"inside the text", "0.01 Ca(NO 0.02 KCl", 10, '.', 5, {"Ca(NO2)2", "Ca(NO3)2"}, 2},
        {"after a hydrate", "0.01 CuSO4\u00b75H2O MgSO", 21, '.', 17, {"MgSO4", "MgSO3"}, 2},
        {"a concentration", "0.01 NaCl 0.0", 13, '.', 10, {}, 0},
        {"a concentration with a comma", "0,01 NaCl ,5", 12, ',', 10, {}, 0},
        {"no word", "0.01 ", 5, '.', 5, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FormulaCompletion completion = completeFormula(c.text, c.cursor, c.separator);
        EXPECT_EQ(completion.wordStart, c.wordStart);
        EXPECT_EQ(completion.formulas.size(), c.count);
        for (const std::string& formula : c.offered) {
            EXPECT_NE(std::find(completion.formulas.begin(), completion.formulas.end(), formula),
                      completion.formulas.end())
                << formula;
        }
    }
}

}  // namespace
}  // namespace ionetta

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

// "2 Na+ 1 SO4-2": the ions of a term with their counts.
std::string ionsText(const CompositionTerm& term) {
    std::string text;
    for (const auto& [ion, count] : ionsOf(term)) {
        text += (text.empty() ? "" : " ") + std::to_string(count) + " " + ion->formula;
    }
    return text;
}

TEST(Composition, FormulasSplitIntoIonsOfTheTable) {
    struct Case {
        const char* formula;
        const char* parts;
        bool isSalt;
    };
    const Case cases[] = {
        {"NaCl", "1 Na+ 1 Cl-", true},
        {"CaCl2", "1 Ca+2 2 Cl-", true},
        {"Na2SO4", "2 Na+ 1 SO4-2", true},
        {"MgSO4", "1 Mg+2 1 SO4-2", true},
        {"Al2(SO4)3", "2 Al+3 3 SO4-2", true},
        {"KH2PO4", "1 K+ 1 H2PO4-", true},
        {"NH4NO3", "1 NH4+ 1 NO3-", true},
        {"Ca(NO3)2", "1 Ca+2 2 NO3-", true},
        {"(NH4)2SO4", "2 NH4+ 1 SO4-2", true},
        {"FeCl3", "1 Fe+3 3 Cl-", true},  // the charge the counts balance
        {"FeCl2", "1 Fe+2 2 Cl-", true},
        {"Hg2Cl2", "1 Hg2+2 2 Cl-", true},  // mercury(I), not Hg+2
        {"K3Fe(CN)6", "3 K+ 1 Fe(CN)6-3", true},
        {"CdCl2", "1 Cd+2 2 Cl-", true},  // not CdCl+ and Cl-: the most ions win
        {"HCl", "1 H+ 1 Cl-", true},
        {"CuSO4\u00B75H2O", "1 Cu+2 1 SO4-2", true},  // hydrate water left out
        {"MgSO4.7H2O", "1 Mg+2 1 SO4-2", true},
        {"MgSO4\u00B7H2O", "1 Mg+2 1 SO4-2", true},
        {"CaSO4\u00B70.5H2O", "1 Ca+2 1 SO4-2", true},
        {"CaSO4.0.5H2O", "1 Ca+2 1 SO4-2", true},  // a separator, then a decimal point
        {"CaSO4.0,5H2O", "1 Ca+2 1 SO4-2", true},
        // Double salts: every salt's ions, added up.
        {"KCl\u00B7MgCl2\u00B76H2O", "1 K+ 3 Cl- 1 Mg+2", true},
        {"KCl.MgCl2.6H2O", "1 K+ 3 Cl- 1 Mg+2", true},
        {"K2SO4\u00B7Al2(SO4)3\u00B724H2O", "2 K+ 4 SO4-2 2 Al+3", true},
        {"NaCl.KCl", "1 Na+ 2 Cl- 1 K+", true},
        {"NaCl\u00B76H2O\u00B7KCl", "1 Na+ 2 Cl- 1 K+", true},
        {"K2SO4\u00B72MgSO4", "2 K+ 3 SO4-2 2 Mg+2", true},  // a whole count of a salt
        {"NaCl.NaCl", "2 Na+ 2 Cl-", true},
        {"Ca2Cl4", "2 Ca+2 4 Cl-", true},  // whole multiples count as written
        {"Na+", "1 Na+", false},
        {"SO4^2-", "1 SO4-2", false},
        {"hydrogen ion", "1 H+", false},
        {"CdCl+", "1 CdCl+", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const Composition composition = readComposition(std::string("0.01 ") + c.formula, '.');
        ASSERT_EQ(composition.terms.size(), 1u);
        EXPECT_EQ(ionsText(composition.terms[0]), c.parts);
        EXPECT_EQ(composition.terms[0].isSalt, c.isSalt);
        EXPECT_EQ(composition.terms[0].formula, c.formula);
    }
}

TEST(Composition, TermsAndTheSameIonAddingUp) {
    struct Case {
        const char* text;
        std::vector<std::pair<const char*, double>> ions;
    };
    const Case cases[] = {
        {"0.01 CaCl2 + 0.005 Na2SO4",
         {{"Ca+2", 0.01}, {"Cl-", 0.02}, {"Na+", 0.01}, {"SO4-2", 0.005}}},
        {"0.01 CaCl2 0.005 Na2SO4",
         {{"Ca+2", 0.01}, {"Cl-", 0.02}, {"Na+", 0.01}, {"SO4-2", 0.005}}},
        {"0.02 Na+ 0.02 Cl-", {{"Na+", 0.02}, {"Cl-", 0.02}}},
        {"  0.001 hydrogen   ion  ", {{"H+", 0.001}}},
        {"0.1 NaCl 0.05 CaCl2 0.2 Cl-", {{"Na+", 0.1}, {"Cl-", 0.4}, {"Ca+2", 0.05}}},
        {"0.01 NaCl +0.01 KCl", {{"Na+", 0.01}, {"Cl-", 0.02}, {"K+", 0.01}}},
        {"0 NaCl", {{"Na+", 0}, {"Cl-", 0}}},
        {"1e-3 Ca^2+ + .002 Cl-", {{"Ca+2", 0.001}, {"Cl-", 0.002}}},
        {"0.01 KCl\u00B7MgCl2\u00B76H2O 0.01 KCl", {{"K+", 0.02}, {"Cl-", 0.04}, {"Mg+2", 0.01}}},
        // Dots that look like the middle dot are read as it.
        {"0.01 KCl\u22C5MgCl2\u22C56H2O", {{"K+", 0.01}, {"Cl-", 0.03}, {"Mg+2", 0.01}}},
        {"0.01 KCl\u2022MgCl2\u20226H2O", {{"K+", 0.01}, {"Cl-", 0.03}, {"Mg+2", 0.01}}},
        {"0.01 KCl\u2219MgCl2\u22196H2O", {{"K+", 0.01}, {"Cl-", 0.03}, {"Mg+2", 0.01}}},
        {"0.01 KCl\u30FBMgCl2\u30FB6H2O", {{"K+", 0.01}, {"Cl-", 0.03}, {"Mg+2", 0.01}}},
        {"0.01 KCl\u0387MgCl2\u03876H2O", {{"K+", 0.01}, {"Cl-", 0.03}, {"Mg+2", 0.01}}},
        // A no-break space is a blank; full-width digits, letters and signs are plain.
        {"0.01\u00A0NaCl\u00A0+\u00A00.02\u00A0KCl", {{"Na+", 0.01}, {"Cl-", 0.03}, {"K+", 0.02}}},
        {"\uFF10\uFF0E\uFF10\uFF11 \uFF2E\uFF41\uFF23\uFF4C \uFF0B 0.02 K\uFF0B",
         {{"Na+", 0.01}, {"Cl-", 0.01}, {"K+", 0.02}}},
        // The ion reader's superscript charges stay as they are.
        {"0.01 Ca\u00B2\u207A 0.02 Cl\u207B", {{"Ca+2", 0.01}, {"Cl-", 0.02}}},
        {"0.01 SO\u2084\u00B2\u207B 0.02 Na\u207A", {{"SO4-2", 0.01}, {"Na+", 0.02}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Composition composition = readComposition(c.text, '.');
        ASSERT_EQ(composition.ions.size(), c.ions.size());
        for (std::size_t i = 0; i < c.ions.size(); ++i) {
            EXPECT_EQ(composition.ions[i].ion->formula, c.ions[i].first);
            EXPECT_EQ(composition.ions[i].concentration, c.ions[i].second);
        }
    }
    EXPECT_EQ(readComposition("0,5 NaCl", ',').ions[0].concentration, 0.5);
}

TEST(Composition, ErrorsNameTheTerm) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"0.01 NaCl 0.01 Xyz",
         "the term '0.01 Xyz': 'Xyz' is no ion of Kielland's table and no salt of one of its "
         "cations and one of its anions; the closest are "},
        {"0.01 NaCa", "the term '0.01 NaCa': 'NaCa' is no ion"},
        {"0.01 H2O", "the term '0.01 H2O': 'H2O' is no ion"},
        {"0.01 Na2Cl", "the term '0.01 Na2Cl': 'Na2Cl' is no ion"},  // charges do not balance
        {"-0.01 NaCl", "the term '-0.01 NaCl': a concentration is not negative"},
        {"0.01 NaCl 0.0.1 KCl", "the term '0.0.1 KCl': '0.0.1' is not a valid number"},
        {"0,01 NaCl", "the term '0,01 NaCl': '0,01' is not a valid number"},
        {"1e400 NaCl", "the term '1e400 NaCl': the concentration lies beyond the range"},
        {"NaCl 0.01", "the term 'NaCl': a term begins with its concentration"},
        {"0.01 0.02 NaCl", "the term '0.01': a concentration is followed by its formula"},
        {"0.01 NaCl 0.02", "the term '0.02': a concentration is followed by its formula"},
        {"0.01 + NaCl", "the term '0.01': a term has a formula before '+'"},
        {"", "the composition is empty"},
        {" + ", "the term '+': a term has a formula before '+'"},
        // After a separator only a salt or water.
        {"0.01 NaCl.",
         "the term '0.01 NaCl.': 'NaCl.' has an empty part: each \u00B7 or . is followed by a "
         "salt or by water such as 5H2O"},
        {"0.01 NaCl\u00B7\u00B7KCl",
         "the term '0.01 NaCl\u00B7\u00B7KCl': "
         "'NaCl\u00B7\u00B7KCl' has an empty part"},
        {"0.01 \u00B7NaCl", "the term '0.01 \u00B7NaCl': '\u00B7NaCl' has an empty part"},
        {"0.01 NaCl\u00B7xyz",
         "the term '0.01 NaCl\u00B7xyz': the part 'xyz' of 'NaCl\u00B7xyz' is no water and no "
         "salt of one of the table's cations and one of its anions; the closest are "},
        {"0.01 NaCl.Na+", "the term '0.01 NaCl.Na+': the part 'Na+' of 'NaCl.Na+' is no water"},
        {"0.01 NaCl.D2O", "the term '0.01 NaCl.D2O': the part 'D2O' of 'NaCl.D2O' is no water"},
        {"0.01 Xyz\u00B75H2O",
         "the term '0.01 Xyz\u00B75H2O': the part 'Xyz' of 'Xyz\u00B75H2O' is no salt of one "
         "of the table's cations"},
        {"0.01 H2O.NaCl", "the term '0.01 H2O.NaCl': the part 'H2O' of 'H2O.NaCl' is no salt"},
        {"0.01 NaCl.5",
         "the term '0.01 NaCl.5': the part '5' of 'NaCl.5' is a count with no salt "
         "or H2O after it"},
        {"0.01 NaCl.2.KCl", "the term '0.01 NaCl.2.KCl': the part '2' of 'NaCl.2.KCl' is a count"},
        {"0.01 CuSO4\u00B70H2O",
         "the term '0.01 CuSO4\u00B70H2O': the part '0H2O' of "
         "'CuSO4\u00B70H2O' is no water: a count of water is not zero"},
        {"0.01 CaSO4.0.5KCl",
         "the term '0.01 CaSO4.0.5KCl': the part '0.5KCl' of "
         "'CaSO4.0.5KCl' is no salt of a whole count from 1"},
        {"0.01 NaCl.0KCl",
         "the term '0.01 NaCl.0KCl': the part '0KCl' of 'NaCl.0KCl' is no salt "
         "of a whole count"},
        {"0.01 CuSO4\u00B75 H2O",
         "the term '0.01 CuSO4\u00B75 H2O': the part '5 H2O' of "
         "'CuSO4\u00B75 H2O' is no water"},
        // Numbers that write no digit of their value or exponent.
        {"1e NaCl", "the term '1e NaCl': '1e' is not a valid number"},
        {"1e+ NaCl", "the term '1e+ NaCl': '1e+' is not a valid number"},
        {". NaCl", "the term '. NaCl': '.' is not a valid number"},
        {"0.01 NaCl -. KCl", "the term '-. KCl': '-.' is not a valid number"},
        {"-1e-400 NaCl", "the term '-1e-400 NaCl': a concentration is not negative"},
        {"0.1 NaCl +", "the term '+': a '+' is followed by a term"},
        {"0.1 NaCl + 0.1 KCl +", "the term '+': a '+' is followed by a term"},
        // A character that is no part of a formula, named with its place.
        {"0.1 Na@Cl",
         "the character U+0040 '@' at character 7 of the composition is no part of a number or "
         "formula"},
        {"0.1 KCl\u22C5MgCl2 0.1 Na\u2603Cl",
         "the character U+2603 '\u2603' at character 21 of the composition is no part"},
        {"0.1 NaCl\u3002", "the character U+3002 '\u3002' at character 9 of the composition"},
        {"0.1 NaCl\tKCl\x01", "the character U+0001 at character 13 of the composition"},
        {"0.1 \xC3NaCl",
         "the byte 0xC3 at character 5 of the composition begins no character of UTF-8"},
        // A look-alike of a middle dot is read as one, and the message says what it read.
        {"0.01 KCl\u22C5Xyz",
         "the term '0.01 KCl\u00B7Xyz': the part 'Xyz' of 'KCl\u00B7Xyz' is no water and no salt"},
        {"0.01 NaCl.CeFe(CN)6",
         "the term '0.01 NaCl.CeFe(CN)6': 'CeFe(CN)6' splits as Ce+3 + Fe(CN)6-3 and as Ce+4 + "
         "Fe(CN)6-4 alike: write the ions as terms of their own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            readComposition(c.text, '.');
            ADD_FAILURE() << "no error";
        } catch (const CompositionError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(c.message)) << error.what();
        }
    }
}

TEST(Composition, UnknownFormulasSuggestTheClosestFormulas) {
    EXPECT_EQ(readComposition("0.01 Calcium", '.').ions[0].ion->formula, "Ca+2");
    struct Case {
        const char* formula;
        const char* closest;
    };
    const Case cases[] = {
        {"calcum", "calcium, cesium, barium"},
        {"NaCI", "NaCl, NaI, NaCN"},  // a capital I for the l
        {"nacl", "NaCl, NaCN, Na+"},
        {"CaCL2", "CaCl2, CuCl2, CoCl2"},
        {"KMnO", "KMnO4, HMnO4, KCN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        try {
            readComposition(std::string("0.01 ") + c.formula, '.');
            ADD_FAILURE() << "no error";
        } catch (const CompositionError& error) {
            EXPECT_TRUE(
                std::string(error.what()).ends_with(std::string("the closest are ") + c.closest))
                << error.what();
        }
    }
}

TEST(Composition, TwoSplitsIntoEquallyManyIonsAreAnError) {
    const char* const message =
        "the term '0.01 CeFe(CN)6': 'CeFe(CN)6' splits as Ce+3 + Fe(CN)6-3 and as Ce+4 + "
        "Fe(CN)6-4 alike: write the ions as terms of their own";
    try {
        readComposition("0.01 CeFe(CN)6", '.');
        ADD_FAILURE() << "no error";
    } catch (const CompositionError& error) {
        EXPECT_STREQ(error.what(), message);
    }
    EXPECT_THROW(splitSalt("CeFe(CN)6"), CompositionError);
    // Written as its ions, the same atoms are no longer ambiguous.
    EXPECT_EQ(readComposition("0.01 Ce+4 0.01 Fe(CN)6-4", '.').ions.size(), 2u);
    // More ions win over fewer: Sn+4 + 2 S2O4-2, not Sn+2 + S2O8-2.
    EXPECT_EQ(splitSalt("SnS2O8")->cation->formula, "Sn+4");
}

TEST(Composition, SplitSaltTakesOneSaltWithItsWater) {
    EXPECT_EQ(saltFormula(*splitSalt("CaSO4.0.5H2O")), "CaSO4");
    EXPECT_EQ(saltFormula(*splitSalt("CuSO4\u00B75H2O")), "CuSO4");
    for (const char* formula : {"KCl\u00B7MgCl2", "NaCl.", "NaCl\u00B7xyz", "", "H2O"}) {
        SCOPED_TRACE(formula);
        EXPECT_FALSE(splitSalt(formula));
    }
}

// What the composition box's completion offers no formula for, in every front end:
// the words readComposition takes as a concentration.
TEST(Composition, WordsThatBeginAConcentration) {
    struct Case {
        const char* word;
        char separator;
        bool concentration;
    };
    const Case cases[] = {
        {"0.01", '.', true},     {"0", '.', true},         {".5", '.', true},
        {",5", ',', true},       {",5", '.', false},       {"+0.1", '.', true},
        {"-1", '.', true},       {"+.5", '.', true},       {"+", '.', false},
        {"", '.', false},        {".", '.', false},        {"CaCl2", '.', false},
        {"calcium", ',', false}, {"Ca(NO3)2", '.', false}, {"(NH4)2SO4", '.', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.word + "' with '" + c.separator + "'");
        EXPECT_EQ(beginsConcentration(c.word, c.separator), c.concentration);
    }
    // A word taken as a concentration begins a term, any other continues a formula.
    EXPECT_EQ(readComposition(",5 NaCl", ',').terms.size(), 1u);
    EXPECT_THROW(readComposition(",5 NaCl", '.'), CompositionError);
}

TEST(Composition, SaltFormulasOfTheCompletionReadBackAsThemselves) {
    std::size_t salts = 0;
    for (const std::string& formula : compositionFormulas()) {
        SCOPED_TRACE(formula);
        const Composition composition = readComposition("1 " + formula, '.');
        const CompositionTerm& term = composition.terms.at(0);
        if (term.isSalt) {
            ++salts;
            ASSERT_EQ(term.parts.size(), 1u);
            EXPECT_EQ(saltFormula(term.parts[0]), formula);
        }
    }
    EXPECT_GT(salts, 1000u);
    EXPECT_EQ(saltFormula(*splitSalt("Al2(SO4)3")), "Al2(SO4)3");
    EXPECT_EQ(saltFormula(*splitSalt("Ca(NO3)2")), "Ca(NO3)2");
}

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
        // Where look-alikes were read as plain characters, the span is the typed text's.
        {"after a dot operator", "0.01 KCl\u22C5MgCl2 0.01 Xyz", edh, 17, "0.01 Xyz"},
        {"a full-width term", "0.1 NaCl \uFF10.1 X\uFF59z", edh, 9, "\uFF10.1 X\uFF59z"},
        {"a trailing +", "0.1 NaCl\u00A0+", edh, 10, "+"},
        {"a foreign character", "0.1 KCl\u22C5MgCl2 0.1 Na\u2603Cl", edh, 22, "\u2603"},
        {"a negative that rounds to zero", "0.1 NaCl -1e-400 KCl", edh, 9, "-1e-400 KCl"},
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

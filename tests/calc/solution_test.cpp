// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/solutioncommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/chem/actcoeff.h"
#include "calc/chem/truesdelljones.h"
#include "calc/commands.h"
#include "calc/number/errors.h"
#include "calc/number/extended.h"

namespace ionetta {
namespace {

// The texts the window and the command line show.
SolutionCells solve(const std::string& composition,
                    ActivityEquation equation = ActivityEquation::extendedDebyeHuckel,
                    char separator = '.') {
    const std::string a = separator == '.' ? "0.5092" : "0,5092";
    const std::string b = separator == '.' ? "0.3286" : "0,3286";
    return solutionCells(computeSolution({composition, equation, a, b, separator}));
}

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

TEST(Solution, IonicStrengthExactInFixedNotation) {
    struct Case {
        const char* composition;
        char separator;
        const char* ionicStrength;
    };
    const Case cases[] = {
        {"0.01 CaCl2 0.005 Na2SO4", '.', "0.04500000"},
        {"0.01 NaCl", '.', "0.01000000"},
        {"0,01 NaCl", ',', "0,01000000"},
        {"0.00001 NaCl", '.', "0.00001000"},
        {"0.000000005 NaCl", '.', "0.00000001"},  // the sweep's rounding of a tie's double
        {"0.000000001 NaCl", '.', "0.00000000"},
        {"0.001 Al2(SO4)3", '.', "0.01500000"},
        {"2 CaCl2", '.', "6.00000000"},
        {"0.1 KH2PO4 0.2 NH4NO3", '.', "0.30000000"},
        {"0.003 Na+", '.', "0.00150000"},
        {"0.001953125 NaCl", '.', "0.00195312"},  // an exact tie goes to the even neighbour
        {"0.01 KCl\u00B7MgCl2\u00B76H2O", '.', "0.04000000"},         // carnallite
        {"0.01 K2SO4\u00B7Al2(SO4)3\u00B724H2O", '.', "0.18000000"},  // potassium alum
        {"0,01 CaSO4.0,5H2O", ',', "0,04000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.composition);
        EXPECT_EQ(
            solve(c.composition, ActivityEquation::extendedDebyeHuckel, c.separator).ionicStrength,
            c.ionicStrength);
    }
}

// Each gamma of the edh equation is Calculate's for that ion at the ionic strength
// as written.
TEST(Solution, ExtendedDebyeHuckelIsCalculateForEveryIonOfAMixture) {
    for (const char separator : {'.', ','}) {
        const std::string composition =
            separator == '.' ? "0.01 CaCl2 0.005 Na2SO4 0.002 KH2PO4 0.001 Al2(SO4)3 0.0003 HCl"
                             : "0,01 CaCl2 0,005 Na2SO4 0,002 KH2PO4 0,001 Al2(SO4)3 0,0003 HCl";
        const SolutionCells solution =
            solve(composition, ActivityEquation::extendedDebyeHuckel, separator);
        ASSERT_EQ(solution.ions.size(), 8u);
        for (const auto& ion : solution.ions) {
            SCOPED_TRACE(ion[0]);
            CalculatorState state(separator);
            const Ion& entry = findIon(ion[0]);
            state.setText(Field::zvalue, chargeText(entry));
            state.setText(Field::Radius, sizeText(entry, separator));
            state.setText(Field::Ionic_Strength, solution.ionicStrength);
            calculate(state, separator);
            EXPECT_EQ(ion[5], state.text(Field::activity_coeff));
            EXPECT_EQ(ion[3], sizeText(entry, separator));
        }
    }
}

// Reference values from tests/calc/solution_reference.py: Python's decimal module at
// 50 digits from the decimal inputs, A 0.5092 and B 0.3286.
TEST(Solution, EachEquationAgreesWithIndependentValues) {
    struct Case {
        const char* equation;
        const char* ion;
        double i;
        double minusLog10;
        const char* gamma;
    };
    const Case cases[] = {
        {"edh", "Ca+2", 0.001, 6.06291947056970531e-2, "0.8697"},
        {"edh", "Ca+2", 0.045, 3.04652720367228051e-1, "0.4958"},
        {"edh", "Ca+2", 0.5, 6.01568858555938892e-1, "0.2503"},
        {"edh", "Cl-", 0.001, 1.56155236770962485e-2, "0.9647"},
        {"edh", "Cl-", 0.045, 8.93357593805049020e-2, "0.8141"},
        {"edh", "Cl-", 0.5, 2.12165467721987029e-1, "0.6135"},
        {"edh", "SO4-2", 0.001, 6.18389373391487360e-2, "0.8673"},
        {"edh", "SO4-2", 0.045, 3.37864893808337454e-1, "0.4593"},
        {"edh", "SO4-2", 0.5, 7.46459677576541925e-1, "0.1793"},
        {"edh", "Al+3", 0.001, 1.32526795706903714e-1, "0.737"},
        {"edh", "Al+3", 0.045, 5.97384179355736240e-1, "0.2527"},
        {"edh", "Al+3", 0.5, 1.04830857865494042e+0, "0.0895"},
        {"limiting", "Ca+2", 0.001, 6.44092713823095502e-2, "0.8622"},
        {"limiting", "Ca+2", 0.045, 4.32070527576227999e-1, "0.3698"},
        {"limiting", "Ca+2", 0.5, 1.44023509192076000e+0, "0.0363"},
        {"limiting", "Cl-", 0.001, 1.61023178455773876e-2, "0.9636"},
        {"limiting", "Cl-", 0.045, 1.08017631894057000e-1, "0.7798"},
        {"limiting", "Cl-", 0.5, 3.60058772980189999e-1, "0.4365"},
        {"limiting", "SO4-2", 0.001, 6.44092713823095502e-2, "0.8622"},
        {"limiting", "SO4-2", 0.045, 4.32070527576227999e-1, "0.3698"},
        {"limiting", "SO4-2", 0.5, 1.44023509192076000e+0, "0.0363"},
        {"limiting", "Al+3", 0.001, 1.44920860610196488e-1, "0.7163"},
        {"limiting", "Al+3", 0.045, 9.72158687046512998e-1, "0.1066"},
        {"limiting", "Al+3", 0.5, 3.24052895682170999e+0, "0.0006"},
        {"davies", "Ca+2", 0.001, 6.18238662885981484e-2, "0.8673"},
        {"davies", "Ca+2", 0.045, 3.28958202697620942e-1, "0.4689"},
        {"davies", "Ca+2", 0.5, 5.38150183841519995e-1, "0.2896"},
        {"davies", "Cl-", 0.001, 1.54559665721495371e-2, "0.965"},
        {"davies", "Cl-", 0.045, 8.22395506744052354e-2, "0.8275"},
        {"davies", "Cl-", 0.5, 1.34537545960379999e-1, "0.7336"},
        {"davies", "SO4-2", 0.001, 6.18238662885981484e-2, "0.8673"},
        {"davies", "SO4-2", 0.045, 3.28958202697620942e-1, "0.4689"},
        {"davies", "SO4-2", 0.5, 5.38150183841519995e-1, "0.2896"},
        {"davies", "Al+3", 0.001, 1.39103699149345834e-1, "0.7259"},
        {"davies", "Al+3", 0.045, 7.40155956069647119e-1, "0.1819"},
        {"davies", "Al+3", 0.5, 1.21083791364341999e+0, "0.0615"},
        {"truesdell-jones", "Ca+2", 0.001, 6.10630910915786211e-2, "0.8688"},
        {"truesdell-jones", "Ca+2", 0.045, 3.12975427145858757e-1, "0.4864"},
        {"truesdell-jones", "Ca+2", 0.5, 5.83727582223264319e-1, "0.2608"},
        {"truesdell-jones", "Cl-", 0.001, 1.55222384972101748e-2, "0.9649"},
        {"truesdell-jones", "Cl-", 0.045, 8.61577747602711543e-2, "0.8201"},
        {"truesdell-jones", "Cl-", 0.5, 1.91071659672060767e-1, "0.6441"},
        {"truesdell-jones", "SO4-2", 0.001, 6.12680910915786211e-2, "0.8684"},
        {"truesdell-jones", "SO4-2", 0.045, 3.22200427145858757e-1, "0.4762"},
        {"truesdell-jones", "SO4-2", 0.5, 6.86227582223264319e-1, "0.206"},
        {"truesdell-jones", "Al+3", 0.001, 1.32526795706903714e-1, "0.737"},
        {"truesdell-jones", "Al+3", 0.045, 5.97384179355736240e-1, "0.2527"},
        {"truesdell-jones", "Al+3", 0.5, 1.04830857865494042e+0, "0.0895"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.equation) + " " + c.ion + " " + std::to_string(c.i));
        useProgramEnvironment();
        const ActivityEquation equation = findEquation(c.equation)->equation;
        const double minusLog10 = equationMinusLog10(equation, findIon(c.ion), 0.5092, 0.3286, c.i);
        // The double inputs and the steps in extended precision stay within a few
        // units in the last place of the decimal value.
        EXPECT_NEAR(minusLog10, c.minusLog10, std::fabs(c.minusLog10) * 1e-15);
        EXPECT_EQ(writeNumberText(roundTo4Decimals(activityFromMinusLog10(minusLog10)), '.'),
                  c.gamma);
    }
}

TEST(Solution, MeanActivityCoefficientsOfSaltsAgreeWithIndependentValues) {
    struct Case {
        const char* composition;
        const char* equation;
        const char* ionicStrength;
        const char* meanGamma;
    };
    const Case cases[] = {
        {"0.01 NaCl", "edh", "0.01000000", "0.9002"},
        {"0.01 NaCl", "truesdell-jones", "0.01000000", "0.9018"},
        {"0.01 CaCl2", "edh", "0.03000000", "0.728"},
        {"0.01 CaCl2", "truesdell-jones", "0.03000000", "0.7267"},
        {"0.1 Na2SO4", "edh", "0.30000000", "0.4739"},
        {"0.1 Na2SO4", "truesdell-jones", "0.30000000", "0.5095"},
        {"0.002 Al2(SO4)3", "edh", "0.03000000", "0.4146"},
        {"0.002 Al2(SO4)3", "truesdell-jones", "0.03000000", "0.4213"},
        {"0.01 KCl\u00B7MgCl2\u00B76H2O", "edh", "0.04000000", "0.756"},
        {"0.01 KCl\u00B7MgCl2\u00B76H2O", "truesdell-jones", "0.04000000", "0.7516"},
        {"0.001 K2SO4\u00B7Al2(SO4)3\u00B724H2O", "edh", "0.01800000", "0.5737"},
        {"0.001 K2SO4\u00B7Al2(SO4)3\u00B724H2O", "truesdell-jones", "0.01800000", "0.5793"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.composition) + " " + c.equation);
        const SolutionCells solution = solve(c.composition, findEquation(c.equation)->equation);
        EXPECT_EQ(solution.ionicStrength, c.ionicStrength);
        ASSERT_EQ(solution.salts.size(), 1u);
        EXPECT_EQ(solution.salts[0][1], c.meanGamma);
    }
}

TEST(Solution, TheTablesOfTheOutput) {
    const SolutionCells solution = solve("0.5 CaCl2 0.1 SrCl2", ActivityEquation::truesdellJones);
    EXPECT_EQ(solutionText(solution, ActivityEquation::truesdellJones),
              "# Truesdell-Jones equation (truesdell-jones); A 0.5092, B 0.3286; a and b of "
              "Truesdell and Jones (1974) as compiled in WATEQ4F, Ball and Nordstrom (1991)\n"
              "ionic strength\t1.80000000\n"
              "ion\tz\tmol/L\tsize\tb\tgamma\tlog10 gamma\n"
              "Ca+2\t2\t0.5\t5\t0.165\t0.2781\t-0.5558\n"
              "Cl-\t-1\t1.2\t3.5\t0.015\t0.5733\t-0.2416\n"
              "Sr+2\t2\t0.1\t5.26\t0.121\t0.248\t-0.6056\n"
              "salt\tmean gamma\n"
              "CaCl2\t0.4504\n"
              "SrCl2\t0.4336\n");
    const SolutionCells davies = solve("0.6 NaCl 0.6 NaCl", ActivityEquation::davies, '.');
    EXPECT_EQ(solutionText(davies, ActivityEquation::davies),
              "# Davies equation (davies); A 0.5092, B 0.3286; the charges alone, with 0.3 I\n"
              "# I = 1.20000000 mol/L lies beyond the usual range of the Davies equation, about "
              "0.5 mol/L (Stumm and Morgan 1996, Table 3.3)\n"
              "ionic strength\t1.20000000\n"
              "ion\tz\tmol/L\tsize\tb\tgamma\tlog10 gamma\n"
              "Na+\t1\t1.2\t\t\t0.8263\t-0.0829\n"
              "Cl-\t-1\t1.2\t\t\t0.8263\t-0.0829\n"
              "salt\tmean gamma\n"
              "NaCl\t0.8263\n");
}

TEST(Solution, NotesOnRangesAndChargeBalance) {
    struct Case {
        const char* composition;
        ActivityEquation equation;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"0.005 NaCl", ActivityEquation::limitingLaw, {}},
        {"0.006 NaCl",
         ActivityEquation::limitingLaw,
         {"I = 0.00600000 mol/L lies beyond the usual range of the Debye-Huckel limiting law, "
          "about 0.005 mol/L (Stumm and Morgan 1996, Table 3.3)"}},
        {"0.1 NaCl", ActivityEquation::extendedDebyeHuckel, {}},
        {"2 NaCl", ActivityEquation::truesdellJones, {}},
        {"0.03 Na+ 0.01 PO4-3", ActivityEquation::extendedDebyeHuckel, {}},  // 0.03 - 3 x 0.01
        {"0.01 Na+ 0.01 SO4-2",
         ActivityEquation::extendedDebyeHuckel,
         {"the charges do not balance: sum of c z = -0.01 mol/L"}},
        {"0.001 hydrogen ion",
         ActivityEquation::extendedDebyeHuckel,
         {"the charges do not balance: sum of c z = 0.001 mol/L"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.composition);
        EXPECT_EQ(solve(c.composition, c.equation).notes, c.notes);
    }
}

TEST(Solution, TruesdellJonesNamesAnIonTheDataLacks) {
    try {
        solve("0.01 NaCl 0.01 RbCl", ActivityEquation::truesdellJones);
        ADD_FAILURE() << "no error";
    } catch (const CompositionError& error) {
        EXPECT_STREQ(error.what(),
                     "the Truesdell-Jones equation: the WATEQ4F compilation gives no a and b for "
                     "Rb+ (rubidium)");
    }
    EXPECT_NO_THROW(solve("0.01 RbCl", ActivityEquation::davies));
}

TEST(Solution, ParametersAreFieldTexts) {
    try {
        computeSolution({"0.01 NaCl", ActivityEquation::davies, "0.5092", "abc", '.'});
        ADD_FAILURE() << "no error";
    } catch (const FieldConversionError& error) {
        EXPECT_EQ(error.field(), Field::ParamB);
    }
}

TEST(TruesdellJonesTable, TheCompiledInTableReads) {
    const auto& table = truesdellJonesTable();
    ASSERT_EQ(table.size(), 27u);  // the rows of data/truesdell-jones.tsv
    const TruesdellJonesIon* strontium = findTruesdellJones(findIon("Sr+2"));
    ASSERT_NE(strontium, nullptr);
    EXPECT_EQ(strontium->size, 5.26);
    EXPECT_EQ(strontium->b, 0.121);
    EXPECT_EQ(findTruesdellJones(findIon("SO4-2"))->b, -0.04);
    EXPECT_EQ(findTruesdellJones(findIon("Rb+")), nullptr);
}

TEST(TruesdellJonesTable, DamagedTablesAreRefused) {
    const std::string header = "formula\tname\tz\ta\tb\tline\n";
    const char* const damaged[] = {
        "",
        "Na+\tsodium\t1\t4\t0.075\t196\n",
        "formula\tname\tz\ta\tb\tline\nXx+\tunknown\t1\t4\t0\t1\n",
        "formula\tname\tz\ta\tb\tline\nNa+\tsodium\t2\t4\t0\t1\n",
        "formula\tname\tz\ta\tb\tline\nNa+\tsodium\t1\tfour\t0\t1\n",
        "formula\tname\tz\ta\tb\tline\nNa+\tsodium\t1\t4\t0\n",
        "formula\tname\tz\ta\tb\tline\nNa+\tsodium\t1\t4\t0\t1\nNa+\tsodium\t1\t4\t0\t1\n",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseTruesdellJonesTable(text), IonTableError);
    }
    EXPECT_EQ(parseTruesdellJonesTable(header + "Na+\tsodium\t1\t4\t0.075\t196\n").size(), 1u);
}

}  // namespace
}  // namespace ionetta

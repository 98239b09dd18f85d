// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/solutioncommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/chem/actcoeff.h"
#include "calc/chem/pitzer.h"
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
              "# composition: 0.5 CaCl2 0.1 SrCl2\n"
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
              "# composition: 0.6 NaCl 0.6 NaCl\n"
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
         {"the charges do not balance: sum of c z = -0.01000000 mol/L"}},
        {"0.001 hydrogen ion",
         ActivityEquation::extendedDebyeHuckel,
         {"the charges do not balance: sum of c z = 0.00100000 mol/L"}},
        // The sum is 0.00240012 exactly in decimals; in doubles it is a few units in the
        // fifteenth digit away, which the note does not show.
        {"0.486 Na+ 0.0547 Mg+2 0.0107 Ca+2 0.0106 K+ 0.5664 Cl- 0.0293 SO4-2 1.2e-7 H+",
         ActivityEquation::extendedDebyeHuckel,
         {"I = 0.72090006 mol/L lies beyond the usual range of the extended Debye-Huckel "
          "equation, about 0.1 mol/L (Stumm and Morgan 1996, Table 3.3)",
          "the charges do not balance: sum of c z = 0.00240012 mol/L"}},
        {"0.001 HCl 0.001 NaOH",
         ActivityEquation::extendedDebyeHuckel,
         {"H+ and OH- are counted side by side: they neutralise each other to water, which "
          "these equations do not form"}},
        {"0.001 H+ 0.001 hydroxide",
         ActivityEquation::davies,
         {"H+ and OH- are counted side by side: they neutralise each other to water, which "
          "these equations do not form"}},
        {"0.001 H3PO4",
         ActivityEquation::extendedDebyeHuckel,
         {"H3PO4 is taken as fully dissociated, all 3 of its protons as H+, as only the strong "
          "acids are (HCl, HBr, HI, HNO3, HClO4, and the first proton of H2SO4)"}},
        {"0.001 HF 0.002 HF",
         ActivityEquation::extendedDebyeHuckel,
         {"HF is taken as fully dissociated, its proton as H+, as only the strong acids are "
          "(HCl, HBr, HI, HNO3, HClO4, and the first proton of H2SO4)"}},
        // The strong acids.
        {"0.001 HCl 0.001 HBr 0.001 HI 0.001 HNO3 0.001 HClO4",
         ActivityEquation::extendedDebyeHuckel,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.composition);
        EXPECT_EQ(solve(c.composition, c.equation).notes, c.notes);
    }
}

// Pitzer's solutions name what their numbers cannot show: that they cannot be (phi
// below 0), and the mineral they would precipitate first, with the minerals' table.
TEST(Solution, PitzerSolutionsNoteImpossibleNumbersAndSupersaturation) {
    const auto pitzerAt = [](const char* composition, const char* celsius) {
        SolutionInput input{composition, ActivityEquation::pitzer, "", "", '.', celsius};
        return solutionCells(computeSolution(input));
    };
    const auto holds = [](const std::vector<std::string>& notes, const std::string& note) {
        return std::find(notes.begin(), notes.end(), note) != notes.end();
    };
    // Halite: log IAP near 1.73 against log K 1.58 (tests/calc/saturation_reference.py).
    const SolutionCells brine = pitzerAt("5 NaCl 1 CaCl2", "25");
    EXPECT_TRUE(holds(brine.notes,
                      "supersaturated with Halite (SI 0.1438): such a solution precipitates it"));
    EXPECT_EQ(brine.mostSupersaturated, "Halite");
    ASSERT_FALSE(brine.minerals.empty());
    EXPECT_EQ(brine.minerals.front(),
              (std::vector<std::string>{"Halite", "NaCl", "0.1438", brine.minerals[0][3],
                                        brine.minerals[0][4]}));
    EXPECT_GE(brine.supersaturatedMinerals, 1);

    // phi -0.0929 at 97.79 degrees: numbers that cannot be, and magnesite far above 0.
    const SolutionCells magnesite = pitzerAt("1.10265 MgCO3", "97.79");
    EXPECT_TRUE(holds(magnesite.notes,
                      "the osmotic coefficient below 0 or a water activity above 1 cannot be: "
                      "the equations are far outside where they hold for this solution"));
    EXPECT_EQ(magnesite.mostSupersaturated, "Magnesite");
    EXPECT_FALSE(magnesite.mineralNotes.empty());  // no carbonate species formed

    // Below saturation, and at it to the last of four decimals, nothing is noted.
    for (const char* composition : {"1 NaCl", "6.12911373744282 Na+ 6.12911373744282 Cl-"}) {
        SCOPED_TRACE(composition);
        const SolutionCells cells = pitzerAt(composition, "25");
        EXPECT_TRUE(cells.notes.empty() ||
                    cells.notes.back().find("supersaturated") == std::string::npos);
        EXPECT_EQ(cells.mostSupersaturated, "");
        EXPECT_EQ(cells.supersaturatedMinerals, 0);
        ASSERT_EQ(cells.minerals.size(), 1u);
        EXPECT_EQ(cells.minerals[0][0], "Halite");
    }
    // The Debye-Hueckel family gives no minerals.
    EXPECT_TRUE(solve("1 NaCl").minerals.empty());
}

// With Pitzer's equations the composition offers and suggests only what their data
// holds; the other equations every formula of Kielland's table.
TEST(Solution, PitzerOffersOnlySaltsOfItsIons) {
    const FormulaScope& pitzer = formulaScope(ActivityEquation::pitzer);
    const FormulaScope& kielland = formulaScope(ActivityEquation::davies);
    const auto offered = [](const FormulaScope& scope, const std::string& text) {
        return completeFormula(text, text.size(), '.', scope).formulas;
    };
    const auto offers = [](const std::vector<std::string>& formulas, const char* formula) {
        return std::find(formulas.begin(), formulas.end(), formula) != formulas.end();
    };
    EXPECT_TRUE(offers(offered(kielland, "0.1 NaN"), "NaNO3"));
    EXPECT_TRUE(offered(pitzer, "0.1 NaN").empty());
    const std::vector<std::string> sodium = offered(pitzer, "0.1 Na");
    EXPECT_TRUE(offers(sodium, "NaCl"));
    EXPECT_TRUE(offers(sodium, "Na2SO4"));
    EXPECT_FALSE(offers(sodium, "NaF"));
    // Every formula offered holds only ions the data names.
    const std::vector<const Ion*>& named = pitzerIons();
    for (const std::string& formula : pitzer.formulas) {
        SCOPED_TRACE(formula);
        for (const IonAmount& amount : readComposition("1 " + formula, '.').ions) {
            EXPECT_NE(std::find(named.begin(), named.end(), amount.ion), named.end());
        }
    }
    // A formula it cannot read is answered from the same formulas: not NaNO3.
    try {
        solve("0.1 NaNO", ActivityEquation::pitzer);
        ADD_FAILURE() << "no error";
    } catch (const CompositionError& error) {
        const std::string what = error.what();
        const std::string lead =
            "the term '0.1 NaNO': 'NaNO' is no ion and no salt of the 16 ions of the Pitzer "
            "equations; the closest are ";
        ASSERT_EQ(what.substr(0, lead.size()), lead);
        std::string closest = what.substr(lead.size()) + ", ";
        for (std::size_t comma; (comma = closest.find(", ")) != std::string::npos;
             closest.erase(0, comma + 2)) {
            EXPECT_TRUE(offers(pitzer.formulas, closest.substr(0, comma).c_str()))
                << closest.substr(0, comma);
        }
    }
}

// A result that cannot be shown names the quantity, and the value where it has one:
// I of 9.3e10 mol/L holds more than 2^63 units of 10^-8; gamma of Mg+2 by Davies at
// I = 400 is about 3e242 (-log10 gamma = 0.5092 * 4 * (20/21 - 120)); gamma of Na+ by
// Pitzer's equations at 100 mol/kg passes 2^63 units of 10^-4, and at 10^6 mol/kg
// the range of numbers.
TEST(Solution, ResultsThatCannotBeShownAreNamed) {
    struct Case {
        const char* composition;
        ActivityEquation equation;
        const char* begins;
        const char* ends;
    };
    const Case cases[] = {
        {"9.3e10 NaCl", ActivityEquation::extendedDebyeHuckel,
         "the ionic strength in mol/L, 93000000000, is too large to show with eight decimals", ""},
        {"1e30 NaCl", ActivityEquation::pitzer,
         "the ionic strength in mol/kg, 1E30, is too large to show with eight decimals", ""},
        {"100 MgSO4", ActivityEquation::davies, "the activity coefficient of Mg+2, 2.99357729",
         "E242, is too large to show with four decimals"},
        {"100 NaCl", ActivityEquation::pitzer, "the activity coefficient of Na+, ",
         ", is too large to show with four decimals"},
        {"1e6 NaCl", ActivityEquation::pitzer,
         "the activity coefficient of Na+ lies beyond the range of numbers", ""},
        {"1e308 NaCl 1e308 NaCl", ActivityEquation::davies,
         "the concentration of Na+, the sum of its terms, lies beyond the range of numbers", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.composition);
        try {
            solve(c.composition, c.equation);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            const std::string message = error.what();
            EXPECT_TRUE(message.starts_with(c.begins)) << message;
            EXPECT_TRUE(message.ends_with(c.ends)) << message;
        }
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

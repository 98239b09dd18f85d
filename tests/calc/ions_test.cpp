// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/ions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/chem/water.h"
#include "calc/commands.h"
#include "calc/number/errors.h"

namespace ionetta {
namespace {

TEST(IonTable, TheCompiledInTableReads) {
    const std::vector<Ion>* table = nullptr;
    ASSERT_NO_THROW(table = &ionTable());
    EXPECT_EQ(table->size(), 93u);  // the rows of data/ions.tsv
    EXPECT_EQ(table->front().formula, "H+");
    EXPECT_EQ(table->back().name, "hydrogen citrate");
}

TEST(IonTable, SpotChecksAgainstTheDataFile) {
    struct Case {
        const char* formula;
        const char* name;
        const char* charge;
        const char* size;
        const char* group;
    };
    const Case cases[] = {
        {"Ca+2", "calcium", "2", "6.0", "6"},
        {"Na+", "sodium", "1", "4.0", "4-4.5"},
        {"HCO3-", "bicarbonate", "-1", "4.0", "4-4.5"},
        {"Rb+", "rubidium", "1", "2.5", "2.5"},
        {"Th+4", "thorium", "4", "11.0", "11"},
        {"SO4-2", "sulfate", "-2", "4.0", "4"},
        {"Co(SO3)2(CN)4-5", "disulfitotetracyanocobaltate(III)", "-5", "9.0", "9"},
        {"HC6H5O7-2", "hydrogen citrate", "-2", "4.5", "4.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const Ion& ion = findIon(c.formula);
        EXPECT_EQ(ion.formula, c.formula);
        EXPECT_EQ(ion.name, c.name);
        EXPECT_EQ(chargeText(ion), c.charge);
        EXPECT_EQ(sizeText(ion, '.'), c.size);
        EXPECT_EQ(ion.kiellandGroup, c.group);
    }
    EXPECT_EQ(sizeText(findIon("Rb+"), ','), "2,5");
    EXPECT_EQ(sizeText(findIon("Th+4"), ','), "11,0");
}

TEST(IonTable, NotationsAndNames) {
    struct Case {
        const char* text;
        const char* formula;
    };
    const Case cases[] = {
        {"Ca2+", "Ca+2"},
        {"Ca+2", "Ca+2"},
        {"Ca++", "Ca+2"},
        {"Ca^2+", "Ca+2"},
        {"Ca^+2", "Ca+2"},
        {"Ca\u00B2\u207A", "Ca+2"},
        {" Ca2+ ", "Ca+2"},
        {"calcium", "Ca+2"},
        {"CALCIUM", "Ca+2"},
        {"ca2+", "Ca+2"},
        {"SO4^2-", "SO4-2"},
        {"SO4-2", "SO4-2"},
        {"SO4--", "SO4-2"},
        {"SO42-", "SO4-2"},
        {"SO\u2084\u00B2\u207B", "SO4-2"},
        {"SO4\u22122", "SO4-2"},
        {"Sulfate", "SO4-2"},
        {"H2PO4-", "H2PO4-"},
        {"H2PO4^-", "H2PO4-"},
        {"dihydrogen phosphate", "H2PO4-"},
        {"HPO4^2-", "HPO4-2"},
        {"PO4---", "PO4-3"},
        {"H+", "H+"},
        {"hydrogen ion", "H+"},
        {"Hg2^2+", "Hg2+2"},
        {"Hg22+", "Hg2+2"},
        {"mercurous", "Hg2+2"},
        {"Mercury(I)", "Hg2+2"},
        {"Fe2+", "Fe+2"},
        {"Fe3+", "Fe+3"},
        {"iron(iii)", "Fe+3"},
        {"Fe(CN)6^4-", "Fe(CN)6-4"},
        {"Fe(CN)6---", "Fe(CN)6-3"},
        {"co3--", "CO3-2"},
        {"Co2+", "Co+2"},
        {"ClO4-", "ClO4-"},
        {"NO2-", "NO2-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(findIon(c.text).formula, c.formula);
    }
}

// Every entry is found, and found as itself, in each notation: no way of writing
// one ion reads as another.
TEST(IonTable, EveryEntryInEveryNotation) {
    for (const Ion& ion : ionTable()) {
        const std::string core = ion.formula.substr(0, ion.formula.find_last_of("+-"));
        const char sign = ion.charge > 0 ? '+' : '-';
        const int magnitude = std::abs(ion.charge);
        const std::string digits = magnitude > 1 ? std::to_string(magnitude) : "";
        const std::vector<std::string> texts{
            ion.formula,
            core + digits + sign,
            core + "^" + digits + sign,
            core + std::string(static_cast<std::size_t>(magnitude), sign),
            ion.name,
        };
        for (const auto& text : texts) {
            SCOPED_TRACE(text);
            EXPECT_EQ(findIon(text).formula, ion.formula);
        }
    }
}

TEST(IonTable, UnknownTextsNameTheClosestEntries) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"calcum",
         "'calcum' is no ion of Kielland's table; the closest are calcium (Ca+2), cesium "
         "(Cs+) and barium (Ba+2)"},
        {"Ca3+",
         "'Ca3+' is no ion of Kielland's table; the closest are calcium (Ca+2), "
         "chromium(III) (Cr+3) and lanthanum (La+3)"},
        {"sulphate",
         "'sulphate' is no ion of Kielland's table; the closest are sulfate (SO4-2), sulfite "
         "(SO3-2) and selenate (SeO4-2)"},
        {"",
         "'' is no ion of Kielland's table; the closest are hydrogen ion (H+), potassium "
         "(K+) and iodide (I-)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            findIon(c.text);
            ADD_FAILURE() << "found";
        } catch (const UnknownIonError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    for (const char* text : {"Ca", "Ca+0", "Ca+22", "Ca+-", "2+", "+", "Ca^", "Ca^2", "Na-"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(findIon(text), UnknownIonError);
    }
}

TEST(IonTable, MalformedTablesAreRefused) {
    const std::string header = "# a comment\nname\tformula\tz\tsize\tkielland\tsources\n";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"no header", "calcium\tCa+2\t2\t6.0\t6\tx\n",
         "The ion table is damaged at line 1: the header line is missing"},
        {"five fields", header + "calcium\tCa+2\t2\t6.0\t6\n",
         "The ion table is damaged at line 3: a row has 6 fields separated by tabs, this one 5"},
        {"blank line", header + "\n",
         "The ion table is damaged at line 3: a row has 6 fields separated by tabs, this one 1"},
        {"charge not a number", header + "calcium\tCa+2\ttwo\t6.0\t6\tx\n",
         "The ion table is damaged at line 3: the charge 'two' is not a nonzero integer from "
         "-9 to 9"},
        {"charge zero", header + "water\tH2O+\t0\t6.0\t6\tx\n",
         "The ion table is damaged at line 3: the charge '0' is not a nonzero integer from -9 "
         "to 9"},
        {"size without its decimal", header + "calcium\tCa+2\t2\t6\t6\tx\n",
         "The ion table is damaged at line 3: the size '6' is no positive number with one "
         "decimal"},
        {"size with two decimals", header + "calcium\tCa+2\t2\t6.05\t6\tx\n",
         "The ion table is damaged at line 3: the size '6.05' is no positive number with one "
         "decimal"},
        {"size not a number", header + "calcium\tCa+2\t2\tsix\t6\tx\n",
         "The ion table is damaged at line 3: 'six' is no number"},
        {"formula with another charge", header + "calcium\tCa+2\t1\t6.0\t6\tx\n",
         "The ion table is damaged at line 3: the formula 'Ca+2' does not end in the charge +"},
        {"formula without a charge", header + "calcium\tCa\t2\t6.0\t6\tx\n",
         "The ion table is damaged at line 3: the formula 'Ca' does not end in the charge +2"},
        {"group not the size", header + "calcium\tCa+2\t2\t6.0\t5\tx\n",
         "The ion table is damaged at line 3: the group '5' does not give the size used"},
        {"range used at its upper end", header + "sodium\tNa+\t1\t4.5\t4-4.5\tx\n",
         "The ion table is damaged at line 3: the group '4-4.5' does not give the size used"},
        {"same formula twice",
         header + "calcium\tCa+2\t2\t6.0\t6\tx\ncalcium again\tCa+2\t2\t6.0\t6\tx\n",
         "The ion table is damaged at line 4: 'calcium again' (Ca+2) comes twice"},
        {"no ion", header, "The ion table is damaged at line 2: the table holds no ion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parseIonTable(c.text);
            ADD_FAILURE() << "read";
        } catch (const IonTableError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(IonTable, ReadsCommentsAndWindowsLineEnds) {
    const auto table = parseIonTable(
        "# source\r\nname\tformula\tz\tsize\tkielland\tsources\r\n"
        "sodium\tNa+\t1\t4.0\t4-4.5\tsomewhere\r\n# between\r\nsulfate\tSO4-2\t-2\t4.0\t4\t\r\n");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].kiellandGroup, "4-4.5");
    EXPECT_EQ(table[0].sources, "somewhere");
    EXPECT_EQ(table[1].charge, -2);
    EXPECT_EQ(table[1].size.units, 40);
}

// Calcium at body temperature from the tables gives the coefficient of the texts
// typed by hand.
TEST(IonTable, TablesGiveTheCoefficientOfTypedTexts) {
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        const auto decimal = [separator](std::string text) {
            std::replace(text.begin(), text.end(), '.', separator);
            return text;
        };
        CalculatorState fromTables;
        const Ion& calcium = findIon("Ca2+");
        fromTables.setText(Field::zvalue, chargeText(calcium));
        fromTables.setText(Field::Radius, sizeText(calcium, separator));
        const WaterConstantTexts water = waterConstantTexts(37.0, separator);
        fromTables.setText(Field::ParamA, water.a);
        fromTables.setText(Field::ParamB, water.b);
        fromTables.setText(Field::Ionic_Strength, decimal("0.1"));
        CalculatorState typed;
        typed.setText(Field::zvalue, "2");
        typed.setText(Field::Radius, decimal("6.0"));
        typed.setText(Field::ParamA, decimal("0.5210"));
        typed.setText(Field::ParamB, decimal("0.3312"));
        typed.setText(Field::Ionic_Strength, decimal("0.1"));
        for (const Field field : {Field::zvalue, Field::Radius, Field::ParamA, Field::ParamB}) {
            EXPECT_EQ(fromTables.text(field), typed.text(field));
        }
        calculate(fromTables, separator);
        calculate(typed, separator);
        EXPECT_EQ(fromTables.text(Field::activity_coeff), typed.text(Field::activity_coeff));
    }
}

}  // namespace
}  // namespace ionetta

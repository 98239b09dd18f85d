// SPDX-License-Identifier: GPL-3.0-or-later
// The concentration axis: a solution typed on either scale and read on its
// equation's through the density, the curve's rows, the molal gamma+- of a molar
// y+-, and the measured points the program ships. The expected numbers are printed
// by tests/calc/solutioncurve_reference.py.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calc/chem/solutioncurve.h"
#include "calc/chem/solutiontext.h"
#include "calc/number/errors.h"

namespace {

using ionetta::ActivityEquation;
using ionetta::ConcentrationScale;

ionetta::SolutionInput inputOf(const std::string& composition, ActivityEquation equation,
                               std::optional<ConcentrationScale> scale,
                               std::optional<std::string> temperature = std::nullopt) {
    ionetta::SolutionInput input;
    input.composition = composition;
    input.equation = equation;
    input.a = "0.5092";
    input.b = "0.3286";
    input.scale = scale;
    if (temperature) {
        input.temperature = *temperature;
        input.temperatureGiven = true;
    }
    return input;
}

ionetta::SolutionCells cellsOf(const ionetta::SolutionInput& input) {
    return ionetta::solutionCells(ionetta::computeSolution(input, 0.5092, 0.3286));
}

bool holdsNote(const ionetta::SolutionCells& cells, const std::string& words) {
    for (const std::string& note : cells.notes) {
        if (note.find(words) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(ConcentrationScale, ConvertsThroughTheDensityToTheEquationsScale) {
    struct Case {
        const char* name;
        const char* composition;
        ActivityEquation equation;
        ConcentrationScale scale;
        std::optional<std::string> temperature;
        const char* density;
        std::vector<std::string> concentrations;
        const char* ionicStrength;
    };
    const Case cases[] = {
        {"a molar CaCl2 read by Pitzer's equations",
         "2 CaCl2",
         ActivityEquation::pitzer,
         ConcentrationScale::molar,
         std::nullopt,
         "1.16626",
         {"2.11800465", "4.23600931"},
         "6.35401396"},
        {"the molarity of 6 mol/kg NaCl",
         "5.3017 NaCl",
         ActivityEquation::pitzer,
         ConcentrationScale::molar,
         std::nullopt,
         "1.19350",
         {"6.00003723", "6.00003723"},
         "6.00003723"},
        {"a molal NaCl read by the extended Debye-Hueckel equation",
         "1 NaCl",
         ActivityEquation::extendedDebyeHuckel,
         ConcentrationScale::molal,
         std::nullopt,
         "1.03612",
         {"0.97890538", "0.97890538"},
         "0.97890538"},
        {"the Debye-Hueckel family's density at the temperature given",
         "1 NaCl",
         ActivityEquation::davies,
         ConcentrationScale::molal,
         "37",
         "1.03167",
         {"0.97469563", "0.97469563"},
         "0.97469563"},
        {"the scale typed is the equation's: as typed, eight decimals",
         "0.01 CaCl2",
         ActivityEquation::limitingLaw,
         ConcentrationScale::molar,
         std::nullopt,
         "0.99793",
         {"0.01000000", "0.02000000"},
         "0.03000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ionetta::SolutionCells cells =
            cellsOf(inputOf(c.composition, c.equation, c.scale, c.temperature));
        EXPECT_EQ(cells.density, c.density);
        EXPECT_EQ(cells.ionicStrength, c.ionicStrength);
        ASSERT_EQ(cells.ions.size(), c.concentrations.size());
        for (std::size_t i = 0; i < cells.ions.size(); ++i) {
            EXPECT_EQ(cells.ions[i][2], c.concentrations[i]);
        }
    }
}

TEST(ConcentrationScale, TheDebyeHueckelFamilyNotesTheDensitysTemperature) {
    EXPECT_TRUE(holdsNote(cellsOf(inputOf("1 NaCl", ActivityEquation::extendedDebyeHuckel,
                                          ConcentrationScale::molal)),
                          "the density is taken at 25 \u00b0C, as no temperature was given"));
    EXPECT_TRUE(holdsNote(cellsOf(inputOf("1 NaCl", ActivityEquation::extendedDebyeHuckel,
                                          ConcentrationScale::molal, "37")),
                          "the density is taken at 37 \u00b0C, the temperature given"));
}

TEST(ConcentrationScale, WithoutAScaleNothingChanges) {
    const ionetta::SolutionCells cells =
        cellsOf(inputOf("0.01 CaCl2", ActivityEquation::extendedDebyeHuckel, std::nullopt));
    EXPECT_EQ(cells.density, "");
    EXPECT_EQ(cells.ions[0][2], "0.01");
    EXPECT_TRUE(cells.notes.empty());
}

TEST(ConcentrationScale, AConversionWithoutADensityIsRefusedNamingTheTerm) {
    const std::string composition = "0.1 NaCl + 0.1 RbCl";
    try {
        cellsOf(inputOf(composition, ActivityEquation::pitzer, ConcentrationScale::molar));
        FAIL() << "no error";
    } catch (const ionetta::CompositionError& error) {
        EXPECT_NE(std::string(error.what()).find("RbCl"), std::string::npos) << error.what();
        ASSERT_TRUE(error.term());
        EXPECT_EQ(composition.substr(error.term()->start, error.term()->length), "0.1 RbCl");
    }
}

TEST(ConcentrationScale, WithoutAConversionAMissingDensityIsANote) {
    const ionetta::SolutionCells cells = cellsOf(inputOf(
        "0.1 NaCl 0.01 Na+", ActivityEquation::extendedDebyeHuckel, ConcentrationScale::molar));
    EXPECT_EQ(cells.density, "");
    EXPECT_TRUE(holdsNote(cells, "no density: the term '0.01 Na+'"));
}

TEST(ConcentrationScale, ADensityBeyondTheFittedRangeIsNoted) {
    // KCl's parameters were fitted from 5 degrees Celsius.
    const ionetta::SolutionCells cells =
        cellsOf(inputOf("0.1 KCl", ActivityEquation::pitzer, ConcentrationScale::molar, "0"));
    EXPECT_NE(cells.density, "");
    EXPECT_TRUE(holdsNote(cells, "the density of KCl at 0 \u00b0C is extrapolated"));
}

TEST(ConcentrationScale, TheMainWindowIsGivenTheMolarIonicStrength) {
    // 2 mol/L CaCl2 has I = 1/2 (2 * 4 + 4 * 1) = 6 mol/L, whatever its molality.
    const ionetta::MainWindowIonicStrength converted =
        ionetta::mainWindowIonicStrength(ionetta::computeSolution(
            inputOf("2 CaCl2", ActivityEquation::pitzer, ConcentrationScale::molar), 0, 0));
    EXPECT_EQ(converted.text, "6.00000000");
    EXPECT_NE(converted.note.find("by the density, 1.16626 kg/L"), std::string::npos);
    // Without a density, I as it is, with the note that says so.
    const ionetta::MainWindowIonicStrength asIs = ionetta::mainWindowIonicStrength(
        ionetta::computeSolution(inputOf("2 CaCl2", ActivityEquation::pitzer, std::nullopt), 0, 0));
    EXPECT_EQ(asIs.text, "6.00000000");
    EXPECT_EQ(asIs.note, ionetta::useIonicStrengthNote(ActivityEquation::pitzer));
    const ionetta::MainWindowIonicStrength molar =
        ionetta::mainWindowIonicStrength(ionetta::computeSolution(
            inputOf("1 NaCl", ActivityEquation::davies, ConcentrationScale::molal), 0.5, 0.3));
    EXPECT_EQ(molar.text, "0.97890538");
    EXPECT_EQ(molar.note, "");
}

TEST(SolutionCurve, FactorsRunFromZeroToTheTopInEqualSteps) {
    EXPECT_EQ(ionetta::curveFactor(6, 100, 0), 0);
    EXPECT_EQ(ionetta::curveFactor(6, 100, 3), 0.18);
    EXPECT_EQ(ionetta::curveFactor(6, 100, 100), 6);
    EXPECT_EQ(ionetta::curveFactor(2, 3, 1), 2.0 / 3.0);
}

TEST(SolutionCurve, EachRowIsTheSolutionAtItsConcentrations) {
    const ionetta::CurveInput curve = ionetta::curveInput(
        inputOf("1 NaCl 0.5 KCl", ActivityEquation::pitzer, std::nullopt), 0, 0);
    const ionetta::Solution row = ionetta::curvePoint(curve, 0.25);
    const ionetta::SolutionCells cells = ionetta::solutionCells(ionetta::computeSolution(
        inputOf("0.25 NaCl 0.125 KCl", ActivityEquation::pitzer, ConcentrationScale::molal), 0, 0));
    EXPECT_EQ(ionetta::solutionCells(row).ionicStrength, cells.ionicStrength);
    EXPECT_EQ(ionetta::solutionCells(row).salts, cells.salts);
    EXPECT_EQ(ionetta::solutionCells(row).density, cells.density);
}

TEST(SolutionCurve, TheMolarYOfNaClBecomesTheMolalGamma) {
    // At 1 and 6 mol/kg NaCl and 25 degrees Celsius, c / (m rho_w).
    const struct {
        double molality;
        double factor;
    } cases[] = {{1, 0.98180672212656608}, {6, 0.88623079173756909}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.molality);
        const ionetta::Solution solution =
            ionetta::computeSolution(inputOf(std::to_string(c.molality) + " NaCl",
                                             ActivityEquation::davies, ConcentrationScale::molal),
                                     0.5092, 0.3286);
        ASSERT_TRUE(solution.waterPerLitre);
        EXPECT_NEAR(ionetta::molalMeanGamma(0.5, *solution.waterPerLitre, 25), 0.5 * c.factor,
                    1e-12);
        // The molality typed comes back from the molarity the equation read.
        const ionetta::SolutionSalt& salt = solution.salts.front();
        EXPECT_NEAR(ionetta::molalityOf(solution, salt).value(), c.molality, 1e-12 * c.molality);
        EXPECT_NEAR(ionetta::molalMeanGammaOf(solution, salt).value(), salt.meanGamma * c.factor,
                    1e-12);
    }
}

// The data file's rows as plain text: salt (or none), molality, mean gamma.
std::vector<std::vector<std::string>> dataRows(const std::string& file) {
    std::ifstream in(std::string(IONETTA_SOURCE_DIR) + "/data/" + file);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) {
            fields.push_back(field);
        }
        rows.push_back(fields);
    }
    return rows;
}

TEST(MeasuredMeanGammas, HoldEveryPointOfTheDataFiles) {
    const auto& series = ionetta::measuredMeanGammas();
    ASSERT_FALSE(series.empty());
    const auto hamerWu = dataRows("nacl-hamer-wu-1972.tsv");
    EXPECT_EQ(series[0].salt, "NaCl");
    EXPECT_NE(series[0].citation.find("Hamer and Y.-C. Wu (1972)"), std::string::npos);
    ASSERT_EQ(series[0].points.size(), hamerWu.size());
    for (std::size_t i = 0; i < hamerWu.size(); ++i) {
        EXPECT_EQ(series[0].points[i].molality, std::stod(hamerWu[i][0]));
        EXPECT_EQ(series[0].points[i].meanGamma, std::stod(hamerWu[i][1]));
    }
    std::size_t handbookPoints = 0;
    for (const auto& row : dataRows("mean-activity-25C.tsv")) {
        SCOPED_TRACE(row[0] + " " + row[1]);
        bool found = false;
        for (std::size_t s = 1; s < series.size(); ++s) {
            for (const auto& point : series[s].points) {
                found = found || (series[s].salt == row[0] && point.molality == std::stod(row[1]) &&
                                  point.meanGamma == std::stod(row[2]));
            }
        }
        EXPECT_TRUE(found);
        ++handbookPoints;
    }
    std::size_t shipped = 0;
    for (std::size_t s = 1; s < series.size(); ++s) {
        shipped += series[s].points.size();
        EXPECT_NE(series[s].citation.find("CRC Handbook"), std::string::npos);
    }
    EXPECT_EQ(shipped, handbookPoints);
}

TEST(MeasuredMeanGammas, AreOfferedForOneSaltAloneAtTheirTemperature) {
    const struct {
        const char* composition;
        double celsius;
        std::vector<std::string> sources;
    } cases[] = {
        {"1 NaCl", 25, {"Hamer and Wu 1972", "CRC Handbook, 92nd ed."}},
        {"0.5 CaCl2\u00b76H2O", 25, {"CRC Handbook, 92nd ed."}},
        {"1 NaCl", 40, {}},
        {"1 NaCl 0.1 KCl", 25, {}},
        {"0.1 Na+ 0.1 Cl-", 25, {}},
        {"1 KCl", 25, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.composition);
        std::vector<std::string> sources;
        for (const ionetta::MeasuredSeries* series :
             ionetta::measuredSeriesFor(ionetta::readComposition(c.composition, '.'), c.celsius)) {
            sources.push_back(series->source);
        }
        EXPECT_EQ(sources, c.sources);
    }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/solutiontext.h"

#include "calc/number/fixedtext.h"
#include "calc/number/numberwriting.h"

namespace ionetta {

namespace {

std::string fixedDecimals(double value, int decimals, char separator) {
    return writeFixedDecimalsText(roundToDecimals(value, decimals), separator);
}

// A result rounded for its cell, named where it does not fit the decimals it is
// shown with.
std::string shownDecimals(double value, int decimals, std::string_view quantity, char separator) {
    return writeFixedDecimalsText(roundForShowing(value, decimals, quantity, separator), separator);
}

// A coefficient rounded to four decimals and written in the shortest form.
std::string shownCoefficient(double value, const std::string& quantity, char separator) {
    return writeNumberText(roundForShowing(value, 4, quantity, separator).value(), separator);
}

std::string datumText(const std::optional<IonDatum>& datum, char separator) {
    if (!datum) {
        return {};
    }
    return datum->decimals == writtenAsGiven
               ? writeNumberText(datum->value, separator)
               : fixedDecimals(datum->value, datum->decimals, separator);
}

// Where the input named its scale, the heading says what was typed and, where the
// equation reads the other scale, that the numbers shown were converted to it.
std::string typedScaleText(const Solution& solution) {
    if (!solution.typedScale) {
        return {};
    }
    const std::string typed(concentrationUnit(*solution.typedScale).words);
    if (*solution.typedScale == equationScale(solution.equation)) {
        return ", as typed";
    }
    return ", typed in " + typed + " and converted by the density";
}

std::string headingText(const Solution& solution) {
    const EquationInfo& info = equationInfo(solution.equation);
    const char separator = solution.separator;
    const std::string equation = std::string(info.title) + " (" + std::string(info.name) + "); ";
    const std::string units = "; concentrations in " + std::string(info.unit.words);
    if (info.takesTemperature) {
        return equation + writeNumberText(solution.celsius, separator) +
               " degrees Celsius, A-phi " +
               fixedDecimals(storeAsDouble(*solution.osmoticSlope), 5, separator) + "; " +
               std::string(info.dataSource) + units + typedScaleText(solution);
    }
    const std::string heading =
        equation + "A " + solution.a + ", B " + solution.b + "; " + std::string(info.dataSource);
    return solution.typedScale ? heading + units + typedScaleText(solution) : heading;
}

std::string noteText(const SolutionNote& note, const Solution& solution) {
    const EquationInfo& info = equationInfo(solution.equation);
    const char separator = solution.separator;
    const std::string unit(info.unit.symbol);
    switch (note.kind) {
        case SolutionNoteKind::beyondUsualRange:
            return "I = " + fixedDecimals(note.value, 8, separator) + " " + unit +
                   " lies beyond the usual range of the " + std::string(info.title) + ", about " +
                   writeNumberText(info.usualRangeEnd, separator) + " " + unit + " (" +
                   std::string(info.rangeSource) + ")";
        case SolutionNoteKind::chargesUnbalanced:
            return "the charges do not balance: sum of c z = " +
                   fixedDecimals(note.value, 8, separator) + " " + unit;
        case SolutionNoteKind::densityAtGivenTemperature:
            return "the density is taken at " + writeNumberText(note.value, separator) +
                   " \u00b0C, the temperature given";
        case SolutionNoteKind::densityAtStartTemperature:
            return "the density is taken at " + writeNumberText(note.value, separator) +
                   " \u00b0C, as no temperature was given";
        case SolutionNoteKind::densityNotFormed:
            return "no density: " + note.words;
        case SolutionNoteKind::acidWithBase:
            return "H+ and OH- are counted side by side: they neutralise each other to water, "
                   "which these equations do not form";
        case SolutionNoteKind::acidDissociated:
            return note.words + " is taken as fully dissociated, " +
                   (note.value == 1
                        ? std::string("its proton")
                        : "all " + writeNumberText(note.value, separator) + " of its protons") +
                   " as H+, as only the strong acids are (HCl, HBr, HI, HNO3, HClO4, and the first "
                   "proton of H2SO4)";
        case SolutionNoteKind::pitzerData:
        case SolutionNoteKind::impossible:
        case SolutionNoteKind::supersaturated:
        case SolutionNoteKind::densityRange:
            break;
    }
    return note.words;
}

// A concentration as typed, or with a scale named (where it may have been converted)
// in eight decimals as the ionic strength.
std::vector<std::string> ionCells(const SolutionIon& ion, bool scaleNamed, char separator) {
    const std::string& formula = ion.ion->formula;
    NumberText log10Gamma;
    writeNumberText(roundForShowing(ion.log10Gamma, 4,
                                    "log10 of the activity coefficient of " + formula, separator),
                    separator, log10Gamma);
    return {formula,
            chargeText(*ion.ion),
            scaleNamed
                ? shownDecimals(ion.concentration, 8, "the concentration of " + formula, separator)
                : writeNumberText(ion.concentration, separator),
            datumText(ion.data.size, separator),
            datumText(ion.data.b, separator),
            shownCoefficient(ion.gamma, "the activity coefficient of " + formula, separator),
            std::string(log10Gamma.view())};
}

void addMinerals(const Solution& solution, SolutionCells& cells) {
    const char separator = solution.separator;
    for (const SolutionMineral& mineral : solution.minerals) {
        cells.minerals.push_back({mineral.name, mineral.formula,
                                  fixedDecimals(mineral.saturationIndex, 4, separator),
                                  fixedDecimals(mineral.log10Iap, 4, separator),
                                  fixedDecimals(mineral.log10K, 4, separator)});
        if (roundToDecimals(mineral.saturationIndex, 4).units > 0) {
            ++cells.supersaturatedMinerals;
        }
    }
    if (solution.firstMineralSupersaturated) {
        cells.mostSupersaturated = solution.minerals.front().name;
    }
    cells.mineralNotes = solution.mineralNotes;
}

}  // namespace

std::array<std::string, 7> solutionIonColumns(ActivityEquation equation) {
    return {"ion",
            "z",
            std::string(equationInfo(equation).unit.symbol),
            "size",
            "b",
            "\u03b3",
            "log\u2081\u2080 \u03b3"};
}

SolutionCells solutionCells(const Solution& solution) {
    const char separator = solution.separator;
    SolutionCells cells;
    cells.heading = headingText(solution);
    cells.composition = solution.composition;
    cells.ionicStrength = shownDecimals(solution.ionicStrength, 8, "the ionic strength", separator);
    if (solution.density) {
        cells.density =
            shownDecimals(storeAsDouble(*solution.density), 5, "the density", separator);
    }
    if (solution.osmoticCoefficient && solution.waterActivity) {
        cells.osmoticCoefficient = shownDecimals(storeAsDouble(*solution.osmoticCoefficient), 4,
                                                 "the osmotic coefficient", separator);
        cells.waterActivity = shownDecimals(storeAsDouble(*solution.waterActivity), 4,
                                            "the water activity", separator);
    }
    for (const SolutionIon& ion : solution.ions) {
        cells.ions.push_back(ionCells(ion, solution.typedScale.has_value(), separator));
    }
    for (const SolutionSalt& salt : solution.salts) {
        cells.salts.push_back(
            {salt.formula,
             shownCoefficient(salt.meanGamma, "the mean activity coefficient of " + salt.formula,
                              separator)});
    }
    for (const SolutionNote& note : solution.notes) {
        cells.notes.push_back(noteText(note, solution));
    }
    addMinerals(solution, cells);
    return cells;
}

MainWindowIonicStrength mainWindowIonicStrength(const Solution& solution) {
    const char separator = solution.separator;
    if (equationScale(solution.equation) == ConcentrationScale::molar) {
        return {fixedDecimals(solution.ionicStrength, 8, separator), {}};
    }
    if (!solution.waterPerLitre) {
        return {fixedDecimals(solution.ionicStrength, 8, separator),
                useIonicStrengthNote(solution.equation)};
    }
    // Every ion's molarity is its molality times the water a litre holds, and so is I.
    const double molar = storeAsDouble(Extended(solution.ionicStrength) * *solution.waterPerLitre);
    return {fixedDecimals(molar, 8, separator),
            "\u201cUse this ionic strength\u201d puts I in " + std::string(molarUnit.symbol) +
                " into the main window, converted from " +
                std::string(equationInfo(solution.equation).unit.symbol) + " by the density, " +
                fixedDecimals(storeAsDouble(*solution.density), 5, separator) + " kg/L."};
}

std::string solutionText(const SolutionCells& cells, ActivityEquation equation) {
    std::string text = "# " + cells.heading + '\n';
    text += "# composition: " + cells.composition + '\n';
    for (const std::string& note : cells.notes) {
        text += "# " + note + '\n';
    }
    text += "ionic strength\t" + cells.ionicStrength + '\n';
    if (!cells.density.empty()) {
        text += "density\t" + cells.density + '\n';
    }
    if (!cells.osmoticCoefficient.empty()) {
        text += "osmotic coefficient\t" + cells.osmoticCoefficient + '\n';
        text += "water activity\t" + cells.waterActivity + '\n';
    }
    text += "ion\tz\t" + std::string(equationInfo(equation).unit.symbol) +
            "\tsize\tb\tgamma\tlog10 gamma\n";
    const auto line = [](const std::vector<std::string>& row) {
        std::string joined;
        for (std::size_t column = 0; column < row.size(); ++column) {
            joined += (column == 0 ? "" : "\t") + row[column];
        }
        return joined + '\n';
    };
    for (const auto& row : cells.ions) {
        text += line(row);
    }
    if (!cells.salts.empty()) {
        text += "salt\tmean gamma\n";
        for (const auto& row : cells.salts) {
            text += line(row);
        }
    }
    return text;
}

std::string solutionText(const Solution& solution) {
    return solutionText(solutionCells(solution), solution.equation);
}

}  // namespace ionetta

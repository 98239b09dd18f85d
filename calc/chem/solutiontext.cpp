// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/solutiontext.h"

#include "calc/number/fixedtext.h"
#include "calc/number/numberwriting.h"

namespace ionetta {

namespace {

std::string fixedDecimals(double value, int decimals, char separator) {
    return writeFixedDecimalsText(roundToDecimals(value, decimals), separator);
}

std::string datumText(const std::optional<IonDatum>& datum, char separator) {
    if (!datum) {
        return {};
    }
    return datum->decimals == writtenAsGiven
               ? writeNumberText(datum->value, separator)
               : fixedDecimals(datum->value, datum->decimals, separator);
}

std::string headingText(const Solution& solution) {
    const EquationInfo& info = equationInfo(solution.equation);
    const char separator = solution.separator;
    const std::string equation = std::string(info.title) + " (" + std::string(info.name) + "); ";
    if (info.takesTemperature) {
        return equation + writeNumberText(solution.celsius, separator) +
               " degrees Celsius, A-phi " +
               fixedDecimals(storeAsDouble(*solution.osmoticSlope), 5, separator) + "; " +
               std::string(info.dataSource) + "; concentrations in " + std::string(info.unit.words);
    }
    return equation + "A " + solution.a + ", B " + solution.b + "; " + std::string(info.dataSource);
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
                   writeNumberText(note.value, separator) + " " + unit;
        case SolutionNoteKind::pitzerData:
        case SolutionNoteKind::impossible:
        case SolutionNoteKind::supersaturated:
            break;
    }
    return note.words;
}

std::vector<std::string> ionCells(const SolutionIon& ion, char separator) {
    NumberText log10Gamma;
    writeNumberText(roundToDecimals(ion.log10Gamma, 4), separator, log10Gamma);
    return {ion.ion->formula,
            chargeText(*ion.ion),
            writeNumberText(ion.concentration, separator),
            datumText(ion.data.size, separator),
            datumText(ion.data.b, separator),
            writeNumberText(roundTo4Decimals(ion.gamma), separator),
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
    cells.ionicStrength = fixedDecimals(solution.ionicStrength, 8, separator);
    if (solution.osmoticCoefficient && solution.waterActivity) {
        cells.osmoticCoefficient =
            fixedDecimals(storeAsDouble(*solution.osmoticCoefficient), 4, separator);
        cells.waterActivity = fixedDecimals(storeAsDouble(*solution.waterActivity), 4, separator);
    }
    for (const SolutionIon& ion : solution.ions) {
        cells.ions.push_back(ionCells(ion, separator));
    }
    for (const SolutionSalt& salt : solution.salts) {
        cells.salts.push_back(
            {salt.formula, writeNumberText(roundTo4Decimals(salt.meanGamma), separator)});
    }
    for (const SolutionNote& note : solution.notes) {
        cells.notes.push_back(noteText(note, solution));
    }
    addMinerals(solution, cells);
    return cells;
}

std::string solutionText(const SolutionCells& cells, ActivityEquation equation) {
    std::string text = "# " + cells.heading + '\n';
    text += "# composition: " + cells.composition + '\n';
    for (const std::string& note : cells.notes) {
        text += "# " + note + '\n';
    }
    text += "ionic strength\t" + cells.ionicStrength + '\n';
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

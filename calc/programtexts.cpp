// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/programtexts.h"

#include "calc/chem/pitzer.h"
#include "calc/chem/solution.h"
#include "calc/chem/water.h"
#include "calc/number/numberwriting.h"
#include "resources/version.h"

namespace ionetta {

std::vector<std::string> aboutLines() {
    return {
        std::string("ionetta ") + versionText + ", by the ionetta developers <ionetta@example.org>",
        "",
        "Activity Coefficients Calculated using the Extended Debye-Huckel Equation.",
        "",
        "<<Definition of Activity Coefficient>>",
        "",
        "function actcoeff(z,a,b,r,i : double): double;",
        "var",
        "  mlog_ac : double;",
        "begin",
        "  mlog_ac := (a*z*z*sqrt(i))/(1+b*r*sqrt(i));",
        "  actcoeff := exp(-ln_10*mlog_ac);",
        "end;",
    };
}

std::vector<std::string> referenceLines() {
    return {
        "<<References>>",
        "",
        "(1) Individual Activity Coefficients of Ions in Aqueous Solutions ",
        "     J. Kielland",
        "     J. Am. Chem. Soc., 1937, 59, 1675-1678.",
        "",
        "(2) Values of the Constants in the Debye-Huckel Equations for Activity Coefficients",
        "      G. G. Manov, R. G. Bates, W. J. Hamer and S. F. Acree",
        "      J. Am. Chem. Soc., 1943, 65, 1765-1769.",
        "",
    };
}

std::vector<std::string> pitzerNoticeLines() {
    std::vector<std::string> lines = {
        "<<Pitzer parameters>>",
        "",
        "The Pitzer parameters are a selection of pitzer.dat of PHREEQC (U.S. Geological Survey),",
        "each row's numbers unchanged, reformatted as a table by the ionetta developers",
        "(2026-12-17): this is not the original distribution, which is database/pitzer.dat of",
        "https://github.com/usgs-coupled/phreeqc3 (commit 8176af0c). The database's notice:",
        "",
    };
    std::string_view rest = pitzerNotice();
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        lines.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return lines;
}

double plotUsualRangeEnd() {
    return equationInfo(ActivityEquation::extendedDebyeHuckel).usualRangeEnd;
}

std::string plotUsualRangeLegend(char separator) {
    return "Beyond I \u2248 " + writeNumberText(plotUsualRangeEnd(), separator) +
           " mol/L, the equation's usual range";
}

std::string startWaterTemperatureText(char separator) {
    return writeNumberText(startWaterTemperature, separator);
}

std::string fieldTooltip(Field field) {
    const std::string ionHint =
        "Right-click for Kielland's table of ions (1937), which sets z and the ion size together.";
    const std::string waterHint =
        "Right-click for A and B of water from 0 to 100 \u00b0C, which sets both.";
    switch (field) {
        case Field::zvalue:
            return "The charge number z of the ion.\n" + ionHint;
        case Field::Radius:
            return "The ion size 10\u2078 \u00d7 \u00e5, with \u00e5 in cm: \u00e5 in "
                   "\u00e5ngstr\u00f6m.\n" +
                   ionHint;
        case Field::ParamA:
            return "The Debye\u2013H\u00fcckel parameter A, in (L/mol)^\u00bd.\n" + waterHint;
        case Field::ParamB:
            return "The Debye\u2013H\u00fcckel parameter B, in (L/mol)^\u00bd per 10\u207b\u2078 "
                   "cm.\n" +
                   waterHint;
        case Field::Ionic_Strength:
            return "The ionic strength I, in mol/L.\nRight-click to compute it from a solution's "
                   "composition.";
        default:
            return {};
    }
}

WaterMenuEntry waterMenuEntry(double celsius, char separator) {
    const WaterConstantTexts texts = waterConstantTexts(celsius, separator);
    return {writeNumberText(celsius, separator) + " \u00b0C", "A " + texts.a + ", B " + texts.b};
}

std::string waterTemperaturePrompt(char separator) {
    return "Temperature of the water, " + writeNumberText(minWaterTemperature, separator) + " to " +
           writeNumberText(maxWaterTemperature, separator) + " \u00b0C:";
}

}  // namespace ionetta

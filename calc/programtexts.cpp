// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/programtexts.h"

#include "calc/chem/pitzer.h"
#include "calc/chem/solution.h"
#include "calc/chem/water.h"
#include "calc/number/numberwriting.h"
#include "resources/version.h"

namespace ionetta {

namespace data {
// data/laliberte-NOTICE.txt as compiled in; defined in a source file the build generates.
extern const std::string_view laliberteNoticeText;
}  // namespace data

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

namespace {

// Each line of a text as it is in its file, so that a notice reads as its authors wrote it.
void appendTextLines(std::vector<std::string>& lines, std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

}  // namespace

std::vector<std::string> dataSourcesLines() {
    std::vector<std::string> lines = {
        "<<Data sources>>",
        "",
        "Ion sizes (data/ions.tsv)",
        "     J. Kielland, J. Am. Chem. Soc., 1937, 59, 1675-1678, as reproduced in the sources",
        "     named on each row: Reaktoro (its Debye-Huckel model table), the LLNL database",
        "     thermo.com.V8.R6.230, Freeze & Cherry 1979 Appendix IV (common-ion list and",
        "     abridged Kielland table), White, Geochemistry (2013), Tissue (Kielland spreadsheet),",
        "     and the -gamma values of the phreeqc, wateq4f and minteq databases where they equal",
        "     Kielland's.",
        "",
        "Truesdell-Jones parameters (data/truesdell-jones.tsv)",
        "     Truesdell and Jones (1974), J. Res. U.S. Geol. Survey 2(2); Ball and",
        "     Nordstrom (1991), WATEQ4F user's manual (U.S. Geological Survey), as distributed",
        "     in the PHREEQC database wateq4f.dat (https://github.com/usgs-coupled/phreeqc3,",
        "     commit 8176af0c), each row with the line of that file it comes from.",
        "",
        "Pitzer parameters (data/pitzer.tsv)",
        "     A selection of the PITZER block of pitzer.dat of PHREEQC (U.S. Geological Survey):",
        "     the rows of the 16 ions of data/ions.tsv that it lists, each row's numbers",
        "     unchanged, reformatted as a table by the ionetta developers (2026-12-17). This is",
        "     not the original distribution, which is database/pitzer.dat of",
        "     https://github.com/usgs-coupled/phreeqc3 (commit 8176af0c). Its notice is below.",
        "",
        "Minerals (data/pitzer-phases.tsv)",
        "     A selection of the PHASES block of the same pitzer.dat: the minerals made only of",
        "     those 16 ions and water, each number unchanged, reformatted as a table by the",
        "     ionetta developers (2026-12-18). This is not the original distribution either;",
        "     the same notice is below.",
        "",
        "Densities of solutions (data/laliberte-density.tsv)",
        "     Model: M. Laliberte and W. E. Cooper, J. Chem. Eng. Data, 2004, 49, 1141-1151;",
        "     parameters: M. Laliberte, J. Chem. Eng. Data, 2009, 54, 1725-1760; as tabulated in",
        "     chemicals/Electrolytes/Laliberte2009.tsv of https://github.com/CalebBell/chemicals",
        "     (commit 82faef90, MIT licence): its density columns, each number unchanged,",
        "     selected for ionetta (2026-12-18). The licence's notice is below.",
        "",
        "Measured mean activity coefficients (data/mean-activity-25C.tsv)",
        "     HCl, NaCl and CaCl2 in water at 25 \u00b0C, in mol/kg: CRC Handbook of Chemistry and",
        "     Physics, 92nd edition, as tabulated in the public test data of the pyEQL project",
        "     (tests/test_activity.py for HCl; tests/test_benchmark/mean_activity_coefficient.json",
        "     for NaCl and CaCl2).",
        "",
        "Measured mean activity coefficients of NaCl (data/nacl-hamer-wu-1972.tsv)",
        "     NaCl in water at 25 \u00b0C, in mol/kg: W. J. Hamer and Y.-C. Wu,",
        "     J. Phys. Chem. Ref. Data, 1972, 1, 1047, Table 16, as tabulated in the public test",
        "     data of the neqsim project (equinor/neqsim, commit 80b932c).",
        "",
        "",
        "<<The U.S. Geological Survey's notice, for the Pitzer parameters and minerals>>",
        "",
    };
    appendTextLines(lines, pitzerNotice());
    lines.insert(lines.end(), {"", "", "<<The MIT licence, for the density parameters>>", ""});
    appendTextLines(lines, data::laliberteNoticeText);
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/density.h"

#include <algorithm>
#include <optional>

#include "calc/chem/datatable.h"
#include "calc/number/errors.h"
#include "calc/number/numberwriting.h"

namespace ionetta {

namespace data {
// data/laliberte-density.tsv and its notice as compiled in; defined in source files
// the build generates.
extern const std::string_view laliberteDensityTableText;
extern const std::string_view laliberteNoticeText;
}  // namespace data

namespace {

constexpr std::string_view tableHeader =
    "solute\tformula\tmolar_mass\tc0\tc1\tc2\tc3\tc4\tmin_t\tmax_t\tmax_w\tpoints\tline";
constexpr std::size_t fieldCount = 13;
const std::string tableName = "density table: ";

// The salt the composition reader makes of a formula, or no cation where it
// makes none: a neutral solute, or a formula two splits fit equally well.
SaltSplit saltOfFormula(std::string_view formula) {
    try {
        if (const std::optional<SaltSplit> split = splitSalt(formula)) {
            return *split;
        }
    } catch (const CompositionError&) {
    }
    return {nullptr, 0, nullptr, 0};
}

DensitySolute readRow(std::string_view line, std::size_t lineNumber) {
    const TableRow fields(line, lineNumber, tableName, fieldCount);
    const auto number = [&](std::size_t field) { return fields.number(fields[field]); };
    DensitySolute solute{std::string(fields[0]),
                         std::string(fields[1]),
                         Extended(number(2)),
                         {Extended(number(3)), Extended(number(4)), Extended(number(5)),
                          Extended(number(6)), Extended(number(7))},
                         number(8),
                         number(9),
                         number(10),
                         static_cast<std::size_t>(number(12)),
                         saltOfFormula(fields[1])};
    if (!(solute.molarMass > 0)) {
        fields.fail("the molar mass of '" + solute.formula + "' is not positive");
    }
    if (!(solute.minCelsius <= solute.maxCelsius) ||
        !(solute.maxMassFraction > 0 && solute.maxMassFraction <= 1)) {
        fields.fail("the fitted range of '" + solute.formula + "' is empty");
    }
    return solute;
}

bool sameSalt(const SaltSplit& a, const SaltSplit& b) {
    return a.cation != nullptr && a.cation == b.cation && a.anion == b.anion;
}

std::string termFailure(const CompositionTerm& term, const std::string& reason) {
    return "the term " + quoteForMessage(term.text) + ": " + reason;
}

// The salt of the table a part of a term is, and how many of it the part holds:
// 2MgSO4 is MgSO4 twice.
SaltConcentration saltOfPart(const CompositionTerm& term, const SaltSplit& part) {
    if (part.cation == nullptr || part.anion == nullptr) {
        throw CompositionError(
            termFailure(term,
                        "an ion alone has no density; give it with its counter-ion as a salt, "
                        "such as 0.1 NaCl"),
            term.span);
    }
    const DensitySolute* solute = findDensitySolute(*part.cation, *part.anion);
    if (solute == nullptr) {
        throw CompositionError(
            termFailure(term, "Laliberte's density table lists no " + saltFormula(part) +
                                  ", so the " + "solution's density cannot be formed"),
            term.span);
    }
    const int count = part.cationCount / solute->salt.cationCount;
    return {solute, Extended(term.concentration) * Extended(count)};
}

// ---- The model ---------------------------------------------------------------------

const Extended gramsPerKilogram = 1000;

// A solute's apparent density (kg/m^3) at t as a function of the mass fraction u of
// all solutes: (c0 u + c1) e / (u + d), with e = exp(1e-6 (t + c4)^2) and
// d = c2 + c3 t fixed at the temperature.
struct ApparentDensity {
    Extended c0;
    Extended c1;
    Extended e;
    Extended d;

    ApparentDensity(const DensitySolute& solute, Extended t)
        : c0(solute.c[0]),
          c1(solute.c[1]),
          e(exp(1e-6_ext * (t + solute.c[4]) * (t + solute.c[4]))),
          d(solute.c[2] + solute.c[3] * t) {}

    Extended at(Extended u) const { return (c0 * u + c1) * e / (u + d); }
    Extended derivative(Extended u) const { return e * (c0 * d - c1) / ((u + d) * (u + d)); }
};

// The salts' molar masses and apparent densities at one temperature.
class Mixture {
public:
    Mixture(const std::vector<SaltConcentration>& salts, double celsius,
            PureWaterDensity waterDensity)
        : m_salts(salts), m_water(waterDensity(Extended(celsius))) {
        for (const SaltConcentration& salt : salts) {
            if (!(salt.concentration >= 0)) {
                throw CompositionError("the density: the concentration of " + salt.solute->formula +
                                       " is negative");
            }
            m_apparent.emplace_back(*salt.solute, Extended(celsius));
        }
    }

    // From molalities, as the model is written: w_i = m_i M_i / (1000 + sum m_j M_j),
    // 1 / rho = w_w / rho_w + sum w_i / rho_i(1 - w_w).
    SolutionDensity fromMolalities(const std::vector<Extended>& molalities) const {
        Extended solutePerWater = 0;  // g of solutes per kg of water
        for (std::size_t i = 0; i < m_salts.size(); ++i) {
            solutePerWater = solutePerWater + molalities[i] * m_salts[i].solute->molarMass;
        }
        const Extended solution = gramsPerKilogram + solutePerWater;
        const Extended u = solutePerWater / solution;
        Extended volume = gramsPerKilogram / solution / m_water;  // w_w / rho_w
        for (std::size_t i = 0; i < m_salts.size(); ++i) {
            const Extended w = molalities[i] * m_salts[i].solute->molarMass / solution;
            volume = volume + w / m_apparent[i].at(u);
        }
        SolutionDensity result;
        result.density = 1 / volume / gramsPerKilogram;
        if (!(result.density > 0 && !isInfinite(result.density))) {
            throw CompositionError(
                "the density: Laliberte's model gives none for this composition, so far "
                "beyond where its parameters were fitted");
        }
        result.soluteMassFraction = u;
        result.waterPerLitre = result.density * (1 - u);
        result.molalities = molalities;
        for (const Extended& molality : molalities) {
            result.molarities.push_back(molality * result.waterPerLitre);
        }
        return result;
    }

    // The molalities of molarities c_i. With s_i = c_i M_i (kg of solute i in a m^3
    // of solution), S their sum and a = S / rho_w, the mass fraction u of all
    // solutes solves g(u) = u (1 + a - V(u)) - a = 0, V(u) = sum s_i / rho_i(u)
    // being the solutes' share of the volume; then rho = S / u and m_i = c_i / (rho - S).
    std::vector<Extended> molalitiesOf(const std::vector<Extended>& molarities) const {
        std::vector<Extended> solute;  // s_i
        Extended total = 0;
        for (std::size_t i = 0; i < m_salts.size(); ++i) {
            solute.push_back(molarities[i] * m_salts[i].solute->molarMass);
            total = total + solute.back();
        }
        if (total == 0) {
            return std::vector<Extended>(m_salts.size(), Extended(0));
        }
        const Extended u = soluteMassFraction(solute, total / m_water);
        const Extended waterPerVolume = total / u - total;  // kg of water in a m^3
        if (!(u > 0 && u < 1 && waterPerVolume > 0)) {
            throw CompositionError(
                "the density: these molarities hold more salt than a litre of solution "
                "can, by Laliberte's model");
        }
        std::vector<Extended> molalities;
        for (const Extended& molarity : molarities) {
            molalities.push_back(molarity * gramsPerKilogram / waterPerVolume);
        }
        return molalities;
    }

    // The range notes of the solutes at `celsius` and the mass fraction `u`.
    std::vector<DensityRangeNote> notes(double celsius, Extended u) const {
        std::vector<DensityRangeNote> notes;
        std::vector<const DensitySolute*> seen;
        for (const SaltConcentration& salt : m_salts) {
            const DensitySolute& solute = *salt.solute;
            if (std::find(seen.begin(), seen.end(), &solute) != seen.end()) {
                continue;
            }
            seen.push_back(&solute);
            if (!(celsius >= solute.minCelsius && celsius <= solute.maxCelsius)) {
                notes.push_back({&solute, DensityRange::temperature, celsius, solute.minCelsius,
                                 solute.maxCelsius});
            }
            if (u > Extended(solute.maxMassFraction)) {
                notes.push_back(
                    {&solute, DensityRange::massFraction, u.toDouble(), 0, solute.maxMassFraction});
            }
        }
        return notes;
    }

private:
    // Newton's method on g from u = a / (1 + a), the fraction the solutes would make
    // taking no volume, in a fixed number of steps: from there seven steps reach the
    // root for every salt of the table at its fitted temperatures up to one and a
    // half times its largest mass fraction, and the rest leave u at its last bits. A
    // last step that still moved u by more than 2^-40 of it means no root was found.
    Extended soluteMassFraction(const std::vector<Extended>& solute, Extended a) const {
        constexpr int newtonSteps = 12;
        Extended u = a / (1 + a);
        Extended step = 0;
        for (int k = 0; k < newtonSteps; ++k) {
            Extended volume = 0;  // V(u)
            Extended slope = 0;   // V'(u)
            for (std::size_t i = 0; i < solute.size(); ++i) {
                const Extended apparent = m_apparent[i].at(u);
                volume = volume + solute[i] / apparent;
                slope = slope - solute[i] * m_apparent[i].derivative(u) / (apparent * apparent);
            }
            const Extended g = u * (1 + a - volume) - a;
            step = g / (1 + a - volume - u * slope);
            u = u - step;
        }
        if (!(abs(step) <= scaleByPowerOfTwo(u, -40))) {
            throw CompositionError(
                "the density: Laliberte's model gives none for these molarities, so far "
                "beyond where its parameters were fitted");
        }
        return u;
    }

    const std::vector<SaltConcentration>& m_salts;
    Extended m_water;  // kg/m^3
    std::vector<ApparentDensity> m_apparent;
};

std::string rangeNumber(double value, int decimals, char separator) {
    return writeNumberText(roundToDecimals(value, decimals).value(), separator);
}

}  // namespace

std::string_view densityNotice() {
    return data::laliberteNoticeText;
}

std::vector<DensitySolute> parseDensityTable(std::string_view text) {
    std::vector<DensitySolute> table;
    const std::size_t lines = forEachTableRow(
        text, tableHeader, tableName, [&](std::string_view line, std::size_t lineNumber) {
            DensitySolute solute = readRow(line, lineNumber);
            if (std::any_of(table.begin(), table.end(), [&](const DensitySolute& other) {
                    return other.formula == solute.formula || sameSalt(other.salt, solute.salt);
                })) {
                throw IonTableError(lineNumber, tableName + "'" + solute.formula + "' comes twice");
            }
            table.push_back(std::move(solute));
        });
    if (table.empty()) {
        throw IonTableError(lines, tableName + "the table holds no solute");
    }
    return table;
}

const std::vector<DensitySolute>& densityTable() {
    static const std::vector<DensitySolute> table =
        parseDensityTable(data::laliberteDensityTableText);
    return table;
}

const DensitySolute* findDensitySolute(const Ion& cation, const Ion& anion) {
    const auto& table = densityTable();
    const auto found = std::find_if(table.begin(), table.end(), [&](const DensitySolute& solute) {
        return solute.salt.cation == &cation && solute.salt.anion == &anion;
    });
    return found == table.end() ? nullptr : &*found;
}

std::vector<SaltConcentration> densitySalts(const Composition& composition) {
    std::vector<SaltConcentration> salts;
    for (const CompositionTerm& term : composition.terms) {
        for (const SaltSplit& part : term.parts) {
            salts.push_back(saltOfPart(term, part));
        }
    }
    return salts;
}

std::string densityRangeNoteText(const DensityRangeNote& note, char separator) {
    const std::string& formula = note.solute->formula;
    const std::string fitted = "Laliberte's parameters for " + formula + " were fitted ";
    if (note.range == DensityRange::temperature) {
        return "the density of " + formula + " at " + rangeNumber(note.value, 2, separator) +
               " \u00b0C is extrapolated: " + fitted + "from " +
               rangeNumber(note.low, 2, separator) + " to " + rangeNumber(note.high, 2, separator) +
               " \u00b0C";
    }
    return "the density of " + formula + " at a mass fraction of all solutes of " +
           rangeNumber(note.value, 4, separator) + " is extrapolated: " + fitted + "up to " +
           rangeNumber(note.high, 4, separator);
}

SolutionDensity solutionDensity(const std::vector<SaltConcentration>& salts,
                                ConcentrationScale scale, double celsius,
                                PureWaterDensity waterDensity) {
    const Mixture mixture(salts, celsius, waterDensity);
    std::vector<Extended> given;
    for (const SaltConcentration& salt : salts) {
        given.push_back(salt.concentration);
    }
    SolutionDensity result = mixture.fromMolalities(
        scale == ConcentrationScale::molal ? given : mixture.molalitiesOf(given));
    result.notes = mixture.notes(celsius, result.soluteMassFraction);
    return result;
}

}  // namespace ionetta

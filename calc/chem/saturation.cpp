// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/saturation.h"

#include <algorithm>
#include <cstddef>

#include "calc/number/errors.h"
#include "calc/number/fixedtext.h"
#include "calc/number/numberwriting.h"

namespace ionetta {

namespace {

// The molar mass of water, kg/mol, as Pitzer's a_w takes it.
const Extended waterMolarMass = 0.01801528_ext;
// The widest interval of a solubility the bisection stops at, mol/kg: below the
// eight decimals it is printed with.
const Extended solubilityInterval = 1e-10_ext;
// Bisections of one 0.01 step of ln F: F then known to some 1e-11 of itself, far
// below the four decimals it is printed with.
constexpr int factorBisections = 30;
// Where neither the ionic strength nor a consumed ion bounds the amount a mineral
// can dissolve (a hydrate whose own water dilutes it below I = 20 mol/kg): far more
// than any mineral dissolves per kg of water.
const Extended largestAmount = 1000;

const Extended& ln10() {
    static const Extended value = ln(Extended(10));
    return value;
}

// The place of an ion in a solution, or the solution's size where it is absent.
std::size_t placeIn(const std::vector<PitzerIon>& ions, const Ion* ion) {
    return static_cast<std::size_t>(
        std::find_if(ions.begin(), ions.end(), [&](const PitzerIon& p) { return p.ion == ion; }) -
        ions.begin());
}

bool allIonsPresent(const Mineral& mineral, const std::vector<PitzerIon>& ions) {
    return std::all_of(mineral.ions.begin(), mineral.ions.end(), [&](const ReactionIon& r) {
        const std::size_t at = placeIn(ions, r.ion);
        return at < ions.size() && ions[at].molality > 0;
    });
}

Extended ionicStrengthOf(const std::vector<PitzerIon>& ions) {
    Extended sum = 0;
    for (const PitzerIon& ion : ions) {
        sum = sum + Extended(ion.molality) * ion.ion->charge * ion.ion->charge;
    }
    return sum / 2;
}

std::string carbonateNote() {
    return "ionetta forms no carbonate species and takes no pH: minerals with H+, OH-, HCO3- "
           "or CO3-2 take those molalities as given, so their SI depends on what was typed";
}

// Notes on the minerals in view: the carbonate and pH note where one of them holds
// such an ion, and away from 25 degrees the log K that have no temperature terms.
std::vector<std::string> mineralNotes(const std::vector<const Mineral*>& minerals, double celsius) {
    std::vector<std::string> notes;
    if (std::any_of(minerals.begin(), minerals.end(),
                    [](const Mineral* m) { return m->involvesCarbonateOrPh(); })) {
        notes.push_back(carbonateNote());
    }
    std::string constant;
    int count = 0;
    for (const Mineral* mineral : minerals) {
        if (!mineral->hasTemperatureTerms()) {
            constant += (constant.empty() ? "" : ", ") + mineral->name;
            ++count;
        }
    }
    if (celsius != 25 && count > 0) {
        notes.push_back("log K of " + constant +
                        (count == 1
                             ? " has no temperature terms and is taken at its 25 degree value"
                             : " have no temperature terms and are taken at their 25 "
                               "degree values"));
    }
    return notes;
}

std::vector<const Mineral*> listedMinerals(const std::vector<PitzerIon>& ions) {
    std::vector<const Mineral*> listed;
    for (const Mineral& mineral : mineralTable()) {
        if (allIonsPresent(mineral, ions)) {
            listed.push_back(&mineral);
        }
    }
    return listed;
}

// The molalities of a solution after `amount` mol of a mineral went into the
// solution's kg of water, its water of crystallisation with it.
class Dissolving {
public:
    Dissolving(const Mineral& mineral, const std::vector<PitzerIon>& start)
        : m_mineral(mineral), m_ions(start) {
        for (const ReactionIon& species : mineral.ions) {
            if (placeIn(m_ions, species.ion) == m_ions.size()) {
                if (species.coefficient < 0) {
                    throw CompositionError(mineral.name + "'s reaction consumes " +
                                           species.ion->formula + ", which the solution lacks");
                }
                m_ions.push_back({species.ion, 0});
            }
        }
        for (const PitzerIon& ion : m_ions) {
            m_start.push_back(Extended(ion.molality));
            m_coefficient.push_back(0);
        }
        for (const ReactionIon& species : mineral.ions) {
            m_coefficient[placeIn(m_ions, species.ion)] = Extended(species.coefficient);
        }
        m_water = Extended(mineral.water) * waterMolarMass;
    }

    // kg of water per kg at the start.
    Extended waterAt(Extended amount) const { return m_water * amount + 1; }

    std::vector<PitzerIon> ionsAt(Extended amount) const {
        std::vector<PitzerIon> ions = m_ions;
        const Extended water = waterAt(amount);
        for (std::size_t i = 0; i < ions.size(); ++i) {
            ions[i].molality = ((m_start[i] + m_coefficient[i] * amount) / water).toDouble();
        }
        return ions;
    }

    // The amounts between which every ion stays present and I stays below 20 mol/kg.
    Extended lowest() const {
        Extended low = m_water > 0 ? -1 / m_water : -largestAmount;
        for (std::size_t i = 0; i < m_ions.size(); ++i) {
            if (m_coefficient[i] > 0) {
                low = std::max(low, -m_start[i] / m_coefficient[i]);
            }
        }
        return low;
    }

    Extended highest() const {
        Extended high = largestAmount;
        Extended strength = 0;  // I at the start
        Extended rise = 0;      // its rise per mol, before dilution
        for (std::size_t i = 0; i < m_ions.size(); ++i) {
            const Extended z2 = Extended(m_ions[i].ion->charge * m_ions[i].ion->charge);
            strength = strength + m_start[i] * z2 / 2;
            rise = rise + m_coefficient[i] * z2 / 2;
            if (m_coefficient[i] < 0) {
                high = std::min(high, m_start[i] / -m_coefficient[i]);
            }
        }
        // (I0 + rise x) / (1 + w x) = 20.
        const Extended limit(highestSearchedStrength);
        const Extended net = rise - limit * m_water;
        if (net > 0) {
            high = std::min(high, std::max(Extended(0), (limit - strength) / net));
        }
        return high;
    }

    // SI at `amount`, or nothing where a product ion is used up.
    bool saturatedAt(Extended amount, double celsius) const {
        const std::vector<PitzerIon> ions = ionsAt(amount);
        if (!allIonsPresent(m_mineral, ions)) {
            return false;
        }
        const PitzerResult solution = pitzerSolution(ions, celsius);
        return saturationOf(m_mineral, ions, solution, celsius).saturationIndex >= 0;
    }

private:
    const Mineral& m_mineral;
    std::vector<PitzerIon> m_ions;
    std::vector<Extended> m_start;
    std::vector<Extended> m_coefficient;
    Extended m_water = 0;
};

std::vector<PitzerIon> concentrated(const std::vector<PitzerIon>& ions, Extended factor) {
    std::vector<PitzerIon> result = ions;
    for (PitzerIon& ion : result) {
        ion.molality = (Extended(ion.molality) * factor).toDouble();
    }
    return result;
}

}  // namespace

MineralSaturation saturationOf(const Mineral& mineral, const std::vector<PitzerIon>& ions,
                               const PitzerResult& solution, double celsius) {
    Extended lnIap = 0;
    for (const ReactionIon& species : mineral.ions) {
        const std::size_t at = placeIn(ions, species.ion);
        lnIap = lnIap + Extended(species.coefficient) *
                            (ln(Extended(ions[at].molality)) + solution.lnGamma[at]);
    }
    if (mineral.water != 0) {
        lnIap = lnIap + Extended(mineral.water) * ln(solution.waterActivity);
    }
    const Extended log10Iap = lnIap / ln10();
    const Extended log10K = mineral.log10K(celsius);
    return {&mineral, log10Iap, log10K, log10Iap - log10K};
}

SaturationState saturationState(const std::vector<PitzerIon>& ions, double celsius) {
    SaturationState state;
    state.solution = pitzerSolution(ions, celsius);
    state.ionicStrength = ionicStrengthOf(ions);
    const std::vector<const Mineral*> listed = listedMinerals(ions);
    for (const Mineral* mineral : listed) {
        state.minerals.push_back(saturationOf(*mineral, ions, state.solution, celsius));
    }
    std::stable_sort(state.minerals.begin(), state.minerals.end(),
                     [](const MineralSaturation& a, const MineralSaturation& b) {
                         return a.saturationIndex > b.saturationIndex;
                     });
    state.notes = state.solution.notes;
    const std::string impossible = impossibleSolutionNote(state.solution);
    if (!impossible.empty()) {
        state.notes.push_back(impossible);
    }
    state.mineralNotes = mineralNotes(listed, celsius);
    state.notes.insert(state.notes.end(), state.mineralNotes.begin(), state.mineralNotes.end());
    return state;
}

std::string impossibleSolutionNote(const PitzerResult& solution) {
    if (solution.osmoticCoefficient < 0 || solution.waterActivity > 1) {
        return "the osmotic coefficient below 0 or a water activity above 1 cannot be: the "
               "equations are far outside where they hold for this solution";
    }
    return {};
}

const MineralSaturation* mostSupersaturated(const SaturationState& state) {
    if (state.minerals.empty() ||
        roundToDecimals(state.minerals.front().saturationIndex.toDouble(), 4).units <= 0) {
        return nullptr;
    }
    return &state.minerals.front();
}

std::string supersaturationNote(const SaturationState& state, char separator) {
    const MineralSaturation* most = mostSupersaturated(state);
    if (most == nullptr) {
        return {};
    }
    return "supersaturated with " + most->mineral->name + " (SI " +
           writeFixedDecimalsText(roundToDecimals(most->saturationIndex.toDouble(), 4), separator) +
           "): such a solution precipitates it";
}

SolubilityResult solubility(const Mineral& mineral, const std::vector<PitzerIon>& ions,
                            double celsius) {
    const Dissolving dissolving(mineral, ions);
    SolubilityResult result{&mineral, false, 0, 0, {}, mineralNotes({&mineral}, celsius)};
    // Below `low` the mineral's SI is under 0, at `high` at or above it.
    Extended low = 0;
    Extended high = 0;
    if (dissolving.saturatedAt(0, celsius)) {
        low = dissolving.lowest();
    } else {
        high = dissolving.highest();
        if (!dissolving.saturatedAt(high, celsius)) {
            return result;
        }
    }
    while (high - low > solubilityInterval) {
        const Extended middle = (low + high) / 2;
        (dissolving.saturatedAt(middle, celsius) ? high : low) = middle;
    }
    result.saturates = true;
    result.dissolved = (low + high) / 2;
    result.molality = result.dissolved / dissolving.waterAt(result.dissolved);
    result.saturated = dissolving.ionsAt(result.dissolved);
    return result;
}

EvaporationResult evaporation(const std::vector<PitzerIon>& ions, double celsius) {
    const std::vector<const Mineral*> listed = listedMinerals(ions);
    const Extended startStrength = ionicStrengthOf(ions);
    const Extended limit(highestSearchedStrength);
    struct Search {
        ScalingLimit limit;
        bool found = false;
        Extended previousLnF = 0;
        Extended foundLnF = 0;
    };
    std::vector<Search> searches;
    for (const Mineral* mineral : listed) {
        searches.push_back({{mineral, false, 1, startStrength, 1, 0}});
    }
    const auto stateAt = [&](Extended lnF) {
        const std::vector<PitzerIon> at = concentrated(ions, exp(lnF));
        return std::pair{at, pitzerSolution(at, celsius)};
    };
    // Step ln F by 0.01 while I stays at or below 20 mol/kg (F = 1 is always taken);
    // each mineral keeps the first step at which its SI reached 0, and its highest SI
    // on the way.
    for (std::int64_t step = 0;; ++step) {
        const Extended lnF = Extended(step) / 100;
        const Extended factor = exp(lnF);
        if ((step > 0 && startStrength * factor > limit) ||
            std::all_of(searches.begin(), searches.end(),
                        [](const Search& s) { return s.found; })) {
            break;
        }
        const auto [at, solution] = stateAt(lnF);
        for (Search& search : searches) {
            if (search.found) {
                continue;
            }
            const Extended si =
                saturationOf(*search.limit.mineral, at, solution, celsius).saturationIndex;
            if (si >= 0) {
                search.found = true;
                search.foundLnF = lnF;
                search.limit.saturationIndex = step == 0 ? si : Extended(0);
            } else if (step == 0 || si > search.limit.saturationIndex) {
                search.limit.factor = factor;
                search.limit.saturationIndex = si;
                search.limit.ionicStrength = startStrength * factor;
                search.limit.waterActivity = solution.waterActivity;
            }
            if (!search.found) {
                search.previousLnF = lnF;
            }
        }
    }
    for (Search& search : searches) {
        ScalingLimit& found = search.limit;
        if (!search.found) {
            continue;
        }
        found.saturates = true;
        Extended low = search.foundLnF == 0 ? Extended(0) : search.previousLnF;
        Extended high = search.foundLnF;
        for (int i = 0; i < factorBisections && search.foundLnF != 0; ++i) {
            const Extended middle = (low + high) / 2;
            const auto [at, solution] = stateAt(middle);
            const Extended si = saturationOf(*found.mineral, at, solution, celsius).saturationIndex;
            (si >= 0 ? high : low) = middle;
        }
        const Extended lnF = search.foundLnF == 0 ? Extended(0) : (low + high) / 2;
        found.factor = exp(lnF);
        found.ionicStrength = startStrength * found.factor;
        found.waterActivity = stateAt(lnF).second.waterActivity;
    }
    EvaporationResult result;
    for (const Search& search : searches) {
        result.limits.push_back(search.limit);
    }
    std::stable_sort(result.limits.begin(), result.limits.end(),
                     [](const ScalingLimit& a, const ScalingLimit& b) {
                         if (a.saturates != b.saturates) {
                             return a.saturates;
                         }
                         return a.saturates ? a.factor < b.factor
                                            : a.saturationIndex > b.saturationIndex;
                     });
    result.notes = mineralNotes(listed, celsius);
    return result;
}

}  // namespace ionetta

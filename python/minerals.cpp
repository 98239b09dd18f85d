// SPDX-License-Identifier: GPL-3.0-or-later
// The minerals of a water from Python, as ionetta-cli's saturation, solubility and
// evaporation commands compute them by Pitzer's equations, and the density of a
// solution of salts with its concentrations on both scales.

#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "calc/chem/composition.h"
#include "calc/chem/density.h"
#include "calc/chem/saturation.h"
#include "calc/chem/saturationtext.h"
#include "calc/chem/water.h"
#include "calc/commands.h"
#include "calc/number/extended.h"
#include "python/arguments.h"
#include "python/failures.h"
#include "python/module.h"

namespace ionetta::python {

namespace {

// What every mineral command reads: the composition's ions in mol/kg of water at a
// temperature, 25 degrees Celsius where none is given, as the commands read theirs.
struct MineralInput {
    char separator = '.';
    double celsius = 25;
    std::vector<PitzerIon> ions;
    // What reading the composition on a scale named noted: the density it took.
    std::vector<std::string> notes;
};

MineralInput mineralInput(const std::string& composition, const py::object& temperature,
                          const py::object& concentration, const std::string& separatorText) {
    MineralInput input;
    input.separator = separatorOf(separatorText);
    const std::optional<ConcentrationScale> scale = scaleOf(concentration);
    useProgramEnvironment();
    if (!temperature.is_none()) {
        input.celsius = readWaterTemperature(fieldText(temperature, input.separator),
                                             input.separator, TemperatureUse::pitzerParameters);
    }
    if (scale) {
        TypedPitzerIons typed = pitzerIonsOf(composition, input.separator, *scale, input.celsius);
        input.ions = std::move(typed.ions);
        input.notes = std::move(typed.notes);
    } else {
        input.ions = pitzerIonsOf(composition, input.separator);
    }
    return input;
}

// The input read and what `compute` makes of it, without the interpreter's lock; a
// failure is raised as the module's exception, a composition's with its term's span.
template <typename Result>
struct Computed {
    MineralInput input;
    Result result;
};

template <typename Compute>
auto computeMinerals(const std::string& composition, const py::object& temperature,
                     const py::object& concentration, const std::string& separator,
                     Compute compute) {
    try {
        MineralInput input = mineralInput(composition, temperature, concentration, separator);
        py::gil_scoped_release unlocked;
        useProgramEnvironment();
        auto result = compute(input);
        return Computed<decltype(result)>{std::move(input), std::move(result)};
    } catch (const Error&) {
        raiseCompositionFailure(std::current_exception(), composition);
    }
}

// The notes as the texts write them: the reading's before the result's own.
std::vector<std::string> withInputNotes(const MineralInput& input,
                                        const std::vector<std::string>& own) {
    std::vector<std::string> notes = input.notes;
    notes.insert(notes.end(), own.begin(), own.end());
    return notes;
}

double unrounded(const Extended& value) {
    return storeAsDouble(value);
}

using SaturationRecord = std::tuple<std::string, std::string, double, double, double>;

class Saturation {
public:
    Saturation(const std::string& composition, const py::object& temperature,
               const py::object& concentration, const std::string& separator) {
        auto computed = computeMinerals(
            composition, temperature, concentration, separator,
            [](const MineralInput& input) { return saturationState(input.ions, input.celsius); });
        m_input = std::move(computed.input);
        m_state = std::move(computed.result);
    }

    double ionicStrength() const { return unrounded(m_state.ionicStrength); }
    double osmoticCoefficient() const { return unrounded(m_state.solution.osmoticCoefficient); }
    double waterActivity() const { return unrounded(m_state.solution.waterActivity); }
    double celsius() const { return m_input.celsius; }
    std::vector<SaturationRecord> minerals() const {
        std::vector<SaturationRecord> records;
        for (const MineralSaturation& m : m_state.minerals) {
            records.emplace_back(m.mineral->name, m.mineral->solid, unrounded(m.saturationIndex),
                                 unrounded(m.log10Iap), unrounded(m.log10K));
        }
        return records;
    }
    std::vector<std::string> notes() const { return withInputNotes(m_input, m_state.notes); }
    std::string text() const {
        useProgramEnvironment();
        return saturationText(m_state, m_input.celsius, m_input.separator, m_input.notes);
    }

private:
    MineralInput m_input;
    SaturationState m_state;
};

class Solubility {
public:
    Solubility(const std::string& mineral, const std::string& composition,
               const py::object& temperature, const py::object& concentration,
               const std::string& separator) {
        auto computed =
            computeMinerals(composition, temperature, concentration, separator,
                            [&mineral](const MineralInput& input) {
                                return solubility(findMineral(mineral), input.ions, input.celsius);
                            });
        m_input = std::move(computed.input);
        m_result = std::move(computed.result);
    }

    std::string mineral() const { return m_result.mineral->name; }
    std::string solid() const { return m_result.mineral->solid; }
    bool saturates() const { return m_result.saturates; }
    double dissolved() const { return unrounded(m_result.dissolved); }
    double molality() const { return unrounded(m_result.molality); }
    double celsius() const { return m_input.celsius; }
    std::vector<std::tuple<std::string, double>> saturated() const {
        std::vector<std::tuple<std::string, double>> records;
        for (const PitzerIon& ion : m_result.saturated) {
            records.emplace_back(ion.ion->formula, ion.molality);
        }
        return records;
    }
    std::vector<std::string> notes() const { return withInputNotes(m_input, m_result.notes); }
    std::string text() const {
        useProgramEnvironment();
        return solubilityText(m_result, m_input.celsius, m_input.separator, m_input.notes);
    }

private:
    MineralInput m_input;
    SolubilityResult m_result;
};

using LimitRecord = std::tuple<std::string, std::string, bool, double, double, double, double>;

class Evaporation {
public:
    Evaporation(const std::string& composition, const py::object& temperature,
                const py::object& concentration, const std::string& separator) {
        auto computed = computeMinerals(
            composition, temperature, concentration, separator,
            [](const MineralInput& input) { return evaporation(input.ions, input.celsius); });
        m_input = std::move(computed.input);
        m_result = std::move(computed.result);
    }

    double celsius() const { return m_input.celsius; }
    std::vector<LimitRecord> limits() const {
        std::vector<LimitRecord> records;
        for (const ScalingLimit& limit : m_result.limits) {
            records.emplace_back(limit.mineral->name, limit.mineral->solid, limit.saturates,
                                 unrounded(limit.factor), unrounded(limit.ionicStrength),
                                 unrounded(limit.waterActivity), unrounded(limit.saturationIndex));
        }
        return records;
    }
    std::vector<std::string> notes() const { return withInputNotes(m_input, m_result.notes); }
    std::string text() const {
        useProgramEnvironment();
        return evaporationText(m_result, m_input.ions, m_input.celsius, m_input.separator,
                               m_input.notes);
    }

private:
    MineralInput m_input;
    EvaporationResult m_result;
};

using DensitySaltRecord = std::tuple<std::string, double, double>;

class Density {
public:
    Density(const std::string& composition, double celsius, const py::object& concentration,
            const std::string& separatorText)
        : m_separator(separatorOf(separatorText)) {
        const ConcentrationScale scale = scaleOf(concentration).value_or(ConcentrationScale::molal);
        try {
            py::gil_scoped_release unlocked;
            useProgramEnvironment();
            const Composition read =
                readComposition(composition, m_separator,
                                scale == ConcentrationScale::molal ? molalUnit : molarUnit);
            const std::vector<SaltConcentration> salts = densitySalts(read);
            m_density = solutionDensity(salts, scale, celsius);
            for (const SaltConcentration& salt : salts) {
                m_formulas.push_back(salt.solute->formula);
            }
        } catch (const Error&) {
            raiseCompositionFailure(std::current_exception(), composition);
        }
    }

    double density() const { return unrounded(m_density.density); }
    double soluteMassFraction() const { return unrounded(m_density.soluteMassFraction); }
    double waterPerLitre() const { return unrounded(m_density.waterPerLitre); }
    std::vector<DensitySaltRecord> salts() const {
        std::vector<DensitySaltRecord> records;
        for (std::size_t k = 0; k < m_formulas.size(); ++k) {
            records.emplace_back(m_formulas[k], unrounded(m_density.molalities[k]),
                                 unrounded(m_density.molarities[k]));
        }
        return records;
    }
    std::vector<std::string> notes() const {
        useProgramEnvironment();
        std::vector<std::string> texts;
        for (const DensityRangeNote& note : m_density.notes) {
            texts.push_back(densityRangeNoteText(note, m_separator));
        }
        return texts;
    }

private:
    char m_separator;
    SolutionDensity m_density;
    std::vector<std::string> m_formulas;
};

}  // namespace

void bindMinerals(py::module_& module) {
    py::class_<Saturation>(module, "Saturation")
        .def(py::init<const std::string&, const py::object&, const py::object&,
                      const std::string&>(),
             py::arg("composition"), py::arg("temperature"), py::arg("concentration"),
             py::arg("separator"))
        .def_property_readonly("temperature", &Saturation::celsius)
        .def_property_readonly("ionic_strength", &Saturation::ionicStrength)
        .def_property_readonly("osmotic_coefficient", &Saturation::osmoticCoefficient)
        .def_property_readonly("water_activity", &Saturation::waterActivity)
        .def_property_readonly("minerals", &Saturation::minerals)
        .def_property_readonly("notes", &Saturation::notes)
        .def("text", &Saturation::text);
    py::class_<Solubility>(module, "Solubility")
        .def(py::init<const std::string&, const std::string&, const py::object&, const py::object&,
                      const std::string&>(),
             py::arg("mineral"), py::arg("composition"), py::arg("temperature"),
             py::arg("concentration"), py::arg("separator"))
        .def_property_readonly("temperature", &Solubility::celsius)
        .def_property_readonly("mineral", &Solubility::mineral)
        .def_property_readonly("solid", &Solubility::solid)
        .def_property_readonly("saturates", &Solubility::saturates)
        .def_property_readonly("dissolved", &Solubility::dissolved)
        .def_property_readonly("molality", &Solubility::molality)
        .def_property_readonly("saturated", &Solubility::saturated)
        .def_property_readonly("notes", &Solubility::notes)
        .def("text", &Solubility::text);
    py::class_<Evaporation>(module, "Evaporation")
        .def(py::init<const std::string&, const py::object&, const py::object&,
                      const std::string&>(),
             py::arg("composition"), py::arg("temperature"), py::arg("concentration"),
             py::arg("separator"))
        .def_property_readonly("temperature", &Evaporation::celsius)
        .def_property_readonly("limits", &Evaporation::limits)
        .def_property_readonly("notes", &Evaporation::notes)
        .def("text", &Evaporation::text);
    py::class_<Density>(module, "Density")
        .def(py::init<const std::string&, double, const py::object&, const std::string&>(),
             py::arg("composition"), py::arg("temperature"), py::arg("concentration"),
             py::arg("separator"))
        .def_property_readonly("density", &Density::density)
        .def_property_readonly("solute_mass_fraction", &Density::soluteMassFraction)
        .def_property_readonly("water_per_litre", &Density::waterPerLitre)
        .def_property_readonly("salts", &Density::salts)
        .def_property_readonly("notes", &Density::notes);
}

}  // namespace ionetta::python

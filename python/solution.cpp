// SPDX-License-Identifier: GPL-3.0-or-later
// A solution from Python: a composition by one of the five equations, read as
// ionetta-cli solution reads its options, with its numbers unrounded and its text
// the bytes that command prints.

#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "calc/chem/water.h"
#include "calc/commands.h"
#include "calc/number/extended.h"
#include "calc/solutioncommand.h"
#include "calc/state.h"
#include "python/arguments.h"
#include "python/failures.h"
#include "python/module.h"

namespace ionetta::python {

namespace {

const EquationInfo& equationNamed(const std::string& name) {
    if (const EquationInfo* info = findEquation(name)) {
        return *info;
    }
    std::string names;
    for (const EquationInfo& info : activityEquations) {
        names += (names.empty() ? "'" : ", '") + std::string(info.name) + "'";
    }
    throw py::value_error("model takes one of " + names + ", not '" + name + "'");
}

std::optional<std::string> textOf(const py::object& value, char separator) {
    if (value.is_none()) {
        return std::nullopt;
    }
    return fieldText(value, separator);
}

// As ionetta-cli takes --A, --B and --temperature: A and B typed win over water's at
// the temperature, which win over the fields' start-up texts; Pitzer's equations
// read the temperature themselves and take no A or B.
SolutionInput solutionInput(const std::string& composition, const std::string& model,
                            const py::object& temperature, const py::object& a, const py::object& b,
                            const std::string& separatorText) {
    SolutionInput input;
    input.composition = composition;
    input.separator = separatorOf(separatorText);
    const EquationInfo& info = equationNamed(model);
    input.equation = info.equation;
    const std::optional<std::string> celsius = textOf(temperature, input.separator);
    if (info.takesTemperature) {
        if (!a.is_none() || !b.is_none()) {
            throw py::value_error("A and B do not go with model '" + std::string(info.name) +
                                  "': A-phi follows from the temperature");
        }
        if (celsius) {
            input.temperature = *celsius;
        }
        return input;
    }
    useProgramEnvironment();
    std::optional<WaterConstantTexts> water;
    if (celsius) {
        water =
            waterConstantTexts(readWaterTemperature(*celsius, input.separator), input.separator);
    }
    input.a = textOf(a, input.separator)
                  .value_or(water ? water->a : startupText(Field::ParamA, input.separator));
    input.b = textOf(b, input.separator)
                  .value_or(water ? water->b : startupText(Field::ParamB, input.separator));
    return input;
}

std::optional<double> unrounded(const std::optional<Extended>& value) {
    if (!value) {
        return std::nullopt;
    }
    return storeAsDouble(*value);
}

std::optional<double> datumValue(const std::optional<IonDatum>& datum) {
    if (!datum) {
        return std::nullopt;
    }
    return datum->value;
}

using IonRecord = std::tuple<std::string, int, double, std::optional<double>, std::optional<double>,
                             double, double>;

class SolutionResult {
public:
    SolutionResult(const std::string& composition, const std::string& model,
                   const py::object& temperature, const py::object& a, const py::object& b,
                   const std::string& separator) {
        try {
            const SolutionInput input =
                solutionInput(composition, model, temperature, a, b, separator);
            py::gil_scoped_release unlocked;
            useProgramEnvironment();
            m_solution = computeSolution(input);
        } catch (const Error&) {
            raiseCompositionFailure(std::current_exception(), composition);
        }
    }

    std::string model() const { return std::string(equationInfo(m_solution.equation).name); }
    std::string unit() const { return std::string(equationInfo(m_solution.equation).unit.symbol); }
    double ionicStrength() const { return m_solution.ionicStrength; }
    std::optional<double> osmoticCoefficient() const {
        return unrounded(m_solution.osmoticCoefficient);
    }
    std::optional<double> waterActivity() const { return unrounded(m_solution.waterActivity); }

    std::vector<IonRecord> ions() const {
        std::vector<IonRecord> records;
        for (const SolutionIon& ion : m_solution.ions) {
            records.emplace_back(ion.ion->formula, ion.ion->charge, ion.concentration,
                                 datumValue(ion.data.size), datumValue(ion.data.b), ion.gamma,
                                 ion.log10Gamma);
        }
        return records;
    }

    std::vector<std::tuple<std::string, double>> salts() const {
        std::vector<std::tuple<std::string, double>> records;
        for (const SolutionSalt& salt : m_solution.salts) {
            records.emplace_back(salt.formula, salt.meanGamma);
        }
        return records;
    }

    SolutionCells cells() const {
        useProgramEnvironment();
        return solutionCells(m_solution);
    }
    std::string heading() const { return cells().heading; }
    std::vector<std::string> notes() const { return cells().notes; }
    std::vector<std::string> ionColumns() const {
        const auto columns = solutionIonColumns(m_solution.equation);
        return {columns.begin(), columns.end()};
    }
    std::string text() const {
        useProgramEnvironment();
        return solutionText(m_solution);
    }

private:
    Solution m_solution;
};

}  // namespace

void bindSolution(py::module_& module) {
    py::class_<SolutionResult>(module, "Solution")
        .def(py::init<const std::string&, const std::string&, const py::object&, const py::object&,
                      const py::object&, const std::string&>(),
             py::arg("composition"), py::arg("model"), py::arg("temperature"), py::arg("A"),
             py::arg("B"), py::arg("separator"))
        .def_property_readonly("model", &SolutionResult::model)
        .def_property_readonly("unit", &SolutionResult::unit)
        .def_property_readonly("ionic_strength", &SolutionResult::ionicStrength)
        .def_property_readonly("osmotic_coefficient", &SolutionResult::osmoticCoefficient)
        .def_property_readonly("water_activity", &SolutionResult::waterActivity)
        .def_property_readonly("ions", &SolutionResult::ions)
        .def_property_readonly("salts", &SolutionResult::salts)
        .def_property_readonly("heading", &SolutionResult::heading)
        .def_property_readonly("notes", &SolutionResult::notes)
        .def_property_readonly("ion_columns", &SolutionResult::ionColumns)
        .def("text", &SolutionResult::text);
}

}  // namespace ionetta::python

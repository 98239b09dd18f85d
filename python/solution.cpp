// SPDX-License-Identifier: GPL-3.0-or-later
// A solution from Python: a composition by one of the five equations, read as
// ionetta-cli solution reads its options, with its numbers unrounded and its text
// the bytes that command prints; and its curve, as ionetta-cli curve prints it.

#include <pybind11/stl.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "calc/chem/solutioncurve.h"
#include "calc/chem/water.h"
#include "calc/commands.h"
#include "calc/number/extended.h"
#include "calc/solutioncommand.h"
#include "calc/state.h"
#include "python/arguments.h"
#include "python/failures.h"
#include "python/module.h"
#include "python/pool.h"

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
                            const py::object& concentration, const std::string& separatorText) {
    SolutionInput input;
    input.composition = composition;
    input.separator = separatorOf(separatorText);
    const EquationInfo& info = equationNamed(model);
    input.equation = info.equation;
    input.scale = scaleOf(concentration);
    const std::optional<std::string> celsius = textOf(temperature, input.separator);
    if (celsius) {
        input.temperature = *celsius;
        input.temperatureGiven = true;
    }
    if (info.takesTemperature) {
        if (!a.is_none() || !b.is_none()) {
            throw py::value_error("A and B do not go with model '" + std::string(info.name) +
                                  "': A-phi follows from the temperature");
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
    explicit SolutionResult(Solution solution) : m_solution(std::move(solution)) {}

    std::string model() const { return std::string(equationInfo(m_solution.equation).name); }
    std::string unit() const { return std::string(equationInfo(m_solution.equation).unit.symbol); }
    double ionicStrength() const { return m_solution.ionicStrength; }
    std::optional<double> osmoticCoefficient() const {
        return unrounded(m_solution.osmoticCoefficient);
    }
    std::optional<double> waterActivity() const { return unrounded(m_solution.waterActivity); }
    std::optional<double> density() const { return unrounded(m_solution.density); }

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

// What ionetta.solution and ionetta.curve read, as ionetta-cli reads its options.
struct SolutionArguments {
    std::string composition;
    std::string model;
    py::object temperature;
    py::object a;
    py::object b;
    py::object concentration;
    std::string separator;

    SolutionInput input() const {
        return solutionInput(composition, model, temperature, a, b, concentration, separator);
    }
};

SolutionResult solutionOf(const SolutionArguments& arguments) {
    try {
        const SolutionInput input = arguments.input();
        py::gil_scoped_release unlocked;
        useProgramEnvironment();
        return SolutionResult(computeSolution(input));
    } catch (const Error&) {
        raiseCompositionFailure(std::current_exception(), arguments.composition);
    }
}

// Rows per round of the worker pool: a row by Pitzer's equations takes some tens of
// microseconds, so that a round is long beside the pool's cost of starting it.
constexpr std::int64_t curveRowsPerChunk = 16;

int curveStepsOf(int steps) {
    if (steps < 1 || steps > maxCurveSteps) {
        throw py::value_error("steps takes a whole number from 1 to " +
                              std::to_string(maxCurveSteps));
    }
    return steps;
}

// The composition's solution at its concentrations times each factor from 0 to the
// top, the rows on the module's worker pool as ionetta-cli curve computes them on
// its threads; a failing row's failure is raised once all are done, the first
// row's first, so that it does not depend on the threads.
class Curve {
public:
    Curve(const SolutionArguments& arguments, const py::object& top, int steps)
        : m_steps(curveStepsOf(steps)) {
        try {
            const SolutionInput input = arguments.input();
            useProgramEnvironment();
            m_top = readCurveTop(fieldText(top, input.separator), input.separator);
            const CurveInput curve = curveInput(input);
            m_rows.resize(static_cast<std::size_t>(m_steps) + 1);
            std::vector<std::exception_ptr> failures(m_rows.size());
            forEachChunk(static_cast<std::int64_t>(m_rows.size()), curveRowsPerChunk,
                         [&](std::int64_t first, std::int64_t last) {
                             for (std::int64_t row = first; row < last; ++row) {
                                 formRow(curve, static_cast<std::size_t>(row), failures);
                             }
                         });
            for (const std::exception_ptr& failure : failures) {
                if (failure) {
                    std::rethrow_exception(failure);
                }
            }
        } catch (const Error&) {
            raiseCompositionFailure(std::current_exception(), arguments.composition);
        }
    }

    std::size_t size() const { return m_rows.size(); }
    double top() const { return m_top; }
    std::vector<double> factors() const {
        useProgramEnvironment();
        std::vector<double> factors;
        for (int row = 0; row <= m_steps; ++row) {
            factors.push_back(curveFactor(m_top, m_steps, row));
        }
        return factors;
    }
    std::vector<SolutionResult> rows() const { return {m_rows.begin(), m_rows.end()}; }
    std::string text() const {
        useProgramEnvironment();
        return curveText(m_rows, m_top, m_steps);
    }

private:
    void formRow(const CurveInput& curve, std::size_t row,
                 std::vector<std::exception_ptr>& failures) {
        try {
            m_rows[row] = curvePoint(curve, curveFactor(m_top, m_steps, static_cast<int>(row)));
        } catch (...) {
            failures[row] = std::current_exception();
        }
    }

    int m_steps;
    double m_top = 0;
    std::vector<Solution> m_rows;
};

}  // namespace

void bindSolution(py::module_& module) {
    py::class_<SolutionResult>(module, "Solution")
        .def_property_readonly("model", &SolutionResult::model)
        .def_property_readonly("unit", &SolutionResult::unit)
        .def_property_readonly("ionic_strength", &SolutionResult::ionicStrength)
        .def_property_readonly("osmotic_coefficient", &SolutionResult::osmoticCoefficient)
        .def_property_readonly("water_activity", &SolutionResult::waterActivity)
        .def_property_readonly("density", &SolutionResult::density)
        .def_property_readonly("ions", &SolutionResult::ions)
        .def_property_readonly("salts", &SolutionResult::salts)
        .def_property_readonly("heading", &SolutionResult::heading)
        .def_property_readonly("notes", &SolutionResult::notes)
        .def_property_readonly("ion_columns", &SolutionResult::ionColumns)
        .def("text", &SolutionResult::text);
    module.def(
        "solution",
        [](const std::string& composition, const std::string& model, const py::object& temperature,
           const py::object& a, const py::object& b, const py::object& concentration,
           const std::string& separator) {
            return solutionOf({composition, model, temperature, a, b, concentration, separator});
        },
        py::arg("composition"), py::arg("model"), py::arg("temperature"), py::arg("A"),
        py::arg("B"), py::arg("concentration"), py::arg("separator"));
    py::class_<Curve>(module, "Curve")
        .def(py::init([](const std::string& composition, const py::object& top, int steps,
                         const std::string& model, const py::object& temperature,
                         const py::object& a, const py::object& b, const py::object& concentration,
                         const std::string& separator) {
                 return Curve({composition, model, temperature, a, b, concentration, separator},
                              top, steps);
             }),
             py::arg("composition"), py::arg("top"), py::arg("steps"), py::arg("model"),
             py::arg("temperature"), py::arg("A"), py::arg("B"), py::arg("concentration"),
             py::arg("separator"))
        .def("__len__", &Curve::size)
        .def_property_readonly("top", &Curve::top)
        .def_property_readonly("factors", &Curve::factors)
        .def_property_readonly("rows", &Curve::rows)
        .def("text", &Curve::text);
    module.attr("default_curve_steps") = defaultCurveSteps;
}

}  // namespace ionetta::python

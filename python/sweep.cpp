// SPDX-License-Identifier: GPL-3.0-or-later
// Compute Multi-Values from Python: the sweep of the calculator's fields, its table's
// rounded numbers as arrays and its results file, the bytes File › Save and
// ionetta-cli sweep write.

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "calc/commands.h"
#include "calc/state.h"
#include "calc/sweep/fastpoint.h"
#include "files/resultsfile.h"
#include "python/arguments.h"
#include "python/failures.h"
#include "python/module.h"
#include "python/pool.h"

namespace ionetta::python {

namespace {

// The fields a sweep reads, by the keywords of ionetta.sweep.
constexpr std::array<std::pair<const char*, Field>, 7> sweepFields{{
    {"imin", Field::Imin},
    {"imax", Field::Imax},
    {"interval", Field::Iinterval},
    {"z", Field::zvalue},
    {"A", Field::ParamA},
    {"B", Field::ParamB},
    {"radius", Field::Radius},
}};

// Points per chunk when the arrays are formed.
constexpr std::int64_t chunkPoints = 1 << 14;

class Sweep {
public:
    Sweep(const std::map<std::string, py::object>& values, const std::string& separator)
        : m_separator(separatorOf(separator)), m_state(m_separator) {
        for (const auto& [keyword, field] : sweepFields) {
            const auto value = values.find(keyword);
            if (value != values.end() && !value->second.is_none()) {
                m_state.setText(field, fieldText(value->second, m_separator));
            }
        }
        {
            py::gil_scoped_release unlocked;
            // A sweep too large to count is named with its count, as ionetta-cli names it.
            refuseUncountableSweep(m_state, m_separator);
            InterruptibleSweepEngine engine;
            sweep(m_state, m_separator, engine);
        }
        useProgramEnvironment();
        m_plan = std::make_unique<SweepPlan>(SweepPlan{readSweepRange(m_state, m_separator),
                                                       readIonParameters(m_state, m_separator),
                                                       m_separator});
    }

    std::int64_t size() const { return std::max(m_plan->range.points, 0); }

    std::map<std::string, std::string> texts() const {
        std::map<std::string, std::string> texts;
        for (const auto& [keyword, field] : sweepFields) {
            texts[keyword] = m_state.text(field);
        }
        return texts;
    }

    std::string separator() const { return std::string(1, m_separator); }

    // Both columns at once, at the first that is asked for.
    const py::array_t<double>& ionicStrength() {
        formArrays();
        return m_ionicStrength;
    }
    const py::array_t<double>& gamma() {
        formArrays();
        return m_gamma;
    }

    void save(const std::string& path) const {
        py::gil_scoped_release unlocked;
        InterruptibleSweepEngine engine;
        writeResultsFile(m_state, path, engine);
    }

private:
    void formArrays() {
        if (m_arraysFormed) {
            return;
        }
        const std::int64_t points = size();
        py::array_t<double> strength(points);
        py::array_t<double> gamma(points);
        double* const strengthOut = strength.mutable_data();
        double* const gammaOut = gamma.mutable_data();
        std::mutex failureMutex;
        std::exception_ptr failure;
        forEachChunk(points, chunkPoints, [&](std::int64_t first, std::int64_t last) {
            std::vector<PointNumbers> numbers(static_cast<std::size_t>(last - first));
            const auto point = static_cast<std::int32_t>(first + 1);
            const PointsOutcome formed =
                formSweepNumbers(*m_plan, point, static_cast<std::int32_t>(last + 1), numbers);
            for (std::size_t k = 0; k < formed.count; ++k) {
                strengthOut[first + static_cast<std::int64_t>(k)] =
                    numbers[k].ionicStrength.value();
                gammaOut[first + static_cast<std::int64_t>(k)] = numbers[k].coefficient.value();
            }
            // The sweep checked every point, so none fails here; were one to fail all
            // the same, its failure is the sweep's.
            if (formed.failure) {
                const std::lock_guard lock(failureMutex);
                failure = formed.failure;
            }
        });
        if (failure) {
            raiseFailure(failure);
        }
        strength.attr("flags").attr("writeable") = false;
        gamma.attr("flags").attr("writeable") = false;
        m_ionicStrength = std::move(strength);
        m_gamma = std::move(gamma);
        m_arraysFormed = true;
    }

    char m_separator;
    CalculatorState m_state;
    std::unique_ptr<SweepPlan> m_plan;
    bool m_arraysFormed = false;
    py::array_t<double> m_ionicStrength;
    py::array_t<double> m_gamma;
};

}  // namespace

void bindSweep(py::module_& module) {
    py::class_<Sweep>(module, "Sweep")
        .def(py::init<const std::map<std::string, py::object>&, const std::string&>(),
             py::arg("fields"), py::arg("separator"))
        .def("__len__", &Sweep::size)
        .def_property_readonly("texts", &Sweep::texts)
        .def_property_readonly("separator", &Sweep::separator)
        .def_property_readonly("ionic_strength", &Sweep::ionicStrength)
        .def_property_readonly("gamma", &Sweep::gamma)
        .def("save", &Sweep::save, py::arg("path"));
    module.attr("ionic_strength_header") = std::string(ionicStrengthHeader);
    module.attr("activity_coeff_header") = std::string(activityCoeffHeader);
}

}  // namespace ionetta::python

// SPDX-License-Identifier: GPL-3.0-or-later
// γ by the extended Debye-Hückel equation and the program's two roundings, for one
// value or for arrays on the module's worker pool.

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <mutex>
#include <optional>

#include "calc/chem/actcoeff.h"
#include "calc/number/errors.h"
#include "calc/number/extended.h"
#include "calc/number/numberwriting.h"
#include "python/failures.h"
#include "python/module.h"
#include "python/pool.h"

namespace ionetta::python {

namespace {

using Column = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Points per chunk of the worker pool.
constexpr std::int64_t chunkPoints = 1 << 14;

// A field holds only what a number text can say: a NaN or an infinity from an array
// is no such number, and its point fails as an invalid operation.
double finite(double value) {
    if (!std::isfinite(value)) {
        throw InvalidOperationError();
    }
    return value;
}

double gammaAt(double i, double z, double a, double b, double r) {
    return ActivityCoefficient(finite(z), finite(a), finite(b), finite(r))(finite(i));
}

double roundedAt(double value, int decimals) {
    return roundToDecimals(finite(value), decimals).value();
}

// The earliest point that failed, whichever thread met it.
class FirstFailure {
public:
    void record(std::int64_t index, std::exception_ptr failure) {
        const std::lock_guard lock(m_mutex);
        if (!m_failure || index < m_index) {
            m_index = index;
            m_failure = failure;
        }
    }
    bool any() const { return static_cast<bool>(m_failure); }
    std::int64_t index() const { return m_index; }
    std::exception_ptr failure() const { return m_failure; }

private:
    std::mutex m_mutex;
    std::int64_t m_index = 0;
    std::exception_ptr m_failure;
};

// An argument with one value for every point, or a value per point.
struct Argument {
    const double* values;
    bool perPoint;

    double at(std::int64_t index) const { return values[perPoint ? index : 0]; }
};

Argument argumentOf(const Column& column, std::int64_t points) {
    if (column.ndim() != 1 || (column.size() != 1 && column.size() != points)) {
        throw py::value_error("an argument of gamma has neither one value nor one per point");
    }
    return {column.data(), column.size() != 1};
}

// The index of flat point `index` in an array of `shape`: a number for one axis, a
// tuple for more.
py::object indexIn(std::int64_t index, const std::vector<std::int64_t>& shape) {
    if (shape.size() == 1) {
        return py::int_(index);
    }
    std::vector<std::int64_t> position(shape.size());
    for (std::size_t axis = shape.size(); axis-- > 0;) {
        position[axis] = index % shape[axis];
        index /= shape[axis];
    }
    py::tuple tuple(position.size());
    for (std::size_t axis = 0; axis < position.size(); ++axis) {
        tuple[axis] = py::int_(position[axis]);
    }
    return tuple;
}

[[noreturn]] void raisePointFailure(const FirstFailure& failure,
                                    const std::vector<std::int64_t>& shape) {
    const py::object index = indexIn(failure.index(), shape);
    raiseFailure(failure.failure(), "At index " + py::str(index).cast<std::string>(), index);
}

// Forms every point by `point`, a NaN where one fails when `nanOnFailure`, else
// raising the failure of the first that fails.
template <typename Point>
py::array_t<double> mapPoints(std::int64_t points, const std::vector<std::int64_t>& shape,
                              bool nanOnFailure, const Point& point) {
    py::array_t<double> result(points);
    double* const out = result.mutable_data();
    FirstFailure failure;
    forEachChunk(points, chunkPoints, [&](std::int64_t first, std::int64_t last) {
        for (std::int64_t index = first; index < last; ++index) {
            try {
                out[index] = point(index);
            } catch (const Error&) {
                if (!nanOnFailure) {
                    failure.record(index, std::current_exception());
                    return;
                }
                out[index] = std::nan("");
            }
        }
    });
    if (failure.any()) {
        raisePointFailure(failure, shape);
    }
    return result;
}

std::int64_t pointCount(const std::vector<std::int64_t>& shape) {
    std::int64_t points = 1;
    for (std::int64_t extent : shape) {
        points *= extent;
    }
    return points;
}

py::array_t<double> gammaArray(const Column& i, const Column& z, const Column& a, const Column& b,
                               const Column& r, const std::vector<std::int64_t>& shape,
                               bool nanOnFailure) {
    const std::int64_t points = pointCount(shape);
    const Argument strength = argumentOf(i, points);
    const Argument charge = argumentOf(z, points);
    const Argument paramA = argumentOf(a, points);
    const Argument paramB = argumentOf(b, points);
    const Argument radius = argumentOf(r, points);
    if (charge.perPoint || paramA.perPoint || paramB.perPoint || radius.perPoint) {
        return mapPoints(points, shape, nanOnFailure, [&](std::int64_t index) {
            return gammaAt(strength.at(index), charge.at(index), paramA.at(index), paramB.at(index),
                           radius.at(index));
        });
    }
    // One ion at many ionic strengths: its terms are formed once, as a sweep forms them.
    std::optional<ActivityCoefficient> ion;
    std::exception_ptr ionFailure;
    try {
        useProgramEnvironment();
        ion.emplace(finite(charge.at(0)), finite(paramA.at(0)), finite(paramB.at(0)),
                    finite(radius.at(0)));
    } catch (const Error&) {
        ionFailure = std::current_exception();
    }
    return mapPoints(points, shape, nanOnFailure, [&](std::int64_t index) {
        if (ionFailure) {
            std::rethrow_exception(ionFailure);
        }
        return (*ion)(finite(strength.at(index)));
    });
}

py::array_t<double> roundedArray(const Column& values, int decimals,
                                 const std::vector<std::int64_t>& shape, bool nanOnFailure) {
    const std::int64_t points = pointCount(shape);
    const Argument value = argumentOf(values, points);
    return mapPoints(points, shape, nanOnFailure,
                     [&](std::int64_t index) { return roundedAt(value.at(index), decimals); });
}

double gammaScalar(double i, double z, double a, double b, double r) {
    useProgramEnvironment();
    return gammaAt(i, z, a, b, r);
}

double roundedScalar(double value, int decimals) {
    useProgramEnvironment();
    return roundedAt(value, decimals);
}

}  // namespace

void bindArrays(py::module_& module) {
    module.def("gamma", &gammaScalar, py::arg("i"), py::arg("z"), py::arg("a"), py::arg("b"),
               py::arg("r"));
    module.def("gamma_array", &gammaArray, py::arg("i"), py::arg("z"), py::arg("a"), py::arg("b"),
               py::arg("r"), py::arg("shape"), py::arg("nan_on_failure"));
    module.def("rounded", &roundedScalar, py::arg("value"), py::arg("decimals"));
    module.def("rounded_array", &roundedArray, py::arg("values"), py::arg("decimals"),
               py::arg("shape"), py::arg("nan_on_failure"));
}

}  // namespace ionetta::python

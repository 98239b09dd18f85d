// SPDX-License-Identifier: GPL-3.0-or-later
// The tables the program knows: Kielland's ions and water's A and B.

#include <pybind11/stl.h>

#include <string>
#include <tuple>

#include "calc/chem/ions.h"
#include "calc/chem/water.h"
#include "calc/number/extended.h"
#include "python/module.h"

namespace ionetta::python {

namespace {

std::tuple<double, double> waterAt(double celsius) {
    useProgramEnvironment();
    const WaterConstants constants = waterConstants(celsius);
    return {constants.a, constants.b};
}

// A temperature given as a text is read as the Temperature dialog reads it.
std::tuple<double, double> waterAtText(const std::string& celsius, const std::string& separator) {
    useProgramEnvironment();
    return waterAt(readWaterTemperature(celsius, separator.empty() ? '.' : separator.front()));
}

const std::vector<Ion>& ions() {
    useProgramEnvironment();
    return ionTable();
}

}  // namespace

void bindTables(py::module_& module) {
    py::class_<Ion>(module, "Ion")
        .def_readonly("name", &Ion::name)
        .def_readonly("formula", &Ion::formula)
        .def_readonly("z", &Ion::charge)
        .def_property_readonly("size", [](const Ion& ion) { return ion.size.value(); })
        .def_property_readonly("size_text", [](const Ion& ion) { return sizeText(ion, '.'); })
        .def_readonly("kielland", &Ion::kiellandGroup)
        .def_readonly("sources", &Ion::sources)
        .def_property_readonly("label", &ionMenuLabel);
    module.def("ions", &ions, py::return_value_policy::reference);
    module.def("ion_table_citation", [] { return std::string(ionTableCitation); });
    module.def("water", &waterAt, py::arg("celsius"));
    module.def("water_text", &waterAtText, py::arg("celsius"), py::arg("separator"));
}

}  // namespace ionetta::python

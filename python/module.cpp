// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/module.h"

#include "python/failures.h"
#include "resources/version.h"

PYBIND11_MODULE(_ionetta, module) {
    module.doc() = "The compiled part of ionetta: use the package ionetta.";
    module.attr("version") = ionetta::versionText;
    ionetta::python::registerFailures(module);
    ionetta::python::bindArrays(module);
    ionetta::python::bindSweep(module);
    ionetta::python::bindSolution(module);
    ionetta::python::bindMinerals(module);
    ionetta::python::bindTables(module);
}

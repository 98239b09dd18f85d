// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/failures.h"

#include <new>
#include <optional>
#include <string_view>

#include "calc/commands.h"
#include "calc/failure.h"
#include "calc/number/errors.h"
#include "files/ioerror.h"
#include "python/arguments.h"

namespace ionetta::python {

namespace {

// The classes of ionetta/_errors.py, kept for the life of the interpreter.
struct ErrorClasses {
    py::handle error;
    py::handle numberText;
    py::handle composition;
    py::handle arithmetic;
    py::handle file;
};
ErrorClasses errorClasses;

// The keyword of ionetta.sweep and ionetta.gamma that gives a field's text.
std::string_view keywordFor(Field field) {
    switch (field) {
        case Field::zvalue:
            return "z";
        case Field::ParamA:
            return "A";
        case Field::ParamB:
            return "B";
        case Field::Radius:
            return "radius";
        case Field::Ionic_Strength:
            return "ionic_strength";
        case Field::Imin:
            return "imin";
        case Field::Imax:
            return "imax";
        case Field::Iinterval:
            return "interval";
        case Field::activity_coeff:
            break;
    }
    return "activity_coeff";
}

// What a failure becomes: its class and the attributes that tell it apart.
struct PythonFailure {
    py::handle type;
    std::optional<std::string> kind = {};
    std::optional<std::string> field = {};
    bool outOfMemory = false;
    std::optional<TextSpan> term = {};  // in the composition's bytes of UTF-8
};

PythonFailure classifyCurrentFailure() {
    try {
        throw;
    } catch (const FieldConversionError& error) {
        return {errorClasses.numberText, {}, std::string(keywordFor(error.field()))};
    } catch (const ConversionError&) {
        return {errorClasses.numberText};
    } catch (const InvalidOperationError&) {
        return {errorClasses.arithmetic, "invalid"};
    } catch (const DivisionByZeroError&) {
        return {errorClasses.arithmetic, "division-by-zero"};
    } catch (const OverflowError&) {
        return {errorClasses.arithmetic, "overflow"};
    } catch (const IoError&) {
        return {errorClasses.file};
    } catch (const CompositionError& error) {
        return {errorClasses.composition, {}, {}, false, error.term()};
    } catch (const std::bad_alloc&) {
        return {PyExc_MemoryError, {}, {}, true};
    } catch (const Error&) {
        return {errorClasses.error};
    }
}

// `composition`, where not null, is the text a CompositionError's span lies in.
[[noreturn]] void raise(std::exception_ptr failure, const std::string& where,
                        const py::object& index, const std::string* composition) {
    PythonFailure python;
    FailureReport report;
    try {
        std::rethrow_exception(failure);
    } catch (...) {
        python = classifyCurrentFailure();
        report = describeCurrentFailure(outOfMemoryMessage);
    }
    const std::string message = where.empty() ? report.text : where + ": " + report.text;
    if (python.outOfMemory) {
        PyErr_SetString(PyExc_MemoryError, message.c_str());
        throw py::error_already_set();
    }
    py::object exception = python.type(message);
    if (python.kind) {
        exception.attr("kind") = *python.kind;
    }
    if (python.field) {
        exception.attr("field") = *python.field;
    }
    if (!index.is_none()) {
        exception.attr("index") = index;
    }
    if (python.term && composition) {
        // Python counts a text's characters, the core its bytes.
        const std::size_t start = charactersBefore(*composition, python.term->start);
        exception.attr("start") = start;
        exception.attr("length") =
            charactersBefore(*composition, python.term->start + python.term->length) - start;
    }
    PyErr_SetObject(python.type.ptr(), exception.ptr());
    throw py::error_already_set();
}

}  // namespace

void raiseFailure(std::exception_ptr failure, const std::string& where, py::object index) {
    raise(failure, where, index, nullptr);
}

void raiseCompositionFailure(std::exception_ptr failure, const std::string& composition) {
    raise(failure, {}, py::none(), &composition);
}

void raiseIfSignalled() {
    if (PyErr_CheckSignals() != 0) {
        throw py::error_already_set();
    }
}

void registerFailures(py::module_& module) {
    const py::module_ errors = py::module_::import("ionetta._errors");
    const auto kept = [&errors](const char* name) {
        return py::object(errors.attr(name)).release();
    };
    errorClasses = {kept("Error"), kept("NumberTextError"), kept("CompositionError"),
                    kept("ArithmeticFault"), kept("FileError")};
    py::register_exception_translator([](std::exception_ptr failure) {
        if (!failure) {
            return;
        }
        try {
            std::rethrow_exception(failure);
        } catch (const Error&) {
            raiseFailure(std::current_exception());
        } catch (const std::bad_alloc&) {
            raiseFailure(std::current_exception());
        }
    });
    module.attr("_error_classes_taken") = true;
}

}  // namespace ionetta::python

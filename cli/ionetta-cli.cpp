// SPDX-License-Identifier: GPL-3.0-or-later
// ionetta-cli: the calculator's two commands without a window, for scripts and
// for tables too large to look at.

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <span>
#include <sstream>
#include <string_view>

#include "calc/chem/saturation.h"
#include "calc/chem/saturationtext.h"
#include "calc/chem/solutioncurve.h"
#include "calc/chem/water.h"
#include "calc/commands.h"
#include "calc/failure.h"
#include "calc/number/decimalseparator.h"
#include "calc/number/errors.h"
#include "calc/number/extended.h"
#include "calc/solutioncommand.h"
#include "cli/commandline.h"
#include "cli/tableoptions.h"
#include "files/outputfile.h"
#include "files/resultsfile.h"
#include "platform/parallelsweep.h"
#include "platform/workerpool.h"
#include "resources/version.h"

namespace {

using ionetta::cli::Command;
using ionetta::cli::Request;

// How errors name the standard output.
constexpr const char* standardOutputName = "standard output";

// The separator the window would use under this locale.
char localeSeparator() {
    const char* point = std::localeconv()->decimal_point;
    return ionetta::decimalSeparatorFor(point ? point : "");
}

void runCalculate(Request& request, char separator, std::ostream& out) {
    ionetta::calculate(request.state, separator);
    out << request.state.text(ionetta::Field::activity_coeff) << '\n';
}

// Written as a sweep's rows are: a full or closed standard output is an IoError
// that names it.
void writeToStandardOutput(std::string_view text) {
    ionetta::OutputFile output(STDOUT_FILENO, standardOutputName);
    output.write(text);
    output.commit();
}

// Streams the rows straight into the file, so memory stays flat for any sweep.
class ResultsFileSink : public ionetta::SweepSink {
public:
    explicit ResultsFileSink(const Request& request) : m_request(request) {}

    void begin(const ionetta::SweepRange&) override {
        m_writer =
            m_request.output
                ? std::make_unique<ionetta::ResultsFileWriter>(*m_request.output)
                : std::make_unique<ionetta::ResultsFileWriter>(STDOUT_FILENO, standardOutputName);
        m_writer->writeParameters(m_request.state);
        m_writer->writeRow(ionetta::ionicStrengthHeader, ionetta::activityCoeffHeader);
    }

    void take(const ionetta::SweepPlan& plan, ionetta::SweepEngine& engine) override {
        engine.formRowsInto(plan, ionetta::allPoints(plan.range), *m_writer);
    }

    void commit() { m_writer->commit(); }
    // After a failure, which may come before the sweep began.
    void commitIfBegun() {
        if (m_writer) {
            m_writer->commit();
        }
    }

private:
    const Request& m_request;
    std::unique_ptr<ionetta::ResultsFileWriter> m_writer;
};

std::string compositionOf(const Request& request) {
    std::string composition;
    for (const std::string& term : request.terms) {
        composition += (composition.empty() ? "" : " ") + term;
    }
    return composition;
}

ionetta::SolutionInput solutionInputOf(const Request& request, char separator) {
    ionetta::SolutionInput input;
    input.composition = compositionOf(request);
    input.equation = ionetta::findEquation(request.model.value_or("edh"))->equation;
    input.a = request.state.text(ionetta::Field::ParamA);
    input.b = request.state.text(ionetta::Field::ParamB);
    input.separator = separator;
    if (request.temperature) {
        input.temperature = *request.temperature;
        input.temperatureGiven = true;
    }
    input.scale = request.scale;
    return input;
}

// A composition the command cannot read: the message names the term.
void runSolution(const Request& request, char separator, std::ostream& out) {
    try {
        out << ionetta::solutionText(ionetta::computeSolution(solutionInputOf(request, separator)));
    } catch (const ionetta::CompositionError& error) {
        throw ionetta::cli::InputError("solution: " + std::string(error.what()));
    } catch (const ionetta::ResultRangeError& error) {
        throw ionetta::cli::InputError("solution: " + std::string(error.what()));
    }
}

// The rows on a pool of one thread per processor, each thread taking every n-th
// row; a failing row's error is raised once all are done, the first row's first,
// so that the message does not depend on the threads.
std::vector<ionetta::Solution> curveRows(const ionetta::CurveInput& curve, double top, int steps) {
    const auto rows = static_cast<std::size_t>(steps) + 1;
    std::vector<ionetta::Solution> solutions(rows);
    std::vector<std::exception_ptr> failures(rows);
    ionetta::WorkerPool pool(static_cast<unsigned>(std::min<std::size_t>(
        {ionetta::WorkerPool::processorCount(), ionetta::cli::maxThreads, rows})));
    pool.run([&](unsigned thread) {
        for (std::size_t k = thread; k < rows; k += pool.threadCount()) {
            try {
                solutions[k] = ionetta::curvePoint(
                    curve, ionetta::curveFactor(top, steps, static_cast<int>(k)));
            } catch (...) {
                failures[k] = std::current_exception();
            }
        }
    });
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    return solutions;
}

void runCurve(const Request& request, char separator, std::ostream& out) {
    double top = 0;
    try {
        top = ionetta::readCurveTop(*request.curveTop, separator);
    } catch (const ionetta::Error& error) {
        throw ionetta::cli::InputError("--to: " + std::string(error.what()));
    }
    try {
        const ionetta::CurveInput curve = ionetta::curveInput(solutionInputOf(request, separator));
        out << ionetta::curveText(curveRows(curve, top, request.curveSteps), top,
                                  request.curveSteps);
    } catch (const ionetta::CompositionError& error) {
        throw ionetta::cli::InputError("curve: " + std::string(error.what()));
    } catch (const ionetta::ResultRangeError& error) {
        throw ionetta::cli::InputError("curve: " + std::string(error.what()));
    }
}

// The mineral commands, by Pitzer's equations at --temperature (25 without it). A
// composition or a mineral the command cannot read is named with the command.
void runMinerals(const Request& request, char separator, std::ostream& out) {
    const std::string name(ionetta::cli::commandName(request.command));
    double celsius = 25;
    try {
        celsius = ionetta::readWaterTemperature(request.temperature.value_or("25"), separator,
                                                ionetta::TemperatureUse::pitzerParameters);
    } catch (const ionetta::Error& error) {
        throw ionetta::cli::InputError("--temperature: " + std::string(error.what()));
    }
    try {
        ionetta::TypedPitzerIons typed;
        if (request.scale) {
            typed =
                ionetta::pitzerIonsOf(compositionOf(request), separator, *request.scale, celsius);
        } else {
            typed.ions = ionetta::pitzerIonsOf(compositionOf(request), separator);
        }
        const std::vector<ionetta::PitzerIon>& ions = typed.ions;
        const std::vector<std::string>& notes = typed.notes;
        ionetta::useProgramEnvironment();
        switch (request.command) {
            case Command::saturation:
                out << ionetta::saturationText(ionetta::saturationState(ions, celsius), celsius,
                                               separator, notes);
                break;
            case Command::solubility: {
                const ionetta::Mineral& mineral = ionetta::findMineral(request.mineral);
                out << ionetta::solubilityText(ionetta::solubility(mineral, ions, celsius), celsius,
                                               separator, notes);
                break;
            }
            default:
                out << ionetta::evaporationText(ionetta::evaporation(ions, celsius), ions, celsius,
                                                separator, notes);
                break;
        }
    } catch (const ionetta::CompositionError& error) {
        throw ionetta::cli::InputError(name + ": " + std::string(error.what()));
    } catch (const ionetta::UnknownMineralError& error) {
        throw ionetta::cli::InputError(name + ": " + std::string(error.what()));
    } catch (const ionetta::ResultRangeError& error) {
        throw ionetta::cli::InputError(name + ": " + std::string(error.what()));
    }
}

// A pool of one thread runs the sweep on this thread alone.
void runSweep(const Request& request, char separator) {
    ResultsFileSink file(request);
    const unsigned threads = request.threads.value_or(ionetta::WorkerPool::processorCount());
    ionetta::WorkerPool pool(std::min(threads, ionetta::cli::maxThreads));
    ionetta::ParallelSweepEngine engine(pool);
    ionetta::refuseUncountableSweep(request.state, separator);
    try {
        ionetta::runSweep(request.state, separator, file, engine);
    } catch (const ionetta::Error&) {
        // Standard output already holds the rows that filled the buffer; the rest of
        // the rows before the failing point follow, so that it ends with whole rows,
        // as the window's table keeps them. A file is left as it was.
        if (!request.output) {
            file.commitIfBegun();
        }
        throw;
    }
    file.commit();
}

int run(Request& request) {
    // For the ion table and the water constants; the commands set it again.
    ionetta::useProgramEnvironment();
    const char separator = request.separator.value_or(localeSeparator());
    // Everything but a sweep's rows, which stream, is written once it is complete.
    std::ostringstream out;
    switch (request.command) {
        case Command::help:
            out << ionetta::cli::usageText();
            break;
        case Command::version:
            out << ionetta::versionText << '\n';
            break;
        case Command::calculate:
            ionetta::cli::writeStartupTexts(request, separator);
            ionetta::cli::applyTableOptions(request, separator);
            runCalculate(request, separator, out);
            break;
        case Command::sweep:
            ionetta::cli::writeStartupTexts(request, separator);
            ionetta::cli::applyTableOptions(request, separator);
            runSweep(request, separator);
            break;
        case Command::solution:
            ionetta::cli::writeStartupTexts(request, separator);
            ionetta::cli::applyTableOptions(request, separator);
            runSolution(request, separator, out);
            break;
        case Command::curve:
            ionetta::cli::writeStartupTexts(request, separator);
            ionetta::cli::applyTableOptions(request, separator);
            runCurve(request, separator, out);
            break;
        case Command::saturation:
        case Command::solubility:
        case Command::evaporation:
            runMinerals(request, separator, out);
            break;
        case Command::ions:
            ionetta::cli::writeIonTable(out, separator);
            break;
        case Command::constants:
            ionetta::cli::writeWaterConstants(out, request, separator);
            break;
    }
    writeToStandardOutput(out.view());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    try {
        Request request = ionetta::cli::parseCommandLine({argv + 1, argv + argc});
        return run(request);
    } catch (const ionetta::cli::UsageError& error) {
        std::cerr << "ionetta-cli: " << error.what() << "\nTry 'ionetta-cli --help'.\n";
        return 2;
    } catch (...) {
        const ionetta::FailureReport failure =
            ionetta::describeCurrentFailure(ionetta::notEnoughMemoryMessage);
        std::cerr << "ionetta-cli: ";
        if (failure.field) {
            // The option that gave the text, as the user typed it.
            std::cerr << ionetta::cli::optionFor(*failure.field) << ": ";
        }
        std::cerr << failure.text << '\n';
        return 1;
    }
}

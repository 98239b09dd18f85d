// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ionetta-cli's command line: each option sets the text of one field, exactly as
// typed, then one command runs on that state.

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chem/density.h"
#include "calc/chem/solutioncurve.h"
#include "calc/number/errors.h"
#include "calc/state.h"

namespace ionetta::cli {

enum class Command {
    calculate,
    sweep,
    ions,
    constants,
    solution,
    saturation,
    solubility,
    evaporation,
    curve,
    help,
    version
};

// The commands that read a composition: solution, curve and the three on minerals.
// "saturation", the word that names a command of a composition.
std::string_view commandName(Command command);
bool takesComposition(Command command);
// The commands on minerals, which take Pitzer's equations alone.
bool takesMinerals(Command command);

struct Request {
    Command command = Command::help;
    CalculatorState state;
    std::optional<char> separator;           // none: the locale's
    std::optional<std::string> output;       // none: standard output
    std::optional<unsigned> threads;         // --threads: none, one per processor
    std::optional<std::string> ion;          // --ion: zvalue and Radius from Kielland's table
    std::optional<std::string> temperature;  // --temperature: ParamA and ParamB of water
    std::set<Field> typedFields;             // fields given by their own option win over both
    std::optional<std::string> model;        // --model: the equation of solution and curve
    // --concentration: the scale the composition is typed on; none, the equation's.
    std::optional<ConcentrationScale> scale;
    std::optional<std::string> curveTop;  // --to: curve's top factor, as typed
    int curveSteps = defaultCurveSteps;   // --steps
    std::vector<std::string> terms;       // solution's composition, as given
    std::string mineral;                  // solubility's mineral, as given
};

// A sweep's threads each hold a few chunks of rows; this keeps them within a few
// megabytes however the option is set.
inline constexpr unsigned maxThreads = 64;

// A command line that does not say what to do (an unknown option, a missing
// argument, an option that does not go with the command); the message says why. It
// exits with status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value the command reads and cannot compute with (a number, formula, ion,
// temperature or mineral), named by the option or command it came with. It exits
// with status 1, as every failure of a well-formed command line does.
class InputError : public Error {
public:
    using Error::Error;
};

Request parseCommandLine(const std::vector<std::string>& arguments);

// Whether the request computes by Pitzer's equations, which take the temperature
// itself rather than A and B.
bool takesPitzer(const Request& request);

// Fields no option gave take their start-up texts written with `separator`, the
// one the command reads them with.
void writeStartupTexts(Request& request, char separator);

// The option that sets `field`'s text, such as "--A".
std::string_view optionFor(Field field);

// What --help prints.
std::string usageText();

}  // namespace ionetta::cli

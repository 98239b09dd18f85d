// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commandline.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

#include "calc/chem/solution.h"
#include "calc/chem/water.h"
#include "calc/number/decimalseparator.h"
#include "calc/number/errors.h"
#include "calc/number/numberwriting.h"

namespace ionetta::cli {

namespace {

// The option lines whose texts are the fields' start-up texts, which the state holds.
std::string startupTextLines() {
    const auto start = [](Field field) { return startupText(field); };
    return "  --z T                  charge number of the ion (start-up text " +
           start(Field::zvalue) + ")\n" + "  --A T                  Debye-Huckel parameter A (" +
           start(Field::ParamA) + ")\n" + "  --B T                  Debye-Huckel parameter B (" +
           start(Field::ParamB) + ")\n" +
           "  --radius T             ion-size parameter, 10^8 x a (" + start(Field::Radius) +
           ")\n" + "  --ionic-strength T     ionic strength in mol/L for calculate (" +
           start(Field::Ionic_Strength) + ")\n" +
           "  --imin T, --imax T     first and last ionic strength of the sweep (" +
           start(Field::Imin) + ", " + start(Field::Imax) + ")\n" +
           "  --interval T           step of the sweep (" + start(Field::Iinterval) + ")\n";
}

}  // namespace

std::string usageText() {
    return std::string(
               "Usage: ionetta-cli [--z T] [--A T] [--B T] [--radius T] [--ionic-strength T]\n"
               "                   [--imin T] [--imax T] [--interval T] [--decimal-separator C]\n"
               "                   [--ion NAME] [--temperature T]\n"
               "                   calculate | sweep [-o FILE] [--threads N]\n"
               "       ionetta-cli [--decimal-separator C] ions\n"
               "       ionetta-cli [--temperature T] [--decimal-separator C] constants\n"
               "       ionetta-cli [--model edh|limiting|davies|truesdell-jones|pitzer]\n"
               "                   [--temperature T] [--concentration molar|molal] [--A T]\n"
               "                   [--B T] [--decimal-separator C]\n"
               "                   solution TERM... | curve --to F [--steps N] TERM...\n"
               "       ionetta-cli [--temperature T] [--concentration molar|molal]\n"
               "                   [--decimal-separator C]\n"
               "                   saturation TERM... | solubility MINERAL [TERM...] |\n"
               "                   evaporation TERM...\n"
               "       ionetta-cli --help | --version\n"
               "\n"
               "Activity coefficient of one ion in water by the extended Debye-Huckel equation.\n"
               "Each option sets the text of one field of the calculator, exactly as typed;\n"
               "fields not named keep their start-up texts.\n"
               "\n"
               "  calculate   print the activity coefficient for --ionic-strength\n"
               "  sweep       write the parameters and the table from --imin to --imax in steps\n"
               "              of --interval as a results file, to FILE or standard output\n"
               "  ions        print Kielland's table of ion sizes (1937), tab-separated\n"
               "  constants   print A and B of water at --temperature, or from 0 to 100 degrees\n"
               "              Celsius in steps of 5, tab-separated\n"
               "  solution    print the ionic strength of a composition, each ion's activity\n"
               "              coefficient and each salt's mean activity coefficient,\n"
               "              tab-separated; TERM... is \"concentration formula\" in mol/L (in\n"
               "              mol/kg of water with --model pitzer), as separate arguments or\n"
               "              one text: 0.01 CaCl2 + 0.005 Na2SO4\n"
               "  curve       print the solution of the concentrations times f for f = F k / N,\n"
               "              k = 0..N (--to F, --steps N, 100 unless given), one row per f:\n"
               "              the factor, I, phi and a_w (pitzer), the density, each salt's\n"
               "              mean activity coefficient\n"
               "  saturation  print the saturation index of each mineral whose ions are all in\n"
               "              the composition (mol/kg of water), by Pitzer's equations with the\n"
               "              log K of PHREEQC's pitzer.dat, highest first, tab-separated\n"
               "  solubility  print how much of MINERAL (Halite, Gypsum, ...) dissolves in the\n"
               "              composition, or in pure water without one, in mol per kg of the\n"
               "              water at the start, and the saturated solution; negative where\n"
               "              the composition is supersaturated\n"
               "  evaporation  print the factor by which every molality of the composition can\n"
               "              be multiplied before each mineral saturates, lowest first (a\n"
               "              reverse-osmosis plant's recovery before scaling is 1 - 1/factor)\n"
               "\n") +
           startupTextLines() +
           "  --ion NAME             z and the ion size from Kielland's table (1937), by\n"
           "                         formula (Ca2+, Ca+2, Ca++, SO4^2-, SO4-2, H2PO4-) or name\n"
           "                         (calcium, sulfate); a group printed 4-4.5 is used as 4.0\n"
           "  --temperature T        A and B of water at T degrees Celsius, 0 to 100 (Manov\n"
           "                         et al. 1943); with --model pitzer the temperature of\n"
           "                         the Pitzer equations (" +
           writeNumberText(startWaterTemperature, '.') + ")\n" +
           "  --model NAME           the equation of solution: edh (extended Debye-Huckel with\n"
           "                         Kielland's sizes, the default), limiting (limiting law),\n"
           "                         davies (Davies, 0.3 I), truesdell-jones (a and b of\n"
           "                         WATEQ4F) or pitzer (Pitzer's equations with the\n"
           "                         parameters of PHREEQC's pitzer.dat, molalities; also the\n"
           "                         osmotic coefficient and the water activity; A-phi follows\n"
           "                         from --temperature, so --A and --B do not go with it)\n"
           "  --concentration S      the scale the terms are typed on: molar (mol/L of\n"
           "                         solution) or molal (mol/kg of water); each equation is\n"
           "                         given its own through the density of Laliberte's model,\n"
           "                         which is printed (default: each equation's own scale,\n"
           "                         no density)\n"
           "  --to F, --steps N      curve's top factor, and its steps, 1 to " +
           std::to_string(maxCurveSteps) + "\n" +
           "  --decimal-separator C  the decimal separator (default: the locale's)\n"
           "  -o FILE                write the sweep to FILE, replacing it only on success\n"
           "  --threads N            threads that compute the sweep, 1 to 64 (default: one\n"
           "                         per processor); the output does not depend on it\n"
           "\n"
           "--z, --radius, --A and --B win over --ion and --temperature, in any order.\n"
           "\n"
           "Example: calcium at body temperature\n"
           "  ionetta-cli --ion Ca2+ --temperature 37 calculate\n"
           "Example: calcium chloride and sodium sulfate together\n"
           "  ionetta-cli solution 0.01 CaCl2 0.005 Na2SO4\n"
           "Example: a brine of 3 mol/kg NaCl and 1 mol/kg CaCl2\n"
           "  ionetta-cli --model pitzer solution 3 NaCl 1 CaCl2\n"
           "Example: a flask of 2 mol/L CaCl2 by Pitzer's equations, which read mol/kg\n"
           "  ionetta-cli --model pitzer --concentration molar solution 2 CaCl2\n"
           "Example: the mean activity coefficient of NaCl from 0 to 6 mol/kg\n"
           "  ionetta-cli --model pitzer curve --to 6 1 NaCl\n"
           "Example: the minerals of seawater, and how far it concentrates before each scales\n"
           "  ionetta-cli saturation 0.4884 Na+ 0.606 Cl- 0.084 Mg+2 0.04 SO4-2 0.0107 Ca+2\n"
           "                         0.0106 K+ 0.0024 HCO3-\n"
           "  ionetta-cli evaporation 0.4884 Na+ 0.606 Cl- 0.084 Mg+2 0.04 SO4-2 0.0107 Ca+2\n"
           "                          0.0106 K+ 0.0024 HCO3-\n"
           "Example: gypsum in a 2 mol/kg NaCl brine at 40 degrees Celsius\n"
           "  ionetta-cli --temperature 40 solubility gypsum 2 NaCl\n"
           "\n"
           "Every error is one line that begins with 'ionetta-cli: '. Exit status: 0 on\n"
           "success; 1 when the command cannot compute what it reads (a number, formula,\n"
           "ion, temperature or mineral); 2 for a malformed command line (an unknown\n"
           "option, a missing argument, an option that does not go with the command).\n";
}

namespace {

struct FieldOption {
    std::string_view name;
    Field field;
};

constexpr std::array fieldOptions{
    FieldOption{"--z", Field::zvalue},
    FieldOption{"--A", Field::ParamA},
    FieldOption{"--B", Field::ParamB},
    FieldOption{"--radius", Field::Radius},
    FieldOption{"--ionic-strength", Field::Ionic_Strength},
    FieldOption{"--imin", Field::Imin},
    FieldOption{"--imax", Field::Imax},
    FieldOption{"--interval", Field::Iinterval},
};

// Walks the arguments; an option's value is the next argument whatever it looks
// like, so a field text may begin with "-", hold blanks or be empty.
class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& arguments) : m_arguments(arguments) {}

    bool atEnd() const { return m_next == m_arguments.size(); }
    const std::string& take() { return m_arguments[m_next++]; }

    // The value of `option` given as "option=value" or "option value".
    std::optional<std::string> valueOf(std::string_view option, const std::string& argument) {
        if (argument == option) {
            if (atEnd()) {
                throw UsageError(std::string(option) + " needs a value");
            }
            return take();
        }
        if (argument.size() > option.size() && argument.starts_with(option) &&
            argument[option.size()] == '=') {
            return argument.substr(option.size() + 1);
        }
        return std::nullopt;
    }

private:
    const std::vector<std::string>& m_arguments;
    std::size_t m_next = 0;
};

bool setField(ArgumentReader& reader, const std::string& argument, Request& request) {
    for (const auto& option : fieldOptions) {
        if (auto value = reader.valueOf(option.name, argument)) {
            request.state.setText(option.field, std::move(*value));
            request.typedFields.insert(option.field);
            return true;
        }
    }
    return false;
}

char separatorFrom(const std::string& value) {
    if (value.size() != 1 || !canBeDecimalSeparator(value[0])) {
        throw UsageError(
            "--decimal-separator takes one ASCII character that is not a digit, sign, letter "
            "or blank");
    }
    return value[0];
}

ConcentrationScale scaleFrom(const std::string& value) {
    if (const ScaleInfo* info = findConcentrationScale(value)) {
        return info->scale;
    }
    throw UsageError(
        "--concentration takes molar (mol/L of solution) or molal (mol/kg of "
        "water), not " +
        quoteForMessage(value));
}

int stepCountFrom(const std::string& value) {
    int count = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (error != std::errc() || end != value.data() + value.size() || count < 1 ||
        count > maxCurveSteps) {
        throw UsageError("--steps takes a whole number from 1 to " + std::to_string(maxCurveSteps));
    }
    return count;
}

unsigned threadCountFrom(const std::string& value) {
    unsigned count = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (error != std::errc() || end != value.data() + value.size() || count < 1 ||
        count > maxThreads) {
        throw UsageError("--threads takes a whole number from 1 to " + std::to_string(maxThreads));
    }
    return count;
}

std::string modelFrom(const std::string& value) {
    if (findEquation(value) == nullptr) {
        std::string names;
        for (const EquationInfo& info : activityEquations) {
            names += (names.empty() ? "" : ", ") + std::string(info.name);
        }
        throw UsageError("--model takes one of " + names + ", not " + quoteForMessage(value));
    }
    return value;
}

// Each ion's charge and size come from the tables, and the ionic strength from the
// composition.
void checkSolutionOptions(const Request& request) {
    for (const Field field : request.typedFields) {
        if (field != Field::ParamA && field != Field::ParamB) {
            throw UsageError(std::string(optionFor(field)) + " does not go with " +
                             std::string(commandName(request.command)));
        }
    }
    if (takesPitzer(request)) {
        for (const Field field : {Field::ParamA, Field::ParamB}) {
            if (request.typedFields.contains(field)) {
                throw UsageError(std::string(optionFor(field)) +
                                 " does not go with --model pitzer: A-phi follows from "
                                 "--temperature");
            }
        }
    }
    if (request.command == Command::curve && !request.curveTop) {
        throw UsageError("curve needs --to, the top factor of the concentrations, such as --to 2");
    }
    if (request.terms.empty()) {
        throw UsageError(std::string(commandName(request.command)) +
                         " needs a composition, such as 0.01 CaCl2 0.005 Na2SO4");
    }
}

// The mineral commands take Pitzer's equations, whose parameter set their log K
// belong to, and the composition; solubility's first word is its mineral.
void checkMineralOptions(Request& request) {
    const std::string name(commandName(request.command));
    for (const Field field : request.typedFields) {
        throw UsageError(std::string(optionFor(field)) + " does not go with " + name);
    }
    if (request.model && !takesPitzer(request)) {
        throw UsageError(name +
                         " takes Pitzer's equations, the parameter set its log K belong to: "
                         "--model pitzer or none, not " +
                         quoteForMessage(*request.model));
    }
    if (request.command == Command::solubility) {
        if (request.terms.empty()) {
            throw UsageError("solubility needs a mineral, such as Halite or Gypsum");
        }
        request.mineral = request.terms.front();
        request.terms.erase(request.terms.begin());
    } else if (request.terms.empty()) {
        throw UsageError(name + " needs a composition, such as 0.5 NaCl 0.01 CaSO4");
    }
}

void setCommand(Request& request, std::optional<Command>& command, Command given) {
    if (command) {
        throw UsageError("give one command");
    }
    command = given;
    request.command = given;
}

}  // namespace

std::string_view commandName(Command command) {
    switch (command) {
        case Command::saturation:
            return "saturation";
        case Command::solubility:
            return "solubility";
        case Command::evaporation:
            return "evaporation";
        case Command::curve:
            return "curve";
        default:
            return "solution";
    }
}

bool takesComposition(Command command) {
    return command == Command::solution || command == Command::curve || takesMinerals(command);
}

bool takesMinerals(Command command) {
    return command == Command::saturation || command == Command::solubility ||
           command == Command::evaporation;
}

void writeStartupTexts(Request& request, char separator) {
    for (const auto& option : fieldOptions) {
        if (!request.typedFields.contains(option.field)) {
            request.state.setText(option.field, startupText(option.field, separator));
        }
    }
}

std::string_view optionFor(Field field) {
    for (const auto& option : fieldOptions) {
        if (option.field == field) {
            return option.name;
        }
    }
    return fieldName(field);
}

bool takesPitzer(const Request& request) {
    return request.model && findEquation(*request.model)->equation == ActivityEquation::pitzer;
}

Request parseCommandLine(const std::vector<std::string>& arguments) {
    Request request;
    std::optional<Command> command;
    bool stepsGiven = false;
    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string& argument = reader.take();
        if (argument == "--help") {
            request.command = Command::help;
            return request;
        }
        if (argument == "--version") {
            request.command = Command::version;
            return request;
        }
        if (setField(reader, argument, request)) {
            continue;
        }
        if (auto value = reader.valueOf("--decimal-separator", argument)) {
            request.separator = separatorFrom(*value);
        } else if (auto ion = reader.valueOf("--ion", argument)) {
            request.ion = std::move(*ion);
        } else if (auto temperature = reader.valueOf("--temperature", argument)) {
            request.temperature = std::move(*temperature);
        } else if (auto path = reader.valueOf("-o", argument)) {
            request.output = std::move(*path);
        } else if (auto threads = reader.valueOf("--threads", argument)) {
            request.threads = threadCountFrom(*threads);
        } else if (auto scale = reader.valueOf("--concentration", argument)) {
            request.scale = scaleFrom(*scale);
        } else if (auto top = reader.valueOf("--to", argument)) {
            request.curveTop = std::move(*top);
        } else if (auto steps = reader.valueOf("--steps", argument)) {
            request.curveSteps = stepCountFrom(*steps);
            stepsGiven = true;
        } else if (argument == "calculate") {
            setCommand(request, command, Command::calculate);
        } else if (argument == "sweep") {
            setCommand(request, command, Command::sweep);
        } else if (argument == "ions") {
            setCommand(request, command, Command::ions);
        } else if (auto model = reader.valueOf("--model", argument)) {
            request.model = modelFrom(*model);
        } else if (argument == "constants") {
            setCommand(request, command, Command::constants);
        } else if (argument == "solution") {
            setCommand(request, command, Command::solution);
        } else if (argument == "saturation") {
            setCommand(request, command, Command::saturation);
        } else if (argument == "solubility") {
            setCommand(request, command, Command::solubility);
        } else if (argument == "evaporation") {
            setCommand(request, command, Command::evaporation);
        } else if (argument == "curve") {
            setCommand(request, command, Command::curve);
        } else if (command && takesComposition(*command)) {
            request.terms.push_back(argument);
        } else {
            throw UsageError("unknown argument '" + argument + "'");
        }
    }
    if (!command) {
        throw UsageError(
            "give a command: calculate, sweep, ions, constants, solution, saturation, "
            "solubility, evaporation or curve");
    }
    if (command == Command::solution || command == Command::curve) {
        checkSolutionOptions(request);
    } else if (takesMinerals(*command)) {
        checkMineralOptions(request);
    } else if (request.model) {
        throw UsageError("--model goes with solution or curve");
    }
    if (request.scale && !takesComposition(*command)) {
        throw UsageError(
            "--concentration goes with solution, curve, saturation, solubility or evaporation");
    }
    if ((request.curveTop || stepsGiven) && command != Command::curve) {
        throw UsageError(std::string(request.curveTop ? "--to" : "--steps") + " goes with curve");
    }
    if (request.output && command != Command::sweep) {
        throw UsageError("-o goes with sweep");
    }
    if (request.ion && command != Command::calculate && command != Command::sweep) {
        throw UsageError("--ion goes with calculate or sweep");
    }
    if (request.temperature && command == Command::ions) {
        throw UsageError("--temperature goes with calculate, sweep, constants or solution");
    }
    if (request.threads && command != Command::sweep) {
        throw UsageError("--threads goes with sweep");
    }
    return request;
}

}  // namespace ionetta::cli

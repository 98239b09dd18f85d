// ionetta-cli: the calculator's two commands without a window, for scripts and
// for tables too large to look at.

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <iostream>
#include <memory>

#include "calc/commands.h"
#include "calc/errors.h"
#include "cli/commandline.h"
#include "files/resultsfile.h"
#include "resources/version.h"

namespace {

using ionetta::cli::Command;
using ionetta::cli::Request;

// The locale's decimal separator; one that is not a single byte falls back to ".".
char localeSeparator() {
    const char* point = std::localeconv()->decimal_point;
    return point && point[0] != '\0' && point[1] == '\0' ? point[0] : '.';
}

void runCalculate(Request& request, char separator) {
    ionetta::calculate(request.state, separator);
    std::cout << request.state.text(ionetta::Field::activity_coeff) << '\n';
}

// Streams the rows straight into the file, so memory stays flat for any sweep.
void runSweep(const Request& request, char separator) {
    const ionetta::SweepRange range = ionetta::readSweepRange(request.state, separator);
    auto writer = request.output ? std::make_unique<ionetta::ResultsFileWriter>(*request.output)
                                 : std::make_unique<ionetta::ResultsFileWriter>(STDOUT_FILENO,
                                                                                "standard output");
    writer->writeParameters(request.state);
    writer->writeRow(ionetta::ionicStrengthHeader, ionetta::activityCoeffHeader);
    ionetta::SweepRows rows(range, ionetta::readIonParameters(request.state, separator), separator);
    for (auto batch = rows.next(); !batch.empty(); batch = rows.next()) {
        for (const ionetta::SweepRow& row : batch) {
            writer->writeRow(row.ionicStrength.view(), row.coefficient.view());
        }
    }
    writer->commit();
}

int run(Request& request) {
    const char separator = request.separator.value_or(localeSeparator());
    switch (request.command) {
        case Command::help:
            std::cout << ionetta::cli::usageText;
            break;
        case Command::version:
            std::cout << ionetta::versionText << '\n';
            break;
        case Command::calculate:
            runCalculate(request, separator);
            break;
        case Command::sweep:
            runSweep(request, separator);
            break;
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    try {
        Request request = ionetta::cli::parseCommandLine({argv + 1, argv + argc});
        return run(request);
    } catch (const ionetta::cli::UsageError& error) {
        std::cerr << "ionetta-cli: " << error.what() << "\n\n" << ionetta::cli::usageText;
        return 2;
    } catch (const ionetta::Error& error) {
        std::cerr << ionetta::reportText(error.what()) << '\n';
        return 1;
    }
}

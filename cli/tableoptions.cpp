// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/tableoptions.h"

#include <vector>

#include "calc/chem/ions.h"
#include "calc/chem/water.h"
#include "calc/number/errors.h"
#include "calc/number/numberwriting.h"

namespace ionetta::cli {

namespace {

// The temperature an option text gives, read as a field text is read.
double temperatureFrom(const std::string& text, char separator, TemperatureUse use) {
    try {
        return readWaterTemperature(text, separator, use);
    } catch (const Error& error) {
        throw InputError("--temperature: " + std::string(error.what()));
    }
}

void setUntyped(Request& request, Field field, std::string text) {
    if (!request.typedFields.contains(field)) {
        request.state.setText(field, std::move(text));
    }
}

}  // namespace

void applyTableOptions(Request& request, char separator) {
    if (request.ion) {
        try {
            const Ion& ion = findIon(*request.ion);
            setUntyped(request, Field::zvalue, chargeText(ion));
            setUntyped(request, Field::Radius, sizeText(ion, separator));
        } catch (const UnknownIonError& error) {
            throw InputError("--ion: " + std::string(error.what()));
        }
    }
    // Pitzer's equations read the temperature themselves; it is checked here so that
    // a wrong one is refused as the option it came from.
    if (request.temperature && takesPitzer(request)) {
        temperatureFrom(*request.temperature, separator, TemperatureUse::pitzerParameters);
    } else if (request.temperature) {
        const WaterConstantTexts texts = waterConstantTexts(
            temperatureFrom(*request.temperature, separator, TemperatureUse::waterConstants),
            separator);
        setUntyped(request, Field::ParamA, texts.a);
        setUntyped(request, Field::ParamB, texts.b);
    }
}

void writeIonTable(std::ostream& out, char separator) {
    out << "# " << ionTableCitation << "; " << ionTableGroupNote << '\n' << ionTableHeader << '\n';
    for (const Ion& ion : ionTable()) {
        out << ion.name << '\t' << ion.formula << '\t' << chargeText(ion) << '\t'
            << sizeText(ion, separator) << '\t' << ion.kiellandGroup << '\t' << ion.sources << '\n';
    }
}

void writeWaterConstants(std::ostream& out, const Request& request, char separator) {
    std::vector<double> temperatures(tabulatedWaterTemperatures.begin(),
                                     tabulatedWaterTemperatures.end());
    if (request.temperature) {
        temperatures = {
            temperatureFrom(*request.temperature, separator, TemperatureUse::waterConstants)};
    }
    out << "# " << waterConstantsCitation << '\n' << "t (degrees Celsius)\tA\tB\n";
    for (double celsius : temperatures) {
        const WaterConstantTexts texts = waterConstantTexts(celsius, separator);
        out << writeNumberText(celsius, separator) << '\t' << texts.a << '\t' << texts.b << '\n';
    }
}

}  // namespace ionetta::cli

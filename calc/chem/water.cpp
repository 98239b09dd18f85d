// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/water.h"

#include <cmath>

#include "calc/number/errors.h"
#include "calc/number/fixedtext.h"
#include "calc/number/numberreading.h"
#include "calc/number/numberwriting.h"

namespace ionetta {

namespace {

constexpr int constantDecimals = 4;

// Wyman and Ingalls' dielectric constant of water, a cubic about 25 degrees.
double dielectricConstant(double celsius) {
    const double d = celsius - 25.0;
    return 78.54 * (1.0 - 4.579e-3 * d + 1.19e-5 * (d * d) - 2.8e-8 * (d * d * d));
}

// The one range check; `given` is the temperature as the user gave it.
void checkWaterTemperature(double celsius, std::string_view given, TemperatureUse use) {
    if (!(celsius >= minWaterTemperature && celsius <= maxWaterTemperature)) {
        throw TemperatureRangeError(given, use == TemperatureUse::pitzerParameters
                                               ? "the Pitzer parameters"
                                               : "A and B of water");
    }
}

}  // namespace

double readWaterTemperature(std::string_view text, char separator, TemperatureUse use) {
    const double celsius = readNumberText(text, separator);
    checkWaterTemperature(celsius, text, use);
    return celsius;
}

WaterConstants waterConstants(double celsius) {
    checkWaterTemperature(celsius, writeNumberText(celsius, '.'), TemperatureUse::waterConstants);
    const double kelvin = celsius + 273.16;
    const double product = dielectricConstant(celsius) * kelvin;
    // (eps T)^(3/2) as eps T * sqrt(eps T): two correctly rounded operations, so the
    // value is the same with every maths library, which pow() does not promise.
    const double root = std::sqrt(product);
    return {1.8246e6 / (product * root), 50.29 / root};
}

WaterConstantTexts waterConstantTexts(double celsius, char separator) {
    const WaterConstants constants = waterConstants(celsius);
    return {
        writeFixedDecimalsText(roundToDecimals(constants.a, constantDecimals), separator),
        writeFixedDecimalsText(roundToDecimals(constants.b, constantDecimals), separator),
    };
}

}  // namespace ionetta

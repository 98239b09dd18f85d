// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/water.h"

#include <array>
#include <cmath>
#include <limits>

#include "calc/number/errors.h"
#include "calc/number/extended.h"
#include "calc/number/fixedtext.h"
#include "calc/number/numberreading.h"
#include "calc/number/numberwriting.h"

namespace ionetta {

namespace {

constexpr int constantDecimals = 4;

// Wyman and Ingalls' dielectric constant of water, a cubic about 25 degrees: the
// one Manov's A and B were formed with.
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

// The pressure the equations are taken at: one atmosphere, in bar, above water's
// vapour pressure up to 100 degrees.
const Extended pressure = 1.01325_ext;

}  // namespace

// Kell, J. Chem. Eng. Data 20, 97 (1975), eq. 16: the numerator's coefficients from
// t^5 down to t^0, and the denominator's of t. Read once: a constant's text is not
// read again at every call.
const std::array<Extended, 6> kellNumerator{-280.54253e-12_ext, 105.56302e-9_ext, -46.170461e-6_ext,
                                            -7.9870401e-3_ext,  16.945176_ext,    999.83952_ext};
const Extended kellDenominator = 16.879850e-3_ext;

Extended waterDensity(Extended celsius) {
    const Extended t = celsius;
    Extended numerator = kellNumerator[0];
    for (std::size_t i = 1; i < kellNumerator.size(); ++i) {
        numerator = numerator * t + kellNumerator[i];
    }
    return numerator / (kellDenominator * t + 1);
}

// Bradley and Pitzer, J. Phys. Chem. 83, 1599 (1979): D = D1000 + C ln((B + P) / (B +
// 1000)), P in bar, with U1..U9 of their Table I.
const Extended u1 = 3.4279e2_ext, u2 = -5.0866e-3_ext, u3 = 9.4690e-7_ext;
const Extended u4 = -2.0525_ext, u5 = 3.1159e3_ext, u6 = 1.8289e2_ext;
const Extended u7 = -8.0325e3_ext, u8 = 4.2142e6_ext, u9 = 2.1417_ext;

Extended waterDielectricConstant(Extended kelvin) {
    const Extended d1000 = u1 * exp(u2 * kelvin + u3 * (kelvin * kelvin));
    const Extended c = u4 + u5 / (kelvin - u6);
    const Extended b = u7 + u8 / kelvin + u9 * kelvin;
    return d1000 + c * ln((b + pressure) / (b + 1000));
}

double readWaterTemperature(std::string_view text, char separator, TemperatureUse use) {
    double celsius = 0;
    try {
        celsius = readWrittenNumber(text, separator);
    } catch (const OverflowError&) {
        // Beyond the range of numbers is far outside the range of water.
        celsius = std::numeric_limits<double>::infinity();
    }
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

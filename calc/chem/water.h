// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Water from 0 to 100 degrees Celsius, all in one place.
//
// The Debye-Hueckel A and B on the molar scale of the ParamA and ParamB fields: the
// constants of Manov, Bates, Hamer and Acree (1943) with the dielectric constant of
// water of Wyman and Ingalls (1938). These are inputs a user could have typed, so
// they are formed in plain double arithmetic and then written as field texts; the
// exact rules of the calculation begin only when a command reads those texts.
//
// The density of pure water (Kell 1975) and its dielectric constant (Bradley and
// Pitzer 1979) at one atmosphere, in the program's extended arithmetic, from which
// Pitzer's A-phi is formed (calc/chem/pitzer.h).

#include <array>
#include <string>
#include <string_view>

#include "calc/number/extended.h"

namespace ionetta {

inline constexpr double minWaterTemperature = 0.0;
inline constexpr double maxWaterTemperature = 100.0;
// The water of the start-up texts (ParamA and ParamB), where every temperature a
// front end asks for starts.
inline constexpr int startWaterTemperature = 25;

// The temperatures A and B are listed at, wherever the program lists them (the
// constants command, the window's water menu): every 5 degrees from 0 to 100.
inline constexpr auto tabulatedWaterTemperatures = [] {
    std::array<int, 21> celsius{};
    for (std::size_t i = 0; i < celsius.size(); ++i) {
        celsius[i] = 5 * static_cast<int>(i);
    }
    return celsius;
}();

// Where the constants come from, for wherever they are listed.
inline constexpr std::string_view waterConstantsCitation =
    "A and B of water, molar scale: Manov, Bates, Hamer and Acree (1943), dielectric constant "
    "of Wyman and Ingalls (1938)";

// What a temperature is read for; its range is where that is known, and a
// temperature outside it is refused in those terms.
enum class TemperatureUse { waterConstants, pitzerParameters };

// The temperature `text` gives, a number as a user writes one (readWrittenNumber).
// Raises ConversionError for a text that is no number and TemperatureRangeError
// outside 0 to 100, a number beyond the range of numbers included.
double readWaterTemperature(std::string_view text, char separator,
                            TemperatureUse use = TemperatureUse::waterConstants);

struct WaterConstants {
    double a;
    double b;
};

// A and B at `celsius`, unrounded. Raises TemperatureRangeError outside 0 to 100,
// as readWaterTemperature does.
WaterConstants waterConstants(double celsius);

// The texts of ParamA and ParamB at `celsius`: four decimals, ties to even, with
// the caller's separator. At 25 degrees they are the start-up texts. Rounded as
// gamma is, in the program's arithmetic environment, which the caller's entry
// point sets (calc/commands.h).
struct WaterConstantTexts {
    std::string a;
    std::string b;
};
WaterConstantTexts waterConstantTexts(double celsius, char separator);

// The density of pure water at one atmosphere, kg/m^3, at `celsius`.
Extended waterDensity(Extended celsius);

// The dielectric constant of pure water at one atmosphere at `kelvin`.
Extended waterDielectricConstant(Extended kelvin);

}  // namespace ionetta

// SPDX-License-Identifier: GPL-3.0-or-later
// The differential run's generator: the same seeded cases through whichever
// arithmetic this copy is built with, one line of result texts per case. Built once
// per arithmetic; the run compares the two outputs byte for byte.
//
//   ionetta_cases <seed> <count> texts        every case's texts and errors
//   ionetta_cases <seed> <count> texts-exact  the same with every sweep point formed
//                                             by the extended steps alone
//   ionetta_cases <seed> <count> gamma        gamma before its rounding, as its bits,
//                                             for the gamma cases only
//   ionetta_cases <seed> <count> lnexp        ln and exp of the value type, as bits
// The texts runs end with a line on standard error: how many sweep points took
// the extended steps.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "calc/chem/actcoeff.h"
#include "calc/commands.h"
#include "calc/number/errors.h"
#include "calc/number/numberreading.h"
#include "calc/number/numberwriting.h"

namespace {

using namespace ionetta;

// SplitMix64: a generator defined by its integer steps alone, so that every build
// draws the same cases.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    double anyDouble() {
        const std::uint64_t bits = next();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    std::uint64_t m_state;
};

class Output {
public:
    ~Output() { flush(); }
    void put(std::string_view text) {
        if (m_size + text.size() > sizeof m_buffer) {
            flush();
        }
        std::memcpy(m_buffer + m_size, text.data(), text.size());
        m_size += text.size();
    }
    void putHex(double value) {
        char text[40];
        put({text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%a", value))});
    }
    void flush() {
        std::fwrite(m_buffer, 1, m_size, stdout);
        m_size = 0;
    }

private:
    char m_buffer[1 << 16];
    std::size_t m_size = 0;
};

void putError(const Error& error, Output& out) {
    out.put("error ");
    out.put(error.what());
}

std::string digitsText(Random& random, int count) {
    std::string digits;
    const int style = random.below(10);
    for (int i = 0; i < count; ++i) {
        digits += style == 0 ? '9' : style == 1 ? '0' : static_cast<char>('0' + random.below(10));
    }
    return digits;
}

int digitCount(Random& random) {
    return random.chance(3) ? random.below(600) : random.below(22);
}

// Exponents around the double's and the extended format's limits and the
// reader's 500 cut-off, or anywhere.
std::string exponentText(Random& random) {
    static constexpr int landmarks[] = {0,    1,    15,   16,   17,   18,   19,   20,  290, 307,
                                        308,  309,  323,  324,  325,  340,  499,  500, 501, 4931,
                                        4932, 4933, 4950, 4951, 4952, 4965, 4966, 5000};
    const int exponent = random.chance(70)
                             ? landmarks[random.below(std::size(landmarks))] + random.below(7) - 3
                             : random.below(100'000);
    std::string text = random.chance(50) ? "E" : "e";
    text += random.chance(45) ? "-" : random.chance(20) ? "+" : "";
    text += std::string(random.chance(10) ? random.below(4) : 0, '0');
    text += std::to_string(exponent < 0 ? -exponent : exponent);
    return text;
}

std::string numberText(Random& random, char separator) {
    std::string text(random.chance(10) ? random.below(3) : 0, ' ');
    text += random.chance(20) ? "-" : random.chance(10) ? "+" : "";
    text += digitsText(random, digitCount(random));
    if (random.chance(60)) {
        text += random.chance(95) ? separator : separator == '.' ? ',' : '.';
        text += digitsText(random, digitCount(random));
    }
    if (random.chance(60)) {
        text += exponentText(random);
    }
    text += std::string(random.chance(10) ? random.below(3) : 0, ' ');
    if (random.chance(3)) {
        const char stray = "x+-.,E 1"[random.below(8)];
        if (text.empty()) {
            text += stray;
        } else {
            text[static_cast<std::size_t>(random.below(static_cast<int>(text.size())))] = stray;
        }
    }
    return text;
}

void readCase(Random& random, char separator, Output& out) {
    const std::string text = numberText(random, separator);
    out.put("read ");
    out.put(text);
    out.put(" -> ");
    try {
        const double value = readNumberText(text, separator);
        out.putHex(value);
        out.put(" ");
        out.put(writeNumberText(value, separator));
    } catch (const Error& error) {
        putError(error, out);
    }
}

// A double drawn from every bit pattern, or a short decimal.
double anyValue(Random& random) {
    if (random.chance(50)) {
        return random.anyDouble();
    }
    const double units = static_cast<double>(random.next() % 1'000'000'000'000'000ULL);
    const double scale = std::pow(10.0, random.below(40) - 20);
    return (random.chance(50) ? units : -units) * scale;
}

void writeCase(Random& random, char separator, Output& out) {
    const double value = anyValue(random);
    out.put("write ");
    out.putHex(value);
    out.put(" -> ");
    out.put(writeNumberText(value, separator));
}

// Values at an exact tie of the four- or eight-decimal rounding, or a few doubles
// away from one.
void roundCase(Random& random, char separator, Output& out) {
    const int decimals = random.chance(50) ? 4 : 8;
    double value;
    if (random.chance(80)) {
        const double units = static_cast<double>(
            random.next() % (random.chance(50) ? 100'000ULL : 1'000'000'000'000'000ULL));
        value = (units + 0.5) / std::pow(10.0, decimals);
        for (int step = random.below(7) - 3; step != 0; step += step > 0 ? -1 : 1) {
            value = std::nextafter(value, step > 0 ? INFINITY : -INFINITY);
        }
        value = random.chance(50) ? value : -value;
    } else {
        value = anyValue(random);
    }
    out.put("round ");
    out.putHex(value);
    out.put(decimals == 4 ? " 4 -> " : " 8 -> ");
    try {
        const RoundedValue rounded = roundToDecimals(value, decimals);
        NumberText text;
        writeNumberText(rounded, separator, text);
        out.put(text.view());
        out.put(" ");
        out.putHex(rounded.value());
    } catch (const Error& error) {
        putError(error, out);
    }
}

struct Ion {
    double z, a, b, r;
};

Ion anyIon(Random& random) {
    const double charges[] = {1, -1, 2, -2, 3, -3, 4, -4};
    const double z = random.chance(80) ? charges[random.below(8)] : random.between(-10, 10);
    if (random.chance(80)) {
        return {z, random.between(0.3, 1.5), random.between(0.2, 0.5), random.between(2, 11)};
    }
    return {z, anyValue(random), anyValue(random), anyValue(random)};
}

// An ionic strength whose gamma lies near a boundary of the four-decimal rounding,
// a few doubles away from it, or anywhere; now and then one that fails.
double ionicStrengthFor(const Ion& ion, Random& random) {
    switch (random.below(10)) {
        case 0:
            return -random.unit();
        case 1:
            return random.chance(50) ? anyValue(random) : random.between(0, 1e4);
        case 2:
            return random.between(0, 5);
        default:
            break;
    }
    const double boundary = (random.below(10'000) + 0.5) / 1e4;
    const double minusLog = -std::log10(boundary);
    const double denominator = ion.a * ion.z * ion.z - minusLog * ion.b * ion.r;
    double i = denominator > 0 ? std::pow(minusLog / denominator, 2) : random.unit();
    for (int step = random.below(9) - 4; step != 0; step += step > 0 ? -1 : 1) {
        i = std::nextafter(i, step > 0 ? INFINITY : -INFINITY);
    }
    return i;
}

Ion failingIon(Random& random) {
    switch (random.below(4)) {
        case 0:
            return {1, 0.5092, -0.25, 4.0};  // 1 + B a sqrt(I) = 0 at I = 1
        case 1:
            return {0, 0.5092, -0.25, 4.0};
        case 2:
            return {1e10, 1e300, 0, 0};
        default:
            return {1, -random.between(800, 1e300), 0, 0};
    }
}

void gammaCase(Random& random, char separator, Output& out, bool gammaOnly) {
    const bool failing = random.chance(2);
    const Ion ion = failing ? failingIon(random) : anyIon(random);
    const double i = failing ? 1.0 : ionicStrengthFor(ion, random);
    if (!gammaOnly) {
        out.put("gamma ");
        for (const double value : {ion.z, ion.a, ion.b, ion.r, i}) {
            out.putHex(value);
            out.put(" ");
        }
        out.put("-> ");
    }
    try {
        const double gamma = ActivityCoefficient(ion.z, ion.a, ion.b, ion.r)(i);
        if (gammaOnly) {
            // A NaN's payload is not part of the results: no text shows it.
            if (std::isnan(gamma)) {
                out.put("nan nan");
                return;
            }
            // The bits in two parts that awk holds exactly, so the run can tell a
            // difference of one unit in the last place.
            std::uint64_t bits;
            std::memcpy(&bits, &gamma, sizeof bits);
            out.put(std::to_string(bits >> 20) + " " + std::to_string(bits & 0xFFFFF));
            return;
        }
        out.put(writeNumberText(roundTo4Decimals(gamma), separator));
    } catch (const Error& error) {
        // The texts run compares the messages; here a failure is one word.
        if (gammaOnly) {
            out.put("error error");
            return;
        }
        putError(error, out);
    }
}

// How the sweep cases form their points, and how many took the extended steps, by
// the kind of case: anywhere, near a rounding boundary, parameters at an edge.
enum SweepKind { anywhere, nearBoundary, atEdge, sweepKinds };
constexpr const char* sweepKindNames[sweepKinds] = {"anywhere", "near a rounding boundary",
                                                    "with a parameter at an edge"};
struct SweepPoints {
    PointPath path = PointPath::fastWhereProven;
    long long formed[sweepKinds] = {};
    long long exact[sweepKinds] = {};
};

// A double a few units in the last place from `value`.
double nudged(Random& random, double value, int mostSteps) {
    for (int step = random.below(2 * mostSteps + 1) - mostSteps; step != 0;
         step += step > 0 ? -1 : 1) {
        value = std::nextafter(value, step > 0 ? INFINITY : -INFINITY);
    }
    return value;
}

// Parameters at the edges of the range the double path takes, or just beyond.
Ion edgeIon(Random& random) {
    const double edges[] = {0x1p-100, 0x1p100, std::nextafter(0x1p-100, 0.0),
                            std::nextafter(0x1p100, INFINITY), 0.0};
    const auto edge = [&] {
        const double value = edges[random.below(5)];
        return random.chance(50) ? value : -value;
    };
    Ion ion = anyIon(random);
    switch (random.below(4)) {
        case 0:
            ion.z = edge();
            break;
        case 1:
            ion.a = edge();
            break;
        case 2:
            ion.b = edge();
            break;
        default:
            ion.r = edge();
            break;
    }
    return ion;
}

// A sweep range with a point near a rounding boundary of its texts: the point's
// coefficient a few doubles from a half-way point of the fourth decimal, or its
// ionic strength a few doubles from one of the eighth (steps down to 10^-10 meet
// them every few points).
void boundaryRange(const Ion& ion, Random& random, double& min, double& interval,
                   std::int32_t& first) {
    const double steps[] = {1e-3, 1e-4, 1e-7, 5e-9, 1e-9, 1e-10, 0.001953125, 2.5e-9};
    interval = steps[random.below(8)] * (random.chance(20) ? -1 : 1);
    first = random.chance(50) ? 1 : random.below(100'000) + 1;
    double target;
    if (random.chance(50)) {
        target = ionicStrengthFor(ion, random);
    } else {
        const double units = static_cast<double>(random.next() % 100'000'000'000ULL);
        target = nudged(random, (units + 0.5) / 1e8, 4);
    }
    // The first point is min itself; a later one lies within a rounding of target.
    min = first == 1 ? target : target - (first - 1) * interval;
}

// A few points of a sweep, anywhere in its range, or near a rounding boundary.
void sweepCase(Random& random, char separator, Output& out, SweepPoints& points) {
    const int style = random.below(10);
    const SweepKind kind = style == 0 ? atEdge : style >= 5 ? nearBoundary : anywhere;
    const Ion ion = random.chance(2) ? failingIon(random)
                    : kind == atEdge ? edgeIon(random)
                                     : anyIon(random);
    double min = random.chance(70) ? random.between(0, 1) : anyValue(random);
    double interval = random.chance(70)   ? std::pow(10.0, -random.below(11))
                      : random.chance(50) ? random.between(0, 0.01)
                                          : anyValue(random);
    const auto count = static_cast<std::int32_t>(random.below(100'000'000) + 1);
    std::int32_t first = random.below(count) + 1;
    if (kind == nearBoundary) {
        boundaryRange(ion, random, min, interval, first);
    }
    const std::int32_t last = std::min(first + random.below(4) + 1, count + 1);
    out.put("sweep ");
    for (const double value : {ion.z, ion.a, ion.b, ion.r, min, interval}) {
        out.putHex(value);
        out.put(" ");
    }
    out.put(std::to_string(first));
    out.put(" ->");
    try {
        const SweepPlan plan{{min, interval, count},
                             ActivityCoefficient(ion.z, ion.a, ion.b, ion.r),
                             separator,
                             points.path};
        SweepRow rows[8];
        const PointsOutcome formed = formSweepRows(plan, first, last, rows);
        points.formed[kind] += static_cast<long long>(formed.count) + (formed.failure ? 1 : 0);
        points.exact[kind] += static_cast<long long>(formed.exactPoints);
        for (const SweepRow& row : std::span(rows, formed.count)) {
            out.put(" ");
            out.put(row.ionicStrength.view());
            out.put(" ");
            out.put(row.coefficient.view());
        }
        if (formed.failure) {
            std::rethrow_exception(formed.failure);
        }
    } catch (const Error& error) {
        out.put(" ");
        putError(error, out);
    }
}

// The two commands on field texts of every kind, errors and all.
void commandCase(Random& random, char separator, Output& out) {
    CalculatorState state;
    const Field fields[] = {Field::zvalue, Field::ParamA, Field::ParamB,    Field::Radius,
                            Field::Imin,   Field::Imax,   Field::Iinterval, Field::Ionic_Strength};
    for (const Field field : fields) {
        if (random.chance(30)) {
            state.setText(field, numberText(random, separator));
        }
    }
    const bool isSweep = random.chance(50);
    if (isSweep && random.chance(90)) {
        state.setText(
            Field::Iinterval,
            writeNumberText(std::pow(10.0, -random.below(4)) * (1 + random.below(9)), separator));
    }
    out.put(isSweep ? "sweep-command ->" : "calculate-command ->");
    try {
        if (isSweep) {
            // The range is the sweep's first step; a long table is not formed here.
            const std::int32_t points = readSweepRange(state, separator).points;
            if (points > 1000) {
                out.put(" points ");
                out.put(std::to_string(points));
                return;
            }
            sweep(state, separator);
            const ResultsTable& table = state.table();
            for (int row = 1; row < table.rowCount() && row < 6; ++row) {
                out.put(" ");
                out.put(table.cell(0, row));
                out.put(" ");
                out.put(table.cell(1, row));
            }
        } else {
            calculate(state, separator);
            out.put(" ");
            out.put(state.text(Field::activity_coeff));
        }
    } catch (const Error& error) {
        out.put(" ");
        putError(error, out);
    }
}

// An extended value exactly, as two doubles: the nearest and the rest, for the
// results within the double range that lnCase and expCase form.
void putExtended(const Extended& value, Output& out) {
    const double nearest = value.toDouble();
    out.putHex(nearest);
    out.put(" ");
    out.putHex(isInfinite(value) ? 0.0 : (value - Extended(nearest)).toDouble());
}

// An argument with all 64 significand bits in use: a double and a rest below it.
Extended fullArgument(Random& random, double value) {
    return Extended(value) + Extended(value * random.between(-0x1p-53, 0x1p-53));
}

// ln of any positive double, of numbers near 1, and of molalities and activities.
void lnCase(Random& random, Output& out) {
    Extended x;
    switch (random.below(3)) {
        case 0:
            // A NaN's payload and sign are not part of the results.
            x = abs(Extended(random.anyDouble()));
            x = x == x ? x : Extended(1);
            break;
        case 1:
            x = Extended(1) +
                fullArgument(random, random.between(-1, 1) * std::pow(2.0, -random.below(64)));
            break;
        default:
            x = fullArgument(random, std::pow(10.0, random.between(-300, 300)));
            break;
    }
    out.put("ln ");
    putExtended(x, out);
    out.put(" -> ");
    putExtended(ln(x), out);
}

// exp across the double range, across the equations' range, and of tiny arguments.
void expCase(Random& random, Output& out) {
    double argument;
    switch (random.below(3)) {
        case 0:
            argument = random.between(-700, 700);
            break;
        case 1:
            argument = random.between(-50, 50);
            break;
        default:
            argument = random.between(-1, 1) * std::pow(2.0, -random.below(80));
            break;
    }
    const Extended x = fullArgument(random, argument);
    out.put("exp ");
    putExtended(x, out);
    out.put(" -> ");
    putExtended(exp(x), out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 4 ? argv[3] : "";
    if (mode != "texts" && mode != "texts-exact" && mode != "gamma" && mode != "lnexp") {
        std::fprintf(stderr, "usage: %s <seed> <count> texts|texts-exact|gamma|lnexp\n", argv[0]);
        return 2;
    }
    const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const long long count = std::strtoll(argv[2], nullptr, 10);
    const bool gammaOnly = mode == "gamma";
    SweepPoints points;
    if (mode == "texts-exact") {
        points.path = PointPath::exactOnly;
    }
    ionetta::useProgramEnvironment();
    Output out;
    for (long long n = 0; n < count; ++n) {
        // Each case draws from its own generator, so that a run of one kind of case
        // meets the same cases as the run of all.
        Random random(Random(seed ^ static_cast<std::uint64_t>(n) * 0xD1B54A32D192ED03ULL).next());
        const char separator = random.chance(50) ? '.' : ',';
        const int kind = random.below(100);
        if (mode == "lnexp") {
            if (kind < 50) {
                lnCase(random, out);
            } else {
                expCase(random, out);
            }
            out.put("\n");
            continue;
        }
        if (gammaOnly) {
            if (kind >= 30 && kind < 55) {
                gammaCase(random, separator, out, true);
                out.put("\n");
            }
            continue;
        }
        if (kind < 15) {
            readCase(random, separator, out);
        } else if (kind < 22) {
            writeCase(random, separator, out);
        } else if (kind < 30) {
            roundCase(random, separator, out);
        } else if (kind < 55) {
            gammaCase(random, separator, out, false);
        } else if (kind < 60) {
            commandCase(random, separator, out);
        } else {
            sweepCase(random, separator, out, points);
        }
        out.put("\n");
    }
    for (int kind = 0; mode.starts_with("texts") && kind < sweepKinds; ++kind) {
        std::fprintf(stderr, "sweep points %s: %lld, by the extended steps: %lld\n",
                     sweepKindNames[kind], points.formed[kind], points.exact[kind]);
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "calc/number/extended.h"

namespace ionetta {
namespace {

enum class Function { ln, exp };

struct LnExpCase {
    const char* name;
    Function function;
    Extended argument;
    // The exact value as the correctly rounded extended value and the rest,
    // rounded (extended_lnexp_reference.cpp forms these rows with GNU MPFR).
    Extended correctlyRounded;
    Extended rest;
};

// The arguments of ln span the molalities and activities the equations meet and the
// extended range's ends; those of exp the range the equations use, tiny arguments
// and the ends of the extended range.
const LnExpCase lnExpCases[] = {
    {"ln 1e-300", Function::ln, 0xa.b70fe17c79ac6cap-1000_ext, -0x2.b2c688ff0ff6a6acp+8_ext,
     0x9.4e5166bbda76811p-60_ext},
    {"ln 1e-100", Function::ln, 0xd.ff9772470297ebdp-336_ext, -0xe.6422daa5aa78ce4p+4_ext,
     0x3.1720dd019ee7f8acp-60_ext},
    {"ln 1e-20", Function::ln, 0x2.f394219248446bacp-68_ext, -0x2.e0d3c554554b5c74p+4_ext,
     0x1.76632c35981f8d34p-60_ext},
    {"ln 1e-6", Function::ln, 0x1.0c6f7a0b5ed8d36cp-20_ext, -0xd.d0c54cc7ffd0222p+0_ext,
     -0x5.4cf4141443c8f3d8p-64_ext},
    {"ln 0.001", Function::ln, 0x4.189374bc6a7ef9d8p-12_ext, -0x6.e862a663ffe8111p+0_ext,
     -0x3.c0120a0a21e479ecp-64_ext},
    {"ln 0.01801528", Function::ln, 0x4.9ca63e6da3f26308p-8_ext, -0x4.043ba3232a76d9e8p+0_ext,
     -0x2.79fe6f1b6369b564p-64_ext},
    {"ln 0.5", Function::ln, 0x8p-4_ext, -0xb.17217f7d1cf79acp-4_ext, 0x3.61c4c67fc0d0950cp-68_ext},
    {"ln 0.7071", Function::ln, 0xb.504816f0068db8cp-4_ext, -0x5.8b9ace10a8971508p-4_ext,
     -0x3.93c65bc473513084p-68_ext},
    {"ln 0.75", Function::ln, 0xcp-4_ext, -0x4.9a58844d36e49e1p-4_ext,
     0x1.0522624fd558f574p-68_ext},
    {"ln 0.9", Function::ln, 0xe.666666666666666p-4_ext, -0x1.af8e8210a415d6eep-4_ext,
     0xd.10a58a380e5f00cp-72_ext},
    {"ln 0.999", Function::ln, 0xf.fbe76c8b439581p-4_ext, -0x4.1919c365e6dbc75p-12_ext,
     -0x1.01e716a4d190b744p-80_ext},
    {"ln 1 - 2^-64", Function::ln, 0xf.fffffffffffffffp-4_ext, -0x1p-64_ext, -0x8p-132_ext},
    {"ln 1 - 2^-40", Function::ln, 0xf.fffffffffp-4_ext, -0x1.00000000008p-40_ext,
     -0x5.5555555559555558p-124_ext},
    {"ln 1 + 2^-63", Function::ln, 0x1.0000000000000002p+0_ext, 0x1.fffffffffffffffep-64_ext,
     0x2.aaaaaaaaaaaaaaa8p-192_ext},
    {"ln 1 + 2^-30", Function::ln, 0x1.00000004p+0_ext, 0x3.fffffff800000014p-32_ext,
     0x1.5555551555555622p-96_ext},
    {"ln 1.001", Function::ln, 0x1.004189374bc6a7fp+0_ext, 0x4.180d53e30fafcb8p-12_ext,
     0x9.145c592543ca1bp-80_ext},
    {"ln 1.2", Function::ln, 0x1.3333333333333334p+0_ext, 0x2.eaca023c92cec734p-4_ext,
     -0x6.cfb97e538013e4d8p-72_ext},
    {"ln 1.4142", Function::ln, 0x1.6a0902de00d1b718p+0_ext, 0x5.8b86b16c746085bp-4_ext,
     0x1.0a74ddbbcbde3a6ep-68_ext},
    {"ln 1.5", Function::ln, 0x1.8p+0_ext, 0x6.7cc8fb2fe612fcbp-4_ext,
     -0x2.5ca2642feb779f98p-68_ext},
    {"ln 2", Function::ln, 0x2p+0_ext, 0xb.17217f7d1cf79acp-4_ext, -0x3.61c4c67fc0d0950cp-68_ext},
    {"ln e", Function::ln, 0x2.b7e151628aed2a6cp+0_ext, 0x1p+0_ext, 0x7.5ed29d49ac3d434p-68_ext},
    {"ln 3", Function::ln, 0x3p+0_ext, 0x1.193ea7aad030a976p+0_ext, 0xa.4198d55053b7cb6p-68_ext},
    {"ln 10", Function::ln, 0xap+0_ext, 0x2.4d763776aaa2b05cp+0_ext, -0x5.6a4a751f4b3d75c8p-68_ext},
    {"ln 55.508", Function::ln, 0x3.7820c49ba5e353f8p+4_ext, 0x4.043b1fa41c6fc548p+0_ext,
     -0x5.549f2ad263fd73dp-68_ext},
    {"ln 1e6", Function::ln, 0xf.424p+16_ext, 0xd.d0c54cc7ffd0222p+0_ext,
     0x5.f824141443c8f3d8p-64_ext},
    {"ln 1e20", Function::ln, 0x5.6bc75e2d631p+64_ext, 0x2.e0d3c554554b5c74p+4_ext,
     -0x1.6c4dd12671e0cd34p-60_ext},
    {"ln 1e100", Function::ln, 0x1.249ad2594c37cebp+332_ext, 0xe.6422daa5aa78ce4p+4_ext,
     -0x3.27476108c176152cp-60_ext},
    {"ln 1e300", Function::ln, 0x1.7e43c8800759ba5ap+996_ext, 0x2.b2c688ff0ff6a6acp+8_ext,
     -0x9.55e76fb1c64556ap-60_ext},
    {"ln the smallest subnormal", Function::ln, 0x8p-16448_ext, -0x2.c86ce2daa80dcdbp+12_ext,
     0xf.97f7d833ca516f7p-56_ext},
    {"ln the smallest normal", Function::ln, 0x4p-16384_ext, -0x2.c5b2319c4843accp+12_ext,
     0xd.ea6e166334a3a1dp-60_ext},
    {"ln the largest value", Function::ln, 0xf.fffffffffffffffp+16380_ext,
     0x2.c5c85fdf473de6bp+12_ext, -0xd.881319ff0342543p-56_ext},
    {"exp -50", Function::exp, -0x3.2p+4_ext, 0xe.92beaa3f041f6b9p-76_ext,
     -0x1.29a7319d458ab4bap-140_ext},
    {"exp -23.7", Function::exp, -0x1.7b33333333333334p+4_ext, 0x3.807adefa67aa2f1cp-36_ext,
     0x1.e97659edf20a1abap-104_ext},
    {"exp -10", Function::exp, -0xap+0_ext, 0x2.f9af36ac8f93538cp-16_ext,
     -0x9.b7155ecef1a0d42p-84_ext},
    {"exp -2.302585092994046", Function::exp, -0x2.4d763776aaa2c72p+0_ext,
     0x1.999999999999752cp-4_ext, 0x4.22bc1167a1885668p-72_ext},
    {"exp -1", Function::exp, -0x1p+0_ext, 0x5.e2d58d8b3bcdf1a8p-4_ext,
     0x3.adec7829054f90dcp-68_ext},
    {"exp -0.5", Function::exp, -0x8p-4_ext, 0x9.b4597e37cb04ff4p-4_ext,
     -0x2.98a5caacf322898p-68_ext},
    {"exp -0.34657359", Function::exp, -0x5.8b90bfab51270f1p-4_ext, 0xb.504f334d38a26f5p-4_ext,
     -0x2.73271a61713feaacp-68_ext},
    {"exp -1e-5", Function::exp, -0xa.7c5ac471b478423p-20_ext, 0xf.fff583a8ab2986ap-4_ext,
     -0x4.7c46cf56531d2aa8p-68_ext},
    {"exp -2^-70", Function::exp, -0x4p-72_ext, 0x1p+0_ext, -0x4p-72_ext},
    {"exp 1e-300", Function::exp, 0xa.b70fe17c79ac6cap-1000_ext, 0x1p+0_ext, 0xap-1000_ext},
    {"exp 2^-64", Function::exp, 0x1p-64_ext, 0x1.0000000000000002p+0_ext,
     -0xf.fffffffffffffffp-68_ext},
    {"exp 1e-10", Function::exp, 0x6.df37f675ef6eadf8p-36_ext, 0x1.000000006df37f68p+0_ext,
     -0x8.96c7413ea5c7aa3p-68_ext},
    {"exp 0.1", Function::exp, 0x1.999999999999999ap-4_ext, 0x1.1aec7b35a00d39bp+0_ext,
     -0x7.6b4891febbaf9a58p-68_ext},
    {"exp 0.34657360", Function::exp, 0x5.8b90c25a8303552p-4_ext, 0x1.6a09e6a2fdd69494p+0_ext,
     -0x6.2f255c79c1e69c5p-68_ext},
    {"exp 0.5", Function::exp, 0x8p-4_ext, 0x1.a61298e1e069bc98p+0_ext,
     -0xd.201054920cc064ep-68_ext},
    {"exp 1", Function::exp, 0x1p+0_ext, 0x2.b7e151628aed2a6cp+0_ext,
     -0x1.408ea77f630b0c38p-64_ext},
    {"exp 2.5", Function::exp, 0x2.8p+0_ext, 0xc.2eb7ec98f05d8eap+0_ext,
     0x6.f61a6f424fca73bp-64_ext},
    {"exp 10", Function::exp, 0xap+0_ext, 0x5.60a773e54157e7cp+12_ext,
     0x1.faa3015b44d322eap-52_ext},
    {"exp 17.3", Function::exp, 0x1.14ccccccccccccccp+4_ext, 0x1.f1864fb8932f05dap+24_ext,
     -0x9.7fabec1449d89aep-48_ext},
    {"exp 33.33", Function::exp, 0x2.1547ae147ae147bp+4_ext, 0x1.0f8a7882f18dc42ap+48_ext,
     -0xd.487ba5cf0eeb83ep-20_ext},
    {"exp 50", Function::exp, 0x3.2p+4_ext, 0x1.19103e4080b45664p+72_ext,
     0xd.7740cf8c5d8b4f4p+4_ext},
    {"exp 700", Function::exp, 0x2.bcp+8_ext, 0x3.b28bbe9f1d91c46p+1008_ext,
     0xc.e49a1291b957451p+940_ext},
    {"exp 11356.5", Function::exp, 0x2.c5c8p+12_ext, 0xf.a13dba329dd768dp+16380_ext,
     -0x4.c5bfa67b908ac048p+16316_ext},
    {"exp -11350", Function::exp, -0x2.c56p+12_ext, 0x2.a8e4cdb98d13bfd4p-16376_ext,
     0x1.e8p-16440_ext},
    {"exp -11390, a subnormal result", Function::exp, -0x2.c7ep+12_ext, 0xd.07p-16436_ext, 0.0_ext},
};

Extended result(const LnExpCase& c) {
    return c.function == Function::ln ? ln(c.argument) : exp(c.argument);
}

// The unit in the last place at the exact value: 2^-16445 below the normal range,
// and the unit of the binade below where the value lies just under a power of two.
Extended unitAt(const Extended& correctlyRounded, const Extended& rest) {
    const Extended smallestNormal = scaleByPowerOfTwo(Extended(1), -16382);
    if (abs(correctlyRounded) < smallestNormal) {
        return scaleByPowerOfTwo(scaleByPowerOfTwo(Extended(1), -16382), -63);
    }
    const int exponent = binaryExponent(correctlyRounded);
    const bool belowPowerOfTwo =
        abs(correctlyRounded) == scaleByPowerOfTwo(Extended(1), exponent) &&
        (correctlyRounded > 0) != (rest > 0) && !(rest == 0);
    return scaleByPowerOfTwo(Extended(1), exponent - 63 - (belowPowerOfTwo ? 1 : 0));
}

TEST(ExtendedLnExp, WithinTheirBoundOfTheExactValue) {
    useProgramEnvironment();
    for (const LnExpCase& c : lnExpCases) {
        SCOPED_TRACE(c.name);
        const Extended value = result(c);
        ASSERT_FALSE(isInfinite(value));
        const Extended unit = unitAt(c.correctlyRounded, c.rest);
        // value - correctlyRounded is exact for neighbours; the rest is far below it.
        const double units = (((value - c.correctlyRounded) - c.rest) / unit).toDouble();
        const bool subnormal = c.correctlyRounded < scaleByPowerOfTwo(Extended(1), -16382);
        // A normal result is within 0.51 units; one below the normal range is
        // rounded twice, within one unit.
        EXPECT_LE(std::abs(units), subnormal ? 1.0 : 0.51);
        // Within one unit, it is the correctly rounded value or a neighbour of it.
        EXPECT_LE(std::abs(((value - c.correctlyRounded) / unit).toDouble()), 1.0);
    }
}

bool isNaN(const Extended& x) {
    return !(x == x);
}

TEST(ExtendedLnExp, ExactValuesAndTheEdgesOfTheirRanges) {
    useProgramEnvironment();
    const Extended largest = scaleByPowerOfTwo(Extended(0x1.fffffffffffffffep0_ext), 16383);
    const Extended smallestSubnormal =
        scaleByPowerOfTwo(scaleByPowerOfTwo(Extended(1), -16382), -63);
    struct Case {
        const char* name;
        Extended value;
        Extended expected;
    };
    const Case cases[] = {
        {"ln 1 is 0", ln(Extended(1)), Extended(0)},
        {"exp 0 is 1", exp(Extended(0)), Extended(1)},
        {"exp -0 is 1", exp(-Extended(0)), Extended(1)},
        {"ln 0 is -infinity", ln(Extended(0)), -infinity()},
        {"ln -0 is -infinity", ln(-Extended(0)), -infinity()},
        {"ln infinity", ln(infinity()), infinity()},
        {"exp infinity", exp(infinity()), infinity()},
        {"exp -infinity is 0", exp(-infinity()), Extended(0)},
        {"exp 11356.53 overflows", exp(11356.53_ext), infinity()},
        {"exp 11357 overflows", exp(Extended(11357)), infinity()},
        {"exp 1e6 overflows", exp(Extended(1e6)), infinity()},
        {"exp -11399 is the smallest subnormal", exp(Extended(-11399)), smallestSubnormal},
        {"exp -11400 is 0", exp(Extended(-11400)), Extended(0)},
        {"exp -1e6 is 0", exp(Extended(-1e6)), Extended(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.value == c.expected) << c.value.toDouble();
    }
    EXPECT_FALSE(isInfinite(exp(11356.52_ext)));
    EXPECT_TRUE(exp(11356.52_ext) < largest);
    // ln of a negative number is the invalid operation's result, as 0/0 gives.
    EXPECT_TRUE(isNaN(ln(Extended(-1))));
    EXPECT_TRUE(isNaN(ln(-smallestSubnormal)));
    EXPECT_TRUE(isNaN(ln(-infinity())));
    EXPECT_TRUE(isNaN(ln(Extended(0) / Extended(0))));
    EXPECT_TRUE(isNaN(exp(Extended(0) / Extended(0))));
}

}  // namespace
}  // namespace ionetta

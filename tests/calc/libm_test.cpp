// SPDX-License-Identifier: GPL-3.0-or-later
// What the sweep's double path (calc/fastpoint.cpp) takes of the C library and the
// processor: exp within the eight units in the last place its bound allows, and fma
// rounded once, exactly as the correctly rounded value. Run on every processor the
// project builds for: x86-64; arm64 under qemu-user, where fma is qemu's own
// emulation of the instruction, not the hardware's; and WebAssembly under node
// (scripts/web --test), where fma is the C library's software routine.

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ExpCase {
    double argument;
    double correctlyRounded;
};

struct FmaCase {
    double steps;
    double interval;
    double min;
    double correctlyRounded;
};

// Formed by libm_reference.cpp (GNU MPFR at 53 bits).
const ExpCase expCases[] = {
    {-0x1.4p+5, 0x1.39792499b1a24p-58},
    {0x1.4p+4, 0x1.ceb088b68e804p+28},
    {-0x1.26bb1bbb554afp+1, 0x1.9999999999ae2p-4},
    {-0x1.12e0be826d695p-30, 0x1.fffffff768fa1p-1},
    {0x1p-40, 0x1.0000000001p+0},
    {-0x1p-1, 0x1.368b2fc6f960ap-1},
    {0x1p+0, 0x1.5bf0a8b145769p+1},
    {-0x1.04be5594a8234p+3, 0x1.2f4bcafa4c2e2p-12},
    {-0x1.d12473d1d5b7p+2, 0x1.6dbfac61ff52fp-11},
    {-0x1.ce64ee9ce18b6p+4, 0x1.3c9ff1704d4ccp-42},
    {-0x1.4f92ec51b81bcp+3, 0x1.d42d6d18bc3ecp-16},
    {-0x1.14094c8f78665p+5, 0x1.2a44e01d37c8ep-50},
    {-0x1.7be5e5722a2b8p+2, 0x1.5a66803b48e76p-9},
    {0x1.a744b35b43a58p+2, 0x1.74918aa4afbabp+9},
    {-0x1.207f884586f69p+5, 0x1.f68e3f02673c8p-53},
    {-0x1.4f8752a41eeb4p+4, 0x1.ad51e29af9177p-31},
    {-0x1.f3e05e69dcad8p+4, 0x1.e6b5fa4b57b29p-46},
    {-0x1.b8d2539b799afp+4, 0x1.30d172ebde5e7p-40},
    {0x1.03399e45d96bp+3, 0x1.9c219b7d1ef7p+11},
    {0x1.198c374f12866p+4, 0x1.4eb2d61e1f613p+25},
    {-0x1.0a61f1cbd174fp+5, 0x1.f27b0d79b0084p-49},
    {-0x1.a7519c8b220b8p+2, 0x1.5f87808b4b5dbp-10},
    {-0x1.bcb2ae4328f0ep+3, 0x1.eef32f422b84cp-21},
    {-0x1.94e675a05c87cp+4, 0x1.67bb53b78bbc4p-37},
    {0x1.2279cf5ddb5ccp+4, 0x1.2463ea2af2af7p+26},
    {-0x1.cf29cc3910648p+4, 0x1.2dc44c580263cp-42},
    {0x1.1d4f23250162p+4, 0x1.a76687a19c52ap+25},
    {-0x1.09966c6c95218p+5, 0x1.1347fcbb8f25cp-48},
    {-0x1.25df7602b2a8ap+3, 0x1.aed4165dc630ap-14},
    {0x1.49c562672988p+1, 0x1.a4c39539109dp+3},
    {-0x1.57ad268990aeap+4, 0x1.02007cba4faddp-31},
    {-0x1.8394a04a25a02p+4, 0x1.097b1f8d7a147p-35},
    {-0x1.678da569b2fb8p+2, 0x1.dc07c6f5e58b6p-9},
    {0x1.55df30e21723cp+3, 0x1.54db8a1df65d6p+15},
    {0x1.575f76ad9c2e4p+3, 0x1.653a4178b78f7p+15},
    {-0x1.3c45221e25045p+5, 0x1.f3acbe097c666p-58},
    {0x1.369772ae1fecep+4, 0x1.00fd0881cad02p+28},
    {-0x1.62832639893f1p+4, 0x1.062324f6a4a12p-32},
    {-0x1.0969f027d5db4p+3, 0x1.061bfd297d98fp-12},
    {-0x1.a6e29a1aca2bp+3, 0x1.e94ac8039ea96p-20},
    {0x1.843957c252988p+3, 0x1.6abc68e4e1a2dp+17},
    {0x1.5f0608151e558p+3, 0x1.c5b580af83509p+15},
    {0x1.7487870b00148p+3, 0x1.bc3d9bda5b091p+16},
    {-0x1.3c8d2c153f456p+5, 0x1.e267743054cfcp-58},
    {-0x1.46586d2d721b8p+4, 0x1.7d13feff7d762p-30},
    {0x1.18795964975ap+1, 0x1.1e456559f9c8cp+3},
    {-0x1.a45a7cec03f58p+4, 0x1.11e0788ea1ce7p-38},
};

const FmaCase fmaCases[] = {
    {0x1.e6984fa8p+30, 0x1.ad7f29abcaf48p-24, 0x1.f22b4f8c91413p+17, 0x1.f2915b6ad9608p+17},
    {0x1.8425024p+29, 0x1.5798ee2308c3ap-28, 0x1.99af9142dbe12p-1, 0x1.37b0acaea9b47p+2},
    {0x1.43e8dd88p+29, 0x1.31f9bb4094678p-7, 0x1.ce80c097eded4p-1, 0x1.83246df852988p+22},
    {0x1.06ca603p+28, 0x1.0c615c3422d5cp-11, 0x1.389c5251e8d18p-4, 0x1.137fd7cbd431ap+17},
    {0x1.86ea5ce8p+30, 0x1.ad7f29abcaf48p-24, 0x1.dd529dcced44cp-1, 0x1.49c9c8692b25p+7},
    {0x1.4c0af54p+27, 0x1.0624dd2f1a9fcp-10, 0x1.7d67f64d4290cp-1, 0x1.540366c688d6fp+17},
    {0x1.1242fafp+28, 0x1.ad7f29abcaf48p-24, 0x1.12c0dbf162079p+21, 0x1.12c1c2029f395p+21},
    {0x1.c03928ap+30, -0x1.0c18e756c3ee1p-7, 0x1.d56772d25a225p+23, 0x1.e38d39ef26c8bp-1},
    {0x1.9f447d84p+30, -0x1.00e3c37294b66p-7, 0x1.a0b5f6343f98dp+23, 0x1.e9ea35f03cc51p-1},
    {0x1.f24ced8p+25, 0x1.5798ee2308c3ap-28, 0x1.25ba1077106dbp-1, 0x1.ccedc051df05ep-1},
    {0x1.10919e1p+30, 0x1.a36e2eb1c432dp-14, 0x1.8774d2ac1e51cp-3, 0x1.be93d6ec25304p+16},
    {0x1.2638932p+30, -0x1.12e0be826d695p-30, 0x1.580b42cde0db8p+0, 0x1.c2068e1012feap-4},
    {0x1.78cbc14p+27, 0x1.53388316c8548p-13, 0x1.9480dd885b9dcp-3, 0x1.f349c8ac41061p+14},
    {0x1.efa2c05p+30, 0x1.a36e2eb1c432dp-14, 0x1.e829d8c7d2838p-3, 0x1.9606780f1bb4ap+17},
    {0x1.d202e654p+30, 0x1.5798ee2308c3ap-29, 0x1.2016fcfd37fe8p-3, 0x1.41bcdad0ccedep+2},
    {0x1.81a1cc2p+29, 0x1.c983c165446c8p-9, 0x1.aff86f07c55a2p+21, 0x1.84484b24e9781p+22},
    {0x1.f950c218p+29, -0x1.a36e2eb1c432dp-14, 0x1.9df52fa2bf4dfp+16, 0x1.b4b9694f3c762p-1},
    {0x1.66f9f5ap+27, 0x1.5798ee2308c3ap-28, 0x1.ae86be555104ep-1, 0x1.c82b0c63056b3p+0},
    {0x1.4b8145d8p+29, 0x1.75839e606428ap-9, 0x1.2c6de0fd91bc3p+22, 0x1.a55953bdd5f05p+22},
    {0x1.96976fcp+27, -0x1.a36e2eb1c432dp-14, 0x1.4d1793138e4b7p+14, 0x1.92c112ec5db09p-1},
    {0x1.4fdff96p+30, -0x1.2806ff2f89fc1p-8, 0x1.84642a18f6fe9p+22, 0x1.d9d317caba12fp-1},
    {0x1.b7eca7bp+30, 0x1.0624dd2f1a9fcp-10, 0x1.2ff198de27fcp-7, 0x1.c27b8d23f1e96p+20},
    {0x1.1041d5acp+30, -0x1.8155160a6b0ccp-8, 0x1.99cd837de9719p+22, 0x1.ecc746add8dbdp-1},
    {0x1.16b038a8p+30, -0x1.0624dd2f1a9fcp-10, 0x1.1d6081795dc67p+20, 0x1.7b0379ccbbe55p-2},
    {0x1.cec74964p+30, 0x1.223e83157c4c4p-8, 0x1.fe89be4d36b98p-3, 0x1.065761ae92586p+23},
    {0x1.eaa38b6cp+30, -0x1.0624dd2f1a9fcp-10, 0x1.f66a12a9d828ap+20, 0x1.6207d1e06e98fp-1},
    {0x1.1359f0b8p+29, 0x1.ad7f29abcaf48p-24, 0x1.bee30a99c61b8p-2, 0x1.d17444ea25c17p+5},
    {0x1.474ace8cp+30, -0x1.361ecfaef7b3ap-7, 0x1.8c7bfb04a489ap+23, 0x1.3b732e6b637e1p-2},
    {0x1.6435b088p+30, 0x1.5798ee2308c3ap-28, 0x1.9997deb14550fp-1, 0x1.08a5db4bed88dp+3},
    {0x1.dab1da4cp+30, -0x1.ad7f29abcaf48p-24, 0x1.8e41b3b64debp+7, 0x1.b911aeb094e1fp-6},
    {0x1.fc011dcp+28, 0x1.78c789f993ef1p-10, 0x1.6d26a51536d0cp-2, 0x1.75d6d8973311p+19},
    {0x1.11cf7158p+30, -0x1.0624dd2f1a9fcp-10, 0x1.1861c8a399d1ep+20, 0x1.9ca461254442bp-1},
    {0x1.fd0ae15p+28, 0x1.0624dd2f1a9fcp-10, 0x1.8586dd63b44bbp-1, 0x1.04a150503caf5p+19},
    {0x1.8b4d6d9p+29, 0x1.5798ee2308c3ap-29, 0x1.b562de01f1354p-2, 0x1.3ff4cd7ec763dp+1},
    {0x1.b7d80f08p+29, -0x1.12e0be826d695p-30, 0x1.0246369ce12fp+0, 0x1.6228461cc413fp-4},
    {0x1.bc326p+30, -0x1.5798ee2308c3ap-29, 0x1.3fde22e9daa1fp+2, 0x1.5c5b60b8af5dfp-2},
    {0x1.d0c936b4p+30, -0x1.a7f5230a2428cp-8, 0x1.80dcc53aa5f44p+23, 0x1.c5334ef27e75bp-3},
    {0x1.24a6074cp+30, -0x1.0624dd2f1a9fcp-10, 0x1.2bac1fa0439afp+20, 0x1.fec8f67036675p-1},
    {0x1.59c3edep+30, -0x1.3eb88aed4b01ep-7, 0x1.ae7aa22e36cf3p+23, 0x1.d6ff1245000fep-4},
    {0x1.9a72ea4p+27, -0x1.5798ee2308c3ap-28, 0x1.2847fb54fda8cp+0, 0x1.4d5666211e35ep-4},
};

// Through a volatile, so that the compiler cannot evaluate the call itself.
double opaque(double x) {
    volatile double held = x;
    return held;
}

TEST(Libm, ExpIsWithinEightUnitsInTheLastPlace) {
    for (const ExpCase& c : expCases) {
        SCOPED_TRACE(testing::Message() << "exp(" << std::hexfloat << c.argument << ")");
        const double value = std::exp(opaque(c.argument));
        const double unit = std::ldexp(1.0, std::ilogb(c.correctlyRounded) - 52);
        EXPECT_LE(std::fabs(value - c.correctlyRounded) / unit, 8.0)
            << std::hexfloat << value << " against " << c.correctlyRounded;
    }
}

TEST(Libm, FmaRoundsOnce) {
    for (const FmaCase& c : fmaCases) {
        SCOPED_TRACE(testing::Message() << "fma(" << std::hexfloat << c.steps << ", " << c.interval
                                        << ", " << c.min << ")");
        EXPECT_EQ(std::fma(opaque(c.steps), opaque(c.interval), opaque(c.min)), c.correctlyRounded);
    }
}

}  // namespace

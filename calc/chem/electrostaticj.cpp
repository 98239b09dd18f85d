// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/electrostaticj.h"

#include <array>
#include <cstdint>

namespace ionetta {

namespace {

// The coefficients below are written by calc/chem/electrostaticj_fit.py, which
// fits them in 50-digit decimal arithmetic and says how.

// 0 < x <= 1: J = x^2 (P(x) - ln x Q(x)) and J' = x (P'(x) - ln x Q'(x)), the
// polynomials of the convergent series of the Mellin transform, lowest power first.
const std::array<Extended, 34> seriesJConstant{
    -6.995171418964034654582e-2_ext, 4.876794040172949888097e-2_ext,
    6.452750948918408724162e-2_ext,  4.185712671511063056539e-2_ext,
    1.993728044472854903392e-2_ext,  7.736330867860822288332e-3_ext,
    2.564203964392629190956e-3_ext,  7.462396146241692453351e-4_ext,
    1.942061690608737062573e-4_ext,  4.579861825863795614069e-5_ext,
    9.886365839716123547648e-6_ext,  1.969270787671915864166e-6_ext,
    3.643460266820410846967e-7_ext,  6.295808837891706252282e-8_ext,
    1.020827114713283399915e-8_ext,  1.559455356596062383036e-9_ext,
    2.252418185548755596889e-10_ext, 3.085568805628711492469e-11_ext,
    4.020103367865960571710e-12_ext, 4.993852292516289418985e-13_ext,
    5.927963723185369607244e-14_ext, 6.738001454622174035437e-15_ext,
    7.347144757179002943964e-16_ext, 7.698503159319138655706e-17_ext,
    7.763775235695179099599e-18_ext, 7.546488618495311303729e-19_ext,
    7.079491775749904461269e-20_ext, 6.417752285037868490982e-21_ext,
    5.628452753346668159495e-22_ext, 4.780667515197360648670e-23_ext,
    3.936585808937305361654e-24_ext, 3.145528504408124135576e-25_ext,
    2.441162088009719636748e-26_ext, 1.841588387353515078236e-27_ext,
};
const std::array<Extended, 34> seriesJLog{
    1.666666666666666666667e-1_ext,  1.666666666666666666667e-1_ext,
    1.041666666666666666667e-1_ext,  5.000000000000000000000e-2_ext,
    1.984953703703703703704e-2_ext,  6.772486772486772486772e-3_ext,
    2.034040178571428571429e-3_ext,  5.467722068251168780269e-4_ext,
    1.331880436556052462137e-4_ext,  2.968460111317254174397e-5_ext,
    6.100847563605616849420e-6_ext,  1.163708810391688556048e-6_ext,
    2.071374061075425907580e-7_ext,  3.456685471994177485129e-8_ext,
    5.430102556900767044055e-9_ext,  8.058365194738725169879e-10_ext,
    1.133296115696352263395e-10_ext, 1.514665711989584754116e-11_ext,
    1.928689754014039490339e-12_ext, 2.345145117305466470822e-13_ext,
    2.728586179226160105724e-14_ext, 3.043592422383121770982e-15_ext,
    3.260377741166198490467e-16_ext, 3.359491511388793026247e-17_ext,
    3.334585663697908671555e-18_ext, 3.192745360013884980965e-19_ext,
    2.952501305802012244736e-20_ext, 2.640164648096332460049e-21_ext,
    2.285413751809166900571e-22_ext, 1.917073676918115565755e-23_ext,
    1.559812636810758801394e-24_ext, 1.232139996821465475937e-25_ext,
    9.457427566923807333933e-27_ext, 7.059300823907765505195e-28_ext,
};
const std::array<Extended, 34> seriesDerivativeConstant{
    -3.065700950459473597583e-1_ext, -2.036284546147817002374e-2_ext,
    1.539433712900696822998e-1_ext,  1.592856335755531528270e-1_ext,
    9.977414563133425716648e-2_ext,  4.738182930253898353155e-2_ext,
    1.847959153656960495622e-2_ext,  6.169384324792406329989e-3_ext,
    1.808873646953131816360e-3_ext,  4.741001997318449758036e-4_ext,
    1.125355425129878657224e-4_ext,  2.443681142934321767811e-5_ext,
    4.893706967441032594996e-6_ext,  9.098044709638141629911e-7_ext,
    1.579022357972245769423e-7_ext,  2.570490454265918799463e-8_ext,
    3.941023122418124848060e-9_ext,  5.711114159495593360279e-10_ext,
    7.847337760330517194387e-11_ext, 1.025257530255366113279e-11_ext,
    1.276866157308519712536e-12_ext, 1.519304410339268810441e-13_ext,
    1.730710964311298721647e-14_ext, 1.891030874715896733664e-15_ext,
    1.985235704643767479180e-16_ext, 2.005624473393595202197e-17_ext,
    1.952732684151953126708e-18_ext, 1.834746516180018537784e-19_ext,
    1.665681688485908778843e-20_ext, 1.462836192942000645430e-21_ext,
    1.244109332491830127715e-22_ext, 1.025703006486466309981e-23_ext,
    8.205376823563808691605e-25_ext, 6.374966347498225118772e-26_ext,
};
const std::array<Extended, 34> seriesDerivativeLog{
    3.333333333333333333333e-1_ext,  5.000000000000000000000e-1_ext,
    4.166666666666666666667e-1_ext,  2.500000000000000000000e-1_ext,
    1.190972222222222222222e-1_ext,  4.740740740740740740741e-2_ext,
    1.627232142857142857143e-2_ext,  4.920949861426051902242e-3_ext,
    1.331880436556052462137e-3_ext,  3.265306122448979591837e-4_ext,
    7.321017076326740219303e-5_ext,  1.512821453509195122863e-5_ext,
    2.899923685505596270613e-6_ext,  5.185028207991266227693e-7_ext,
    8.688164091041227270488e-8_ext,  1.369922083105583278879e-8_ext,
    2.039933008253434074111e-9_ext,  2.877864852780211032820e-10_ext,
    3.857379508028078980678e-11_ext, 4.924804746341479588726e-12_ext,
    6.002889594297552232594e-13_ext, 7.000262571481180073259e-14_ext,
    7.824906578798876377122e-15_ext, 8.398728778471982565617e-16_ext,
    8.669922725614562546042e-17_ext, 8.620412472037489448606e-18_ext,
    8.267003656245634285261e-19_ext, 7.656477479479364134143e-20_ext,
    6.856241255427500701714e-21_ext, 5.942928398446158253839e-22_ext,
    4.991400437794428164462e-23_ext, 4.066061989510836070591e-24_ext,
    3.215525372754094493537e-25_ext, 2.470755288367717926818e-26_ext,
};
// 1 <= x <= 1024 and 1024 <= x <= 2^60: E = 4 J / x and E' = 4 J' as Chebyshev
// series in w = x^(-1/10), on [1/2, 1] and on [1/64, 1/2].
const std::array<Extended, 30> chebyshevNearJ{
    7.997933131157011452237e-1_ext,   -2.694271184455972491579e-1_ext,
    -7.465102474752634869871e-2_ext,  3.858696941415909210442e-3_ext,
    6.342355264998299759232e-3_ext,   3.019173904003780352053e-4_ext,
    -4.540182412877629114498e-4_ext,  -4.663139871780172790890e-5_ext,
    2.906075835759402083623e-5_ext,   4.224961778676488087831e-6_ext,
    -1.692352284511567268183e-6_ext,  -3.214020858920371560335e-7_ext,
    8.944990757605184398024e-8_ext,   2.237700323975018659351e-8_ext,
    -4.186521199711662945126e-9_ext,  -1.470908957729163974190e-9_ext,
    1.597143404653350795476e-10_ext,  9.212970895496731638230e-11_ext,
    -3.258978801745453543002e-12_ext, -5.481929778434592362599e-12_ext,
    -2.118740392330353263503e-13_ext, 3.056457271139476298067e-13_ext,
    3.758784954109966880080e-14_ext,  -1.546664999756112451920e-14_ext,
    -3.694113399515575169005e-15_ext, 6.528086067255513634831e-16_ext,
    2.990118870165222047141e-16_ext,  -1.569867450543407239542e-17_ext,
    -2.159920923056869468997e-17_ext, -9.229027705137281555579e-19_ext,
};
const std::array<Extended, 30> chebyshevNearDerivative{
    8.894272591980234326737e-1_ext,   -1.691791152710618539745e-1_ext,
    -7.196960859974539303315e-2_ext,  -1.125963234321526619728e-2_ext,
    3.576163063821942167541e-3_ext,   1.713808519390083830372e-3_ext,
    -4.992711003632424070184e-5_ext,  -1.508892222663146058953e-4_ext,
    -1.186232309231709583412e-5_ext,  1.061926484496253985819e-5_ext,
    1.755614271994001136555e-6_ext,   -6.322894203477905873655e-7_ext,
    -1.688496982261300365101e-7_ext,  3.107681306200440285396e-8_ext,
    1.353325767982379664702e-8_ext,   -1.054136437971419842523e-9_ext,
    -9.642741344134730919155e-10_ext, -7.583034190373311728584e-12_ext,
    6.215236056150731299210e-11_ext,  5.813194661792593623072e-12_ext,
    -3.584444071742508754976e-12_ext, -7.155288555417257670699e-13_ext,
    1.750991691917149944002e-13_ext,  6.580111323418054297454e-14_ext,
    -5.795166883661876978478e-15_ext, -5.215934592133771561906e-15_ext,
    -9.835374884093182586789e-17_ext, 3.697786597421958089959e-16_ext,
    4.366974832131068904709e-17_ext,  -2.337512279559972467458e-17_ext,
};
const std::array<Extended, 24> chebyshevFarJ{
    9.993389671234886805543e-1_ext,   -1.195147995044686461910e-3_ext,
    -8.808533981734781204009e-4_ext,  -5.252758182730439294039e-4_ext,
    -2.496723094668004594191e-4_ext,  -9.198727425212798958610e-5_ext,
    -2.478769035844974935330e-5_ext,  -4.138017858596738146671e-6_ext,
    -6.447899519228608895770e-8_ext,  1.875699948783242429954e-7_ext,
    5.645909570811714650174e-8_ext,   7.046305748111722356178e-9_ext,
    -5.440808691970758292285e-10_ext, -4.228165318807708736159e-10_ext,
    -7.546662413518299773002e-11_ext, 2.189474746965727463579e-13_ext,
    2.667005826481626940473e-12_ext,  4.351084023982359541713e-13_ext,
    -1.111154111562662123499e-14_ext, -1.200752665662280510861e-14_ext,
    -1.115361370009477007437e-15_ext, 9.031833545338054615384e-17_ext,
    2.205178803786381304626e-17_ext,  1.054709919935796775606e-18_ext,
};
const std::array<Extended, 24> chebyshevFarDerivative{
    9.999767071136220645149e-1_ext,   -4.368651534761769009401e-5_ext,
    -3.599496100253261846170e-5_ext,  -2.598494342977347257765e-5_ext,
    -1.635222416263430733404e-5_ext,  -8.896942336948646008355e-6_ext,
    -4.131080163177619562100e-6_ext,  -1.602210996131689109503e-6_ext,
    -4.990476649234896962655e-7_ext,  -1.142449368694227488740e-7_ext,
    -1.382536170194463598897e-8_ext,  1.998541737512723423263e-9_ext,
    1.479653847528605027322e-9_ext,   3.406554231784966600510e-10_ext,
    1.947072946248805543211e-11_ext,  -1.058139576644184727284e-11_ext,
    -3.082485688056761940819e-12_ext, -2.121030433776849552080e-13_ext,
    6.141719429175239555620e-14_ext,  1.506871794731141329287e-14_ext,
    6.094952653355784939834e-16_ext,  -2.073498760420498373565e-16_ext,
    -3.149001863536193405881e-17_ext, -1.231434530193892888993e-18_ext,
};

Extended polynomial(const std::array<Extended, 34>& coefficients, Extended x) {
    Extended sum = 0;
    for (auto c = coefficients.rbegin(); c != coefficients.rend(); ++c) {
        sum = sum * x + *c;
    }
    return sum;
}

// Clenshaw's recurrence for sum' c_k T_k(u), the first coefficient already halved,
// u the place of w on [low, high] mapped to [-1, 1].
template <std::size_t N>
Extended chebyshev(const std::array<Extended, N>& coefficients, Extended w, Extended low,
                   Extended high) {
    const Extended u = (w * 2 - (low + high)) / (high - low);
    const Extended twiceU = u * 2;
    Extended next = 0;
    Extended afterNext = 0;
    for (std::size_t k = N - 1; k >= 1; --k) {
        const Extended current = coefficients[k] + twiceU * next - afterNext;
        afterNext = next;
        next = current;
    }
    return coefficients[0] + u * next - afterNext;
}

const Extended nearLow = 0.5_ext;
const Extended farLow = 0.015625_ext;
// Beyond 2^60, J - x/4 + 1 falls below 1e-13 of J and J' - 1/4 below 1e-15.
const Extended asymptoticX = 1152921504606846976.0_ext;
const Extended asymptoticDerivative = 0.25_ext;

Extended squared(Extended x) {
    return x * x;
}

// J(x) = (1/x) integral_0^inf [1 + q + q^2/2 - e^q] y^2 dy, q = -(x/y) e^-y (Pitzer
// 1991, ch. 3, eq. B-13), and J'(x) = (1/x^2) integral_0^inf k(q) y^2 dy with
// k(q) = q^2/2 - 1 + (1 - q) e^q, both by the trapezoidal rule in t = ln y. The
// integrands are analytic in a strip about the real t axis and fall away as e^t
// below and doubly exponentially above, so the rule converges geometrically: with a
// step of 0.2 from t = min(ln x, 0) - 47 to ln(17 + max(ln x, 0)/3) the error is
// below 10^-19 relative for x up to 10 and below 10^-8 at x = 1000, beyond any
// solution's x = 6 z z' A^phi sqrt(I).
const Extended integrationStep = 0.2_ext;
const Extended seriesReach = 0.25_ext;
const Extended lowerReach = 47;

ElectrostaticJ integrateJ(Extended x) {
    const Extended lnX = ln(x);
    const Extended low = (lnX < 0 ? lnX : Extended(0)) - lowerReach;
    const Extended high = ln(Extended(17) + (lnX > 0 ? lnX : Extended(0)) / 3);
    const std::int64_t nodes = roundToIntegral((high - low) / integrationStep).toInteger() + 1;
    const Extended ratio = exp(integrationStep);
    Extended y = exp(low);
    Extended sumJ = 0;
    Extended sumK = 0;
    for (std::int64_t node = 0; node <= nodes; ++node) {
        const Extended q = -(x / y) * exp(-y);
        Extended h = 0;  // 1 + q + q^2/2 - e^q
        Extended k = 0;  // q^2/2 - 1 + (1 - q) e^q
        if (abs(q) < seriesReach) {
            // -sum_{n>=3} q^n/n! and -sum_{n>=3} (n-1) q^n/n!, which the closed forms
            // would lose to cancellation.
            Extended term = squared(q) / 2;
            for (int n = 3; n < 3 + 16; ++n) {
                term = term * q / n;
                h = h - term;
                k = k - term * (n - 1);
            }
        } else {
            const Extended e = exp(q);
            const Extended half = squared(q) / 2;
            h = 1 + q + half - e;
            k = half - 1 + (1 - q) * e;
        }
        const Extended cube = y * y * y;
        sumJ = sumJ + h * cube;
        sumK = sumK + k * cube;
        y = y * ratio;
    }
    return {sumJ * integrationStep / x, sumK * integrationStep / squared(x)};
}

}  // namespace

ElectrostaticJ electrostaticJ(Extended x) {
    if (x == 0) {
        return {0, 0};
    }
    if (x <= 1) {
        const Extended lnX = ln(x);
        const Extended j =
            x * x * (polynomial(seriesJConstant, x) - lnX * polynomial(seriesJLog, x));
        const Extended derivative = x * (polynomial(seriesDerivativeConstant, x) -
                                         lnX * polynomial(seriesDerivativeLog, x));
        return {j, derivative};
    }
    if (x >= asymptoticX) {
        return {x / 4 - 1, asymptoticDerivative};
    }
    const Extended w = exp(-ln(x) / 10);
    if (w >= nearLow) {
        return {x * chebyshev(chebyshevNearJ, w, nearLow, 1) / 4,
                chebyshev(chebyshevNearDerivative, w, nearLow, 1) / 4};
    }
    return {x * chebyshev(chebyshevFarJ, w, farLow, nearLow) / 4,
            chebyshev(chebyshevFarDerivative, w, farLow, nearLow) / 4};
}
ElectrostaticJ electrostaticJByIntegral(Extended x) {
    if (x == 0) {
        return {0, 0};
    }
    return integrateJ(x);
}

}  // namespace ionetta

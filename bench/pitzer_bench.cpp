// SPDX-License-Identifier: GPL-3.0-or-later
// One Pitzer solution of seawater from molalities to numbers, and beside it the same
// solution by a plain long-double implementation of the same equations (its own J by
// Pitzer's 1975 approximation, expl and logl of the C library), so that one run
// measures how far the program's exact arithmetic is from the hardware's own.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "calc/chem/ions.h"
#include "calc/chem/pitzer.h"

namespace {

using ionetta::PitzerIon;
using ionetta::PitzerKind;
using ionetta::PitzerParameter;

struct Seawater {
    const char* formula;
    double molality;
};
constexpr std::array<Seawater, 7> seawater{{{"Na+", 0.4884},
                                            {"Cl-", 0.606},
                                            {"Mg+2", 0.084},
                                            {"SO4-2", 0.04},
                                            {"Ca+2", 0.0107},
                                            {"K+", 0.0106},
                                            {"HCO3-", 0.0024}}};

std::vector<PitzerIon> seawaterIons() {
    std::vector<PitzerIon> ions;
    for (const Seawater& s : seawater) {
        ions.push_back({&ionetta::findIon(s.formula), s.molality});
    }
    return ions;
}

void BM_pitzerSeawater(benchmark::State& state) {
    const std::vector<PitzerIon> ions = seawaterIons();
    ionetta::useProgramEnvironment();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ionetta::pitzerSolution(ions, 25));
    }
}
BENCHMARK(BM_pitzerSeawater)->Unit(benchmark::kMicrosecond);

// ---- The long-double reference --------------------------------------------------------

using Real = long double;

struct Result {
    std::vector<Real> lnGamma;
    Real phi;
    Real waterActivity;
};

// J by Pitzer (1975): x / (4 + 4.581 x^-0.7237 exp(-0.0120 x^0.528)), J' from it.
void pitzerJ(Real x, Real& j, Real& derivative) {
    const Real c1 = 4.581L, c2 = 0.7237L, c3 = 0.0120L, c4 = 0.528L;
    const Real lnX = logl(x);
    const Real falling = expl(-c2 * lnX);  // x^-c2
    const Real rising = expl(c4 * lnX);    // x^c4
    const Real e = expl(-c3 * rising);
    const Real d = 4 + c1 * falling * e;
    j = x / d;
    const Real dd = c1 * e * falling / x * (-c2 - c3 * c4 * rising);
    derivative = (d - x * dd) / (d * d);
}

Real aPhi(Real celsius) {
    const Real t = celsius;
    const Real kelvin = t + 273.15L;
    const Real density =
        (((((-280.54253e-12L * t + 105.56302e-9L) * t - 46.170461e-6L) * t - 7.9870401e-3L) * t +
          16.945176L) *
             t +
         999.83952L) /
        (16.879850e-3L * t + 1);
    const Real d1000 = 342.79L * expl(-5.0866e-3L * kelvin + 9.4690e-7L * kelvin * kelvin);
    const Real c = -2.0525L + 3115.9L / (kelvin - 182.89L);
    const Real b = -8032.5L + 4.2142e6L / kelvin + 2.1417L * kelvin;
    const Real dielectric = d1000 + c * logl((b + 1.01325L) / (b + 1000));
    const Real pi = 3.141592653589793238L;
    const Real e = 1.602176634e-19L, k = 1.380649e-23L, eps0 = 8.8541878128e-12L;
    const Real length = e * e / (4 * pi * eps0 * dielectric * k * kelvin);
    return sqrtl(2 * pi * 6.02214076e23L * density) * length * sqrtl(length) / 3;
}

// The parameters of the 16 ions by kind and ion indices, found once.
class ReferenceTable {
public:
    ReferenceTable() {
        const auto& ions = ionetta::pitzerIons();
        for (const PitzerParameter& row : ionetta::pitzerTable()) {
            std::array<int, 3> at{0, 0, 0};
            for (std::size_t i = 0; i < row.ions.size(); ++i) {
                at[i] = index(ions, row.ions[i]);
            }
            const int kind = static_cast<int>(row.kind);
            if (row.kind == PitzerKind::psi) {
                for (const auto& p : permutations(at)) {
                    m_psi[p[0]][p[1]][p[2]] = &row;
                }
            } else {
                m_pair[kind][at[0]][at[1]] = &row;
                m_pair[kind][at[1]][at[0]] = &row;
            }
        }
    }
    const PitzerParameter* pair(PitzerKind kind, int a, int b) const {
        return m_pair[static_cast<int>(kind)][a][b];
    }
    const PitzerParameter* psi(int a, int b, int c) const { return m_psi[a][b][c]; }

    static int index(const std::vector<const ionetta::Ion*>& ions, const ionetta::Ion* ion) {
        for (std::size_t i = 0; i < ions.size(); ++i) {
            if (ions[i] == ion) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    static std::array<std::array<int, 3>, 6> permutations(std::array<int, 3> a) {
        return {{{a[0], a[1], a[2]},
                 {a[0], a[2], a[1]},
                 {a[1], a[0], a[2]},
                 {a[1], a[2], a[0]},
                 {a[2], a[0], a[1]},
                 {a[2], a[1], a[0]}}};
    }
    const PitzerParameter* m_pair[5][16][16] = {};
    const PitzerParameter* m_psi[16][16][16] = {};
};

// The six terms of the temperature formula at one temperature.
struct Terms {
    Real t[6];
    explicit Terms(Real kelvin) {
        const Real tr = 298.15L;
        t[0] = 1;
        t[1] = 1 / kelvin - 1 / tr;
        t[2] = logl(kelvin / tr);
        t[3] = kelvin - tr;
        t[4] = kelvin * kelvin - tr * tr;
        t[5] = 1 / (kelvin * kelvin) - 1 / (tr * tr);
    }
};

Real valueAt(const PitzerParameter* p, const Terms& terms) {
    if (p == nullptr) {
        return 0;
    }
    Real value = 0;
    for (int i = 0; i < 6; ++i) {
        value += p->a[i] * terms.t[i];
    }
    return value;
}

Result referenceSolution(const ReferenceTable& table, const std::vector<int>& at,
                         const std::vector<int>& z, const std::vector<Real>& m, Real celsius) {
    const std::size_t n = m.size();
    const Terms kelvin(celsius + 273.15L);
    const Real a = aPhi(celsius);
    Real strength = 0, totalCharge = 0, total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        strength += m[i] * z[i] * z[i] / 2;
        totalCharge += m[i] * std::abs(z[i]);
        total += m[i];
    }
    const Real root = sqrtl(strength);
    // J once per product of charges.
    std::array<Real, 10> jKnown{}, derivativeKnown{};
    std::array<bool, 10> known{};
    auto jOf = [&](int product, Real x, Real& j, Real& derivative) {
        if (!known[product]) {
            pitzerJ(x, jKnown[product], derivativeKnown[product]);
            known[product] = true;
        }
        j = jKnown[product];
        derivative = derivativeKnown[product];
    };
    std::vector<Real> b(n * n), bPrime(n * n), bPhi(n * n), c(n * n), phiM(n * n), phiP(n * n);
    // g(x) and g'(x) with e = exp(-x), taken once per pair and function.
    auto g = [](Real x, Real e) { return 2 * (1 - (1 + x) * e) / (x * x); };
    auto gp = [](Real x, Real e) { return -2 * (1 - (1 + x + x * x / 2) * e) / (x * x); };
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (z[i] > 0 && z[j] < 0) {
                const Real b0 = valueAt(table.pair(PitzerKind::beta0, at[i], at[j]), kelvin);
                const Real b1 = valueAt(table.pair(PitzerKind::beta1, at[i], at[j]), kelvin);
                const Real b2 = valueAt(table.pair(PitzerKind::beta2, at[i], at[j]), kelvin);
                const Real cp = valueAt(table.pair(PitzerKind::cPhi, at[i], at[j]), kelvin);
                const bool twoTwo = z[i] >= 2 && -z[j] >= 2;
                const Real a1 = twoTwo ? (z[i] == 2 && z[j] == -2 ? 1.4L : 2) : 2;
                const Real a2 = twoTwo ? (z[i] == 2 && z[j] == -2 ? 12 : 50) : 12;
                const Real x1 = a1 * root, x2 = a2 * root;
                const std::size_t ij = i * n + j, ji = j * n + i;
                const Real e1 = expl(-x1), e2 = expl(-x2);
                b[ij] = b[ji] = b0 + b1 * g(x1, e1) + b2 * g(x2, e2);
                bPrime[ij] = bPrime[ji] = (b1 * gp(x1, e1) + b2 * gp(x2, e2)) / strength;
                bPhi[ij] = bPhi[ji] = b0 + b1 * e1 + b2 * e2;
                c[ij] = c[ji] = cp / (2 * sqrtl(Real(-z[i] * z[j])));
            } else if (i != j && (z[i] > 0) == (z[j] > 0)) {
                const Real theta = valueAt(table.pair(PitzerKind::theta, at[i], at[j]), kelvin);
                Real eTheta = 0, eThetaPrime = 0;
                const int zi = std::abs(z[i]), zj = std::abs(z[j]);
                if (zi != zj) {
                    const Real xij = 6 * zi * zj * a * root, xii = 6 * zi * zi * a * root,
                               xjj = 6 * zj * zj * a * root;
                    Real jij, dij, jii, dii, jjj, djj;
                    jOf(zi * zj, xij, jij, dij);
                    jOf(zi * zi, xii, jii, dii);
                    jOf(zj * zj, xjj, jjj, djj);
                    eTheta = zi * zj / (4 * strength) * (jij - jii / 2 - jjj / 2);
                    eThetaPrime =
                        -eTheta / strength + zi * zj / (8 * strength * strength) *
                                                 (xij * dij - xii * dii / 2 - xjj * djj / 2);
                }
                phiM[i * n + j] = theta + eTheta;
                phiP[i * n + j] = eThetaPrime;
            }
        }
    }
    const Real den = 1 + 1.2L * root;
    Real f = -a * (root / den + 2 / 1.2L * logl(den));
    Real cSum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (z[i] > 0 && z[j] < 0) {
                f += m[i] * m[j] * bPrime[i * n + j];
                cSum += m[i] * m[j] * c[i * n + j];
            } else if (j > i && (z[i] > 0) == (z[j] > 0)) {
                f += m[i] * m[j] * phiP[i * n + j];
            }
        }
    }
    Result result;
    for (std::size_t s = 0; s < n; ++s) {
        Real value = z[s] * z[s] * f + std::abs(z[s]) * cSum;
        for (std::size_t i = 0; i < n; ++i) {
            if ((z[s] > 0) != (z[i] > 0)) {
                value += m[i] * (2 * b[s * n + i] + totalCharge * c[s * n + i]);
            } else if (i != s) {
                Real inner = 2 * phiM[s * n + i];
                for (std::size_t k = 0; k < n; ++k) {
                    if ((z[s] > 0) != (z[k] > 0)) {
                        inner += m[k] * valueAt(table.psi(at[s], at[i], at[k]), kelvin);
                    }
                }
                value += m[i] * inner;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                if ((z[s] > 0) != (z[i] > 0) && (z[s] > 0) != (z[j] > 0)) {
                    value += m[i] * m[j] * valueAt(table.psi(at[s], at[i], at[j]), kelvin);
                }
            }
        }
        result.lnGamma.push_back(value);
    }
    Real sum = -a * strength * root / den;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (z[i] > 0 && z[j] < 0) {
                sum += m[i] * m[j] * (bPhi[i * n + j] + totalCharge * c[i * n + j]);
            } else if (j > i && (z[i] > 0) == (z[j] > 0)) {
                Real inner = phiM[i * n + j] + strength * phiP[i * n + j];
                for (std::size_t k = 0; k < n; ++k) {
                    if ((z[i] > 0) != (z[k] > 0)) {
                        inner += m[k] * valueAt(table.psi(at[i], at[j], at[k]), kelvin);
                    }
                }
                sum += m[i] * m[j] * inner;
            }
        }
    }
    result.phi = 1 + 2 * sum / total;
    result.waterActivity = expl(-result.phi * 0.01801528L * total);
    return result;
}

void BM_pitzerSeawaterLongDouble(benchmark::State& state) {
    const ReferenceTable table;
    std::vector<int> at, z;
    std::vector<Real> m;
    for (const PitzerIon& ion : seawaterIons()) {
        at.push_back(ReferenceTable::index(ionetta::pitzerIons(), ion.ion));
        z.push_back(ion.ion->charge);
        m.push_back(ion.molality);
    }
    // The two agree to 1e-3 in phi, as far as the approximation of J allows: a check
    // that both solve the same equations, not a test of either.
    const Result reference = referenceSolution(table, at, z, m, 25);
    const ionetta::PitzerResult program = ionetta::pitzerSolution(seawaterIons(), 25);
    if (std::fabs(static_cast<double>(reference.phi) - program.osmoticCoefficient.toDouble()) >
        1e-3) {
        state.SkipWithError(("the long-double reference and the program disagree on phi: " +
                             std::to_string(static_cast<double>(reference.phi)) + " " +
                             std::to_string(program.osmoticCoefficient.toDouble()))
                                .c_str());
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(referenceSolution(table, at, z, m, 25));
    }
}
BENCHMARK(BM_pitzerSeawaterLongDouble)->Unit(benchmark::kMicrosecond);

}  // namespace

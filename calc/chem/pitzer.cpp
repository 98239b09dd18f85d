// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/chem/pitzer.h"

#include <algorithm>
#include <array>
#include <set>

#include "calc/chem/datatable.h"
#include "calc/chem/water.h"
#include "calc/number/errors.h"
#include "calc/number/numberreading.h"
#include "calc/number/numberwriting.h"

namespace ionetta {

namespace data {
// data/pitzer.tsv as compiled in; defined in a source file the build generates.
extern const std::string_view pitzerTableText;
extern const std::string_view pitzerNoticeText;
}  // namespace data

namespace {

// ---- The data -------------------------------------------------------------------------

constexpr std::string_view tableHeader = "kind\tion1\tion2\tion3\ta0\ta1\ta2\ta3\ta4\ta5\tline";
constexpr std::size_t fieldCount = 11;
const std::string tableName = "Pitzer table: ";

struct KindName {
    std::string_view name;
    PitzerKind kind;
};
constexpr std::array<KindName, 6> kindNames{{
    {"B0", PitzerKind::beta0},
    {"B1", PitzerKind::beta1},
    {"B2", PitzerKind::beta2},
    {"C0", PitzerKind::cPhi},
    {"THETA", PitzerKind::theta},
    {"PSI", PitzerKind::psi},
}};

std::string_view kindName(PitzerKind kind) {
    for (const KindName& entry : kindNames) {
        if (entry.kind == kind) {
            return entry.name;
        }
    }
    return {};
}

int cationCount(const std::vector<const Ion*>& ions) {
    return static_cast<int>(
        std::count_if(ions.begin(), ions.end(), [](const Ion* ion) { return ion->charge > 0; }));
}

PitzerParameter readRow(std::string_view line, std::size_t lineNumber) {
    const TableRow fields(line, lineNumber, tableName, fieldCount);
    const auto kind = std::find_if(kindNames.begin(), kindNames.end(),
                                   [&](const KindName& entry) { return entry.name == fields[0]; });
    if (kind == kindNames.end()) {
        fields.fail("'" + std::string(fields[0]) + "' is no kind of parameter");
    }
    PitzerParameter row{kind->kind, {}, {}, 0};
    const std::size_t ionCount = row.kind == PitzerKind::psi ? 3 : 2;
    for (std::size_t i = 1; i <= 3; ++i) {
        if (i > ionCount) {
            if (!fields[i].empty()) {
                fields.fail("a " + std::string(fields[0]) + " row names " +
                            std::to_string(ionCount) + " ions");
            }
            continue;
        }
        const auto& table = ionTable();
        const auto ion = std::find_if(table.begin(), table.end(),
                                      [&](const Ion& entry) { return entry.formula == fields[i]; });
        if (ion == table.end()) {
            fields.fail("'" + std::string(fields[i]) + "' is no ion of Kielland's table");
        }
        row.ions.push_back(&*ion);
    }
    const int cations = cationCount(row.ions);
    const bool pair = row.kind != PitzerKind::theta && row.kind != PitzerKind::psi;
    if ((pair && cations != 1) || (row.kind == PitzerKind::theta && cations == 1) ||
        (row.kind == PitzerKind::psi && (cations == 0 || cations == 3))) {
        fields.fail("the ions of a " + std::string(fields[0]) +
                    " row do not have the signs it needs");
    }
    for (std::size_t i = 0; i < 6; ++i) {
        row.a[i] = fields.number(fields[4 + i]);
    }
    const std::optional<double> phreeqcLine = readNumberTextIfAny(fields[10], '.');
    if (!phreeqcLine || !(*phreeqcLine >= 1)) {
        fields.fail("'" + std::string(fields[10]) + "' is no line number");
    }
    row.line = static_cast<std::size_t>(*phreeqcLine);
    return row;
}

// Ions in a fixed order, so that a pair or a triple is found however the file lists it.
std::vector<const Ion*> sortedIons(std::vector<const Ion*> ions) {
    std::sort(ions.begin(), ions.end());
    return ions;
}

using ParameterKey = std::pair<PitzerKind, std::vector<const Ion*>>;

// Every parameter of the table by the places of its ions in pitzerIons(), in both
// or all six orders: a look-up is one index, never a search.
class ParameterIndex {
public:
    ParameterIndex() : m_count(pitzerIons().size()) {
        m_pairs.assign(5 * m_count * m_count, nullptr);
        m_triples.assign(m_count * m_count * m_count, nullptr);
        for (const PitzerParameter& row : pitzerTable()) {
            std::array<std::size_t, 3> at{};
            for (std::size_t i = 0; i < row.ions.size(); ++i) {
                at[i] = placeOf(row.ions[i]);
            }
            if (row.kind == PitzerKind::psi) {
                std::sort(at.begin(), at.end());
                do {
                    m_triples[(at[0] * m_count + at[1]) * m_count + at[2]] = &row;
                } while (std::next_permutation(at.begin(), at.end()));
            } else {
                const std::size_t kind = static_cast<std::size_t>(row.kind);
                m_pairs[(kind * m_count + at[0]) * m_count + at[1]] = &row;
                m_pairs[(kind * m_count + at[1]) * m_count + at[0]] = &row;
            }
        }
    }

    // The place of an ion of pitzerIons().
    static std::size_t placeOf(const Ion* ion) {
        const auto& ions = pitzerIons();
        return static_cast<std::size_t>(std::find(ions.begin(), ions.end(), ion) - ions.begin());
    }

    const PitzerParameter* pair(PitzerKind kind, std::size_t a, std::size_t b) const {
        return m_pairs[(static_cast<std::size_t>(kind) * m_count + a) * m_count + b];
    }
    const PitzerParameter* triple(std::size_t a, std::size_t b, std::size_t c) const {
        return m_triples[(a * m_count + b) * m_count + c];
    }

private:
    std::size_t m_count;
    std::vector<const PitzerParameter*> m_pairs;
    std::vector<const PitzerParameter*> m_triples;
};

const ParameterIndex& parameterIndex() {
    static const ParameterIndex index;
    return index;
}

// ---- Water ------------------------------------------------------------------------------

const Extended pi = 3.141592653589793238462643383279502884_ext;
const Extended zeroCelsius = 273.15_ext;  // K
// The SI's defining constants (2019) and the vacuum permittivity of CODATA 2018.
const Extended avogadro = 6.02214076e23_ext;               // mol^-1
const Extended elementaryCharge = 1.602176634e-19_ext;     // C
const Extended boltzmann = 1.380649e-23_ext;               // J/K
const Extended vacuumPermittivity = 8.8541878128e-12_ext;  // F/m

// x^2 with one rounding less than a power function would promise.
Extended squared(Extended x) {
    return x * x;
}

// ---- The functions of the equations -----------------------------------------------------

// Pitzer's b, kg^1/2 mol^-1/2, for every pair.
const Extended pitzerB = 1.2_ext;
// alpha1 of 2:2 pairs.
const Extended alphaOfTwoTwoPairs = 1.4_ext;
// The molar mass of water, kg/mol.
const Extended waterMolarMass = 0.01801528_ext;

// Terms of a power series taken where it replaces a difference that cancels: each
// series below is summed to x^n/n! < 2^-64 of its first term for |x| <= 1.
constexpr int seriesTerms = 24;

// g(x) = 2 [1 - (1 + x) e^-x] / x^2 and g'(x) = -2 [1 - (1 + x + x^2/2) e^-x] / x^2,
// from their series where the difference cancels:
// g = 2 sum_{n>=2} (-1)^n (n-1) x^(n-2) / n!, g' = sum_{n>=3} (-1)^n (n-1)(n-2) x^(n-2) / n!.
struct GFunctions {
    Extended g;
    Extended derivative;
};

GFunctions gFunctions(Extended x) {
    if (x <= 1) {
        Extended g = 0;
        Extended derivative = 0;
        Extended term = Extended(1) / 2;  // (-1)^n x^(n-2) / n!, n = 2
        for (int n = 2; n < seriesTerms; ++n) {
            if (n > 2) {
                term = -term * x / n;
            }
            g = g + term * (n - 1);
            derivative = derivative + term * ((n - 1) * (n - 2));
        }
        return {g * 2, derivative};
    }
    const Extended e = exp(-x);
    const Extended x2 = squared(x);
    return {(1 - (x + 1) * e) * 2 / x2, -(1 - (x + 1 + x2 / 2) * e) * 2 / x2};
}

// ---- Parameters at a temperature ------------------------------------------------------

const Extended referenceKelvin = Extended(25) + zeroCelsius;

// The terms of the data's temperature formula, formed once per temperature.
struct TemperatureTerms {
    std::array<Extended, 6> terms;

    explicit TemperatureTerms(Extended kelvin)
        : terms{1,
                1 / kelvin - 1 / referenceKelvin,
                ln(kelvin / referenceKelvin),
                kelvin - referenceKelvin,
                squared(kelvin) - squared(referenceKelvin),
                1 / squared(kelvin) - 1 / squared(referenceKelvin)} {}

    Extended valueOf(const PitzerParameter* parameter) const {
        if (parameter == nullptr) {
            return 0;
        }
        Extended value = 0;
        for (std::size_t i = 0; i < terms.size(); ++i) {
            value = value + Extended(parameter->a[i]) * terms[i];
        }
        return value;
    }
};

// "Ca+2 with CO3-2".
std::string pairText(const Ion& a, const Ion& b) {
    return a.formula + " with " + b.formula;
}

// ---- The mixture ------------------------------------------------------------------------

struct Species {
    const Ion* ion;
    Extended m;
    Extended z;
};

// The parameters of one cation-anion pair at the temperature and ionic strength.
struct PairTerms {
    Extended b;       // B
    Extended bPrime;  // B'
    Extended bPhi;    // B^phi
    Extended c;       // C = C^phi / (2 sqrt|z_M z_X|)
};

// The mixing terms of two ions of the same sign.
struct MixingTerms {
    Extended phi;       // Phi = theta + E-theta
    Extended phiPrime;  // Phi' = E-theta'
    Extended phiPhi;    // Phi^phi = Phi + I Phi'
};

// exp(-alpha sqrt(I)) for each distinct alpha of the pairs: at most four.
class DecayTerms {
public:
    Extended of(Extended alpha, Extended root) {
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_alpha[i] == alpha) {
                return m_value[i];
            }
        }
        m_alpha[m_count] = alpha;
        return m_value[m_count++] = exp(-(alpha * root));
    }

private:
    std::array<Extended, 4> m_alpha{};
    std::array<Extended, 4> m_value{};
    std::size_t m_count = 0;
};

// g(x) and g'(x) where exp(-x) is known.
GFunctions gFunctions(Extended x, Extended expMinusX) {
    if (x <= 1) {
        return gFunctions(x);
    }
    const Extended x2 = squared(x);
    return {(1 - (x + 1) * expMinusX) * 2 / x2, -(1 - (x + 1 + x2 / 2) * expMinusX) * 2 / x2};
}

// One mixture: every parameter it needs looked up once into flat arrays indexed by
// the species' places, then the sums of the equations over those arrays.
class Mixture {
public:
    Mixture(const std::vector<PitzerIon>& ions, double celsius, UnsymmetricalMixing mixing,
            PitzerResult& result)
        : m_temperature(Extended(celsius) + zeroCelsius),
          m_result(result),
          m_mixing(mixing),
          m_celsius(celsius),
          m_n(ions.size()),
          m_inUse(pitzerTable().size(), false) {
        for (const PitzerIon& given : ions) {
            m_species.push_back({given.ion, Extended(given.molality), Extended(given.ion->charge)});
            m_place.push_back(ParameterIndex::placeOf(given.ion));
            m_cation.push_back(given.ion->charge > 0);
        }
        m_result.osmoticSlope = osmoticSlope(celsius);
        m_aPhi = m_result.osmoticSlope;
        for (const Species& s : m_species) {
            m_strength = m_strength + s.m * s.z * s.z;
            m_totalCharge = m_totalCharge + s.m * abs(s.z);
            m_totalMolality = m_totalMolality + s.m;
        }
        m_strength = m_strength / 2;
        m_root = sqrt(m_strength);
    }

    void solve() {
        noteParameters();
        if (m_strength == 0) {
            m_result.lnGamma.assign(m_n, Extended(0));
            m_result.osmoticCoefficient = 1;
            m_result.waterActivity = 1;
            return;
        }
        formPairs();
        formMixing();
        formTriples();
        const Extended f = fTerm();
        Extended cSum = 0;  // sum_c sum_a m_c m_a C_ca
        for (std::size_t i = 0; i < m_n; ++i) {
            for (std::size_t j = 0; j < m_n; ++j) {
                if (isPair(i, j)) {
                    cSum = cSum + m_species[i].m * m_species[j].m * pairAt(i, j).c;
                }
            }
        }
        m_result.lnGamma.reserve(m_n);
        for (std::size_t i = 0; i < m_n; ++i) {
            m_result.lnGamma.push_back(lnGamma(i, f, cSum));
        }
        m_result.osmoticCoefficient = osmoticCoefficient();
        m_result.waterActivity =
            exp(-m_result.osmoticCoefficient * waterMolarMass * m_totalMolality);
    }

    // Away from 25 degrees, the parameters in use that the data gives at 25 degrees
    // only, in the order of the file: "B0 H+ SO4-2".
    void noteTemperatureTerms() {
        if (m_celsius == 25) {
            return;
        }
        std::string named;
        const auto& table = pitzerTable();
        for (std::size_t row = 0; row < table.size(); ++row) {
            if (!m_inUse[row] || table[row].hasTemperatureTerms()) {
                continue;
            }
            named += (named.empty() ? "" : ", ") + std::string(kindName(table[row].kind));
            for (const Ion* ion : table[row].ions) {
                named += " " + ion->formula;
            }
        }
        if (named.empty()) {
            return;
        }
        m_result.notes.push_back(
            "some of the Pitzer parameters in use have no temperature terms and are taken at "
            "their 25 degree values: " +
            named);
    }

private:
    bool isCation(std::size_t i) const { return m_cation[i]; }
    // i a cation and j an anion.
    bool isPair(std::size_t i, std::size_t j) const { return isCation(i) && !isCation(j); }
    bool sameSign(std::size_t i, std::size_t j) const { return isCation(i) == isCation(j); }

    const PairTerms& pairAt(std::size_t i, std::size_t j) const { return m_pairs[i * m_n + j]; }
    const MixingTerms& mixingAt(std::size_t i, std::size_t j) const {
        return m_mixingTerms[i * m_n + j];
    }
    const Extended& psi(std::size_t i, std::size_t j, std::size_t k) const {
        return m_psi[(i * m_n + j) * m_n + k];
    }

    Extended valueOf(const PitzerParameter* parameter) {
        if (parameter != nullptr) {
            m_inUse[static_cast<std::size_t>(parameter - pitzerTable().data())] = true;
        }
        return m_temperature.valueOf(parameter);
    }

    Extended pairParameter(PitzerKind kind, std::size_t i, std::size_t j) {
        return valueOf(parameterIndex().pair(kind, m_place[i], m_place[j]));
    }

    // A pair present with no binary parameter at all is named; theta and psi the
    // data does not list are zero without a note, as the parameter set defines.
    void noteParameters() {
        const ParameterIndex& index = parameterIndex();
        for (std::size_t i = 0; i < m_n; ++i) {
            for (std::size_t j = 0; j < m_n; ++j) {
                if (!isPair(i, j)) {
                    continue;
                }
                const bool any = std::any_of(
                    kindNames.begin(), kindNames.begin() + 4, [&](const KindName& kind) {
                        return index.pair(kind.kind, m_place[i], m_place[j]) != nullptr;
                    });
                if (!any) {
                    m_result.notes.push_back("no Pitzer parameters for " +
                                             pairText(*m_species[i].ion, *m_species[j].ion) +
                                             ": taken as 0");
                }
            }
        }
    }

    void formPairs() {
        m_pairs.assign(m_n * m_n, PairTerms{});
        DecayTerms decay;
        for (std::size_t i = 0; i < m_n; ++i) {
            for (std::size_t j = 0; j < m_n; ++j) {
                if (!isPair(i, j)) {
                    continue;
                }
                const Extended beta0 = pairParameter(PitzerKind::beta0, i, j);
                const Extended beta1 = pairParameter(PitzerKind::beta1, i, j);
                const Extended beta2 = pairParameter(PitzerKind::beta2, i, j);
                const Extended cPhi = pairParameter(PitzerKind::cPhi, i, j);
                const int zc = m_species[i].ion->charge;
                const int za = -m_species[j].ion->charge;
                // alpha1 and alpha2 by the charges, as the parameters were fitted.
                Extended alpha1 = 2;
                Extended alpha2 = 12;
                if (zc >= 2 && za >= 2) {
                    alpha1 = zc == 2 && za == 2 ? alphaOfTwoTwoPairs : Extended(2);
                    alpha2 = zc == 2 && za == 2 ? Extended(12) : Extended(50);
                }
                const Extended x1 = alpha1 * m_root;
                const Extended x2 = alpha2 * m_root;
                const Extended e1 = decay.of(alpha1, m_root);
                const Extended e2 = decay.of(alpha2, m_root);
                const GFunctions g1 = gFunctions(x1, e1);
                const GFunctions g2 = gFunctions(x2, e2);
                PairTerms terms;
                terms.b = beta0 + beta1 * g1.g + beta2 * g2.g;
                terms.bPrime = (beta1 * g1.derivative + beta2 * g2.derivative) / m_strength;
                terms.bPhi = beta0 + beta1 * e1 + beta2 * e2;
                terms.c = cPhi / (sqrt(Extended(zc * za)) * 2);
                m_pairs[i * m_n + j] = terms;
                m_pairs[j * m_n + i] = terms;
            }
        }
    }

    Extended xOf(int chargeProduct) const { return Extended(6 * chargeProduct) * m_aPhi * m_root; }

    ElectrostaticJ jAt(int chargeProduct) {
        for (const auto& [product, j] : m_j) {
            if (product == chargeProduct) {
                return j;
            }
        }
        const ElectrostaticJ j = electrostaticJ(xOf(chargeProduct));
        m_j.emplace_back(chargeProduct, j);
        return j;
    }

    void formMixing() {
        m_mixingTerms.assign(m_n * m_n, MixingTerms{});
        for (std::size_t i = 0; i < m_n; ++i) {
            for (std::size_t j = i + 1; j < m_n; ++j) {
                if (!sameSign(i, j)) {
                    continue;
                }
                const Extended theta = pairParameter(PitzerKind::theta, i, j);
                MixingTerms terms{theta, 0, theta};
                const int zi = std::abs(m_species[i].ion->charge);
                const int zj = std::abs(m_species[j].ion->charge);
                if (zi != zj && m_mixing == UnsymmetricalMixing::withHigherOrderTerms) {
                    // E-theta = zi zj / (4I) [J(xij) - J(xii)/2 - J(xjj)/2] and
                    // E-theta' = -E-theta/I + zi zj / (8 I^2) [xij J'(xij) - ...],
                    // xij = 6 zi zj A^phi sqrt(I) (Pitzer 1991, ch. 3, eqs. B-8, B-9).
                    const ElectrostaticJ jij = jAt(zi * zj);
                    const ElectrostaticJ jii = jAt(zi * zi);
                    const ElectrostaticJ jjj = jAt(zj * zj);
                    const Extended product = zi * zj;
                    const Extended eTheta =
                        product / (m_strength * 4) * (jij.j - jii.j / 2 - jjj.j / 2);
                    const Extended eThetaPrime =
                        -eTheta / m_strength +
                        product / (squared(m_strength) * 8) *
                            (xOf(zi * zj) * jij.derivative - xOf(zi * zi) * jii.derivative / 2 -
                             xOf(zj * zj) * jjj.derivative / 2);
                    terms.phi = theta + eTheta;
                    terms.phiPrime = eThetaPrime;
                    terms.phiPhi = terms.phi + m_strength * eThetaPrime;
                }
                m_mixingTerms[i * m_n + j] = terms;
                m_mixingTerms[j * m_n + i] = terms;
            }
        }
    }

    // psi of every two distinct ions of one sign with one of the other, in all orders.
    void formTriples() {
        m_psi.assign(m_n * m_n * m_n, Extended(0));
        const ParameterIndex& index = parameterIndex();
        for (std::size_t i = 0; i < m_n; ++i) {
            for (std::size_t j = i + 1; j < m_n; ++j) {
                if (!sameSign(i, j)) {
                    continue;
                }
                for (std::size_t k = 0; k < m_n; ++k) {
                    if (sameSign(i, k)) {
                        continue;
                    }
                    const Extended value =
                        valueOf(index.triple(m_place[i], m_place[j], m_place[k]));
                    for (const auto& [a, b, c] :
                         {std::array{i, j, k}, std::array{i, k, j}, std::array{j, i, k},
                          std::array{j, k, i}, std::array{k, i, j}, std::array{k, j, i}}) {
                        m_psi[(a * m_n + b) * m_n + c] = value;
                    }
                }
            }
        }
    }

    // F = -A^phi [sqrt(I)/(1 + b sqrt(I)) + (2/b) ln(1 + b sqrt(I))]
    //     + sum_c sum_a m_c m_a B'_ca + sum_c<c' m_c m_c' Phi'_cc' + sum_a<a' m_a m_a' Phi'_aa'.
    Extended fTerm() const {
        const Extended denominator = pitzerB * m_root + 1;
        Extended f = -m_aPhi * (m_root / denominator + 2 / pitzerB * ln(denominator));
        for (std::size_t i = 0; i < m_n; ++i) {
            for (std::size_t j = 0; j < m_n; ++j) {
                const Extended mm = m_species[i].m * m_species[j].m;
                if (isPair(i, j)) {
                    f = f + mm * pairAt(i, j).bPrime;
                } else if (j > i && sameSign(i, j)) {
                    f = f + mm * mixingAt(i, j).phiPrime;
                }
            }
        }
        return f;
    }

    // ln gamma_M = z_M^2 F + sum_a m_a (2 B_Ma + Z C_Ma) + sum_c m_c (2 Phi_Mc +
    // sum_a m_a psi_Mca) + sum_a<a' m_a m_a' psi_Maa' + |z_M| sum_c sum_a m_c m_a C_ca,
    // and the same for an anion with the roles of the signs exchanged.
    Extended lnGamma(std::size_t n, Extended f, Extended cSum) const {
        const Species& s = m_species[n];
        Extended value = s.z * s.z * f + abs(s.z) * cSum;
        for (std::size_t i = 0; i < m_n; ++i) {
            const Extended mi = m_species[i].m;
            if (!sameSign(n, i)) {
                const PairTerms& pair = pairAt(n, i);
                value = value + mi * (pair.b * 2 + m_totalCharge * pair.c);
            } else if (i != n) {
                Extended inner = mixingAt(n, i).phi * 2;
                for (std::size_t k = 0; k < m_n; ++k) {
                    if (!sameSign(n, k)) {
                        inner = inner + m_species[k].m * psi(n, i, k);
                    }
                }
                value = value + mi * inner;
            }
        }
        for (std::size_t i = 0; i < m_n; ++i) {
            for (std::size_t j = i + 1; j < m_n; ++j) {
                if (!sameSign(n, i) && !sameSign(n, j)) {
                    value = value + m_species[i].m * m_species[j].m * psi(n, i, j);
                }
            }
        }
        return value;
    }

    // phi - 1 = (2 / sum m) [-A^phi I^(3/2) / (1 + b sqrt(I)) + sum_c sum_a m_c m_a
    // (B^phi_ca + Z C_ca) + sum_c<c' m_c m_c' (Phi^phi_cc' + sum_a m_a psi_cc'a)
    // + sum_a<a' m_a m_a' (Phi^phi_aa' + sum_c m_c psi_aa'c)].
    Extended osmoticCoefficient() const {
        Extended sum = -m_aPhi * m_strength * m_root / (pitzerB * m_root + 1);
        for (std::size_t i = 0; i < m_n; ++i) {
            for (std::size_t j = 0; j < m_n; ++j) {
                const Extended mm = m_species[i].m * m_species[j].m;
                if (isPair(i, j)) {
                    const PairTerms& pair = pairAt(i, j);
                    sum = sum + mm * (pair.bPhi + m_totalCharge * pair.c);
                } else if (j > i && sameSign(i, j)) {
                    Extended inner = mixingAt(i, j).phiPhi;
                    for (std::size_t k = 0; k < m_n; ++k) {
                        if (!sameSign(i, k)) {
                            inner = inner + m_species[k].m * psi(i, j, k);
                        }
                    }
                    sum = sum + mm * inner;
                }
            }
        }
        return sum * 2 / m_totalMolality + 1;
    }

    TemperatureTerms m_temperature;
    PitzerResult& m_result;
    UnsymmetricalMixing m_mixing;
    double m_celsius;
    std::size_t m_n;
    std::vector<Species> m_species;
    std::vector<std::size_t> m_place;  // in pitzerIons()
    std::vector<bool> m_cation;
    Extended m_aPhi = 0;
    Extended m_strength = 0;
    Extended m_root = 0;
    Extended m_totalCharge = 0;              // Z = sum m |z|
    Extended m_totalMolality = 0;            // sum m
    std::vector<PairTerms> m_pairs;          // n x n
    std::vector<MixingTerms> m_mixingTerms;  // n x n
    std::vector<Extended> m_psi;             // n x n x n
    std::vector<std::pair<int, ElectrostaticJ>> m_j;
    // The rows of the table looked up, for the note on temperature terms.
    std::vector<bool> m_inUse;
};

// Species the parameter set was fitted alongside that these equations do not form.
void noteSpeciation(const std::vector<PitzerIon>& ions, std::vector<std::string>& notes) {
    const auto has = [&](std::string_view formula) {
        return std::any_of(ions.begin(), ions.end(),
                           [&](const PitzerIon& ion) { return ion.ion->formula == formula; });
    };
    const auto note = [&](const std::string& pair, std::string_view species) {
        notes.push_back(pair + " forms " + std::string(species) +
                        " in water, which these equations do not form: no speciation");
    };
    if (has("H+") && has("SO4-2")) {
        note("H+ with SO4-2", "HSO4-");
    }
    if (has("H+") && has("CO3-2")) {
        note("H+ with CO3-2", "HCO3- and CO2(aq)");
    } else if (has("H+") && has("HCO3-")) {
        note("H+ with HCO3-", "CO2(aq)");
    }
    if (has("OH-") && has("Mg+2")) {
        note("OH- with Mg+2", "MgOH+");
    }
}

void checkIons(const std::vector<PitzerIon>& ions) {
    const auto& known = pitzerIons();
    for (const PitzerIon& given : ions) {
        if (std::find(known.begin(), known.end(), given.ion) == known.end()) {
            std::string list;
            for (const Ion* ion : known) {
                list += (list.empty() ? "" : ", ") + ion->formula;
            }
            throw CompositionError("the Pitzer equations: the parameter set has no data for " +
                                   given.ion->formula + " (" + given.ion->name + "); they know " +
                                   list);
        }
    }
}

}  // namespace

std::string_view pitzerNotice() {
    return data::pitzerNoticeText;
}

bool PitzerParameter::hasTemperatureTerms() const {
    return std::any_of(a + 1, a + 6, [](double term) { return term != 0; });
}

std::vector<PitzerParameter> parsePitzerTable(std::string_view text) {
    std::vector<PitzerParameter> table;
    std::set<ParameterKey> seen;
    const std::size_t lines = forEachTableRow(
        text, tableHeader, tableName, [&](std::string_view line, std::size_t lineNumber) {
            PitzerParameter row = readRow(line, lineNumber);
            if (!seen.insert({row.kind, sortedIons(row.ions)}).second) {
                throw IonTableError(lineNumber, tableName + "a parameter comes twice");
            }
            table.push_back(std::move(row));
        });
    if (table.empty()) {
        throw IonTableError(lines, tableName + "the table holds no parameter");
    }
    return table;
}

const std::vector<PitzerParameter>& pitzerTable() {
    static const std::vector<PitzerParameter> table = parsePitzerTable(data::pitzerTableText);
    return table;
}

const std::vector<const Ion*>& pitzerIons() {
    static const std::vector<const Ion*> ions = [] {
        std::vector<const Ion*> named;
        for (const Ion& ion : ionTable()) {
            const bool inData = std::any_of(
                pitzerTable().begin(), pitzerTable().end(), [&](const PitzerParameter& row) {
                    return std::find(row.ions.begin(), row.ions.end(), &ion) != row.ions.end();
                });
            if (inData) {
                named.push_back(&ion);
            }
        }
        return named;
    }();
    return ions;
}

// A^phi = (1/3) (2 pi N_A rho_w)^(1/2) (e^2 / (4 pi eps0 D k T))^(3/2) (Pitzer 1991,
// ch. 3, eq. 3), rho_w by Kell (1975) and D by Bradley and Pitzer (1979) at one
// atmosphere and T = t + 273.15 K: 0.39145 kg^1/2 mol^-1/2 at 25 degrees.
Extended osmoticSlope(double celsius) {
    const Extended kelvin = Extended(celsius) + zeroCelsius;
    const Extended density = waterDensity(Extended(celsius));
    const Extended length =
        squared(elementaryCharge) /
        (pi * 4 * vacuumPermittivity * waterDielectricConstant(kelvin) * boltzmann * kelvin);
    return sqrt(pi * 2 * avogadro * density) * (length * sqrt(length)) / 3;
}

PitzerResult pitzerSolution(const std::vector<PitzerIon>& ions, double celsius,
                            UnsymmetricalMixing mixing) {
    checkIons(ions);
    PitzerResult result;
    Mixture mixture(ions, celsius, mixing, result);
    mixture.solve();
    noteSpeciation(ions, result.notes);
    mixture.noteTemperatureTerms();
    return result;
}

}  // namespace ionetta

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The reference values of tests/calc/pitzer_test.cpp, computed apart from the
# program, in Python's double arithmetic with the standard library alone:
#  - J(x) by Gauss-Legendre integration of its definition (Pitzer 1991, ch. 3,
#    eq. B-13) in y, and J'(x) by a Richardson-extrapolated central difference of it;
#  - single salts by the textbook single-electrolyte forms of gamma+- and phi
#    (Pitzer 1991, ch. 3, eqs. 61-63), not the mixture sums the program uses;
#  - mixtures by the Harvie-Moller-Weare sums written out afresh, with and without
#    the higher-order electrostatic terms;
#  - A^phi from Kell's density and Bradley and Pitzer's dielectric constant, and every
#    parameter at the temperature by the data file's formula, read from data/pitzer.tsv.
# Writes tests/calc/pitzer-cases.tsv to standard output; a row with a value whose
# fifth decimal lies near a tie is marked.
import math

from datatable_reference import read_table

CHARGE = {"H+": 1, "Li+": 1, "Na+": 1, "K+": 1, "Mg+2": 2, "Ca+2": 2, "Sr+2": 2, "Ba+2": 2,
          "Mn+2": 2, "Fe+2": 2, "Cl-": -1, "Br-": -1, "OH-": -1, "HCO3-": -1, "CO3-2": -2,
          "SO4-2": -2}
TR = 298.15


def read_parameters():
    table = {}
    for fields in read_table("pitzer.tsv")[1]:
        kind, ions = fields[0], frozenset(f for f in fields[1:4] if f)
        table[(kind, ions)] = [float(f) for f in fields[4:10]]
    return table


PARAMETERS = read_parameters()


def at(kind, ions, t):
    a = PARAMETERS.get((kind, frozenset(ions)))
    if a is None:
        return 0.0
    T = t + 273.15
    return (a[0] + a[1] * (1 / T - 1 / TR) + a[2] * math.log(T / TR) + a[3] * (T - TR)
            + a[4] * (T * T - TR * TR) + a[5] * (1 / (T * T) - 1 / (TR * TR)))


def a_phi(t):
    T = t + 273.15
    d1000 = 342.79 * math.exp(-5.0866e-3 * T + 9.4690e-7 * T * T)
    c = -2.0525 + 3115.9 / (T - 182.89)
    b = -8032.5 + 4.2142e6 / T + 2.1417 * T
    eps = d1000 + c * math.log((b + 1.01325) / (b + 1000))
    rho = (999.83952 + 16.945176 * t - 7.9870401e-3 * t**2 - 46.170461e-6 * t**3
           + 105.56302e-9 * t**4 - 280.54253e-12 * t**5) / (1 + 16.879850e-3 * t)
    e, na, k, eps0 = 1.602176634e-19, 6.02214076e23, 1.380649e-23, 8.8541878128e-12
    return math.sqrt(2 * math.pi * na * rho) * (e * e / (4 * math.pi * eps0 * eps * k * T))**1.5 / 3


# ---- J by integration of its definition -----------------------------------------------

def j_integrand(x, y):
    if y == 0:
        return x * x / 2  # the limit of (q^2 / 2) y^2
    q = -(x / y) * math.exp(-y)
    if abs(q) < 1e-2:
        h = -sum(q**n / math.factorial(n) for n in range(3, 9))
    else:
        h = 1 + q + q * q / 2 - math.exp(q)
    return h * y * y


def legendre_rule(n):
    """Gauss-Legendre nodes and weights on [-1, 1], by Newton's method on P_n."""
    nodes = []
    for k in range(1, n + 1):
        x = math.cos(math.pi * (k - 0.25) / (n + 0.5))
        for _ in range(100):
            p0, p1 = 1.0, x
            for m in range(2, n + 1):
                p0, p1 = p1, ((2 * m - 1) * x * p1 - (m - 1) * p0) / m
            dp = n * (x * p1 - p0) / (x * x - 1)
            dx = p1 / dp
            x -= dx
            if abs(dx) < 1e-16:
                break
        nodes.append((x, 2 / ((1 - x * x) * dp * dp)))
    return nodes


RULE = legendre_rule(30)


def j_of(x):
    """(1/x) integral_0^60 of the integrand, on panels that double in width from
    y = x 2^-30 up, each by 30-point Gauss-Legendre: beyond y = 60 it is nil."""
    f = lambda y: j_integrand(x, y)
    edges = [0.0]
    y = x * 2.0**-30
    while y < 60:
        edges.append(y)
        y *= 2
    edges.append(60.0)
    total = 0.0
    for a, b in zip(edges, edges[1:]):
        half, mid = (b - a) / 2, (a + b) / 2
        total += half * sum(w * f(mid + half * u) for u, w in RULE)
    return total / x


def j_prime_of(x):
    d = x * 1e-2
    first = (j_of(x + d) - j_of(x - d)) / (2 * d)
    second = (j_of(x + d / 2) - j_of(x - d / 2)) / d
    return (4 * second - first) / 3


# ---- Single salts: the textbook forms ----------------------------------------------------

B = 1.2


def alphas(zc, za):
    if zc == 1 or za == 1:
        return 2.0, 12.0
    if zc == 2 and za == 2:
        return 1.4, 12.0
    return 2.0, 50.0


def single_salt(cation, nc, anion, na, m, t):
    zc, za = CHARGE[cation], -CHARGE[anion]
    A = a_phi(t)
    b0, b1, b2, cphi = (at(k, {cation, anion}, t) for k in ("B0", "B1", "B2", "C0"))
    a1, a2 = alphas(zc, za)
    I = m * (nc * zc * zc + na * za * za) / 2
    s = math.sqrt(I)
    nu = nc + na
    f = -A * (s / (1 + B * s) + 2 / B * math.log(1 + B * s))
    bg = 2 * b0
    for beta, alpha in ((b1, a1), (b2, a2)):
        x = alpha * s
        bg += 2 * beta / (x * x) * (1 - (1 + x - x * x / 2) * math.exp(-x))
    ln_mean = (zc * za * f + m * (2 * nc * na / nu) * bg
               + m * m * (2 * (nc * na)**1.5 / nu) * 1.5 * cphi)
    bphi = b0 + b1 * math.exp(-a1 * s) + b2 * math.exp(-a2 * s)
    phi = (1 - zc * za * A * s / (1 + B * s) + m * (2 * nc * na / nu) * bphi
           + m * m * (2 * (nc * na)**1.5 / nu) * cphi)
    aw = math.exp(-phi * 0.01801528 * m * nu)
    return math.exp(ln_mean), phi, aw


# ---- Mixtures: the sums written out -------------------------------------------------------

def e_theta(zi, zj, I, A):
    if zi == zj:
        return 0.0, 0.0
    x = lambda a, b: 6 * a * b * A * math.sqrt(I)
    xij, xii, xjj = x(zi, zj), x(zi, zi), x(zj, zj)
    J = {v: (j_of(v), j_prime_of(v)) for v in (xij, xii, xjj)}
    et = zi * zj / (4 * I) * (J[xij][0] - J[xii][0] / 2 - J[xjj][0] / 2)
    etp = (-et / I + zi * zj / (8 * I * I)
           * (xij * J[xij][1] - xii * J[xii][1] / 2 - xjj * J[xjj][1] / 2))
    return et, etp


def mixture(molal, t, higher_order=True):
    A = a_phi(t)
    ions = list(molal)
    z = {i: CHARGE[i] for i in ions}
    cat = [i for i in ions if z[i] > 0]
    an = [i for i in ions if z[i] < 0]
    I = sum(molal[i] * z[i]**2 for i in ions) / 2
    Z = sum(molal[i] * abs(z[i]) for i in ions)
    s = math.sqrt(I)
    pair = {}
    for c in cat:
        for a in an:
            b0, b1, b2, cphi = (at(k, {c, a}, t) for k in ("B0", "B1", "B2", "C0"))
            a1, a2 = alphas(z[c], -z[a])
            g = lambda x: 2 * (1 - (1 + x) * math.exp(-x)) / (x * x)
            gp = lambda x: -2 * (1 - (1 + x + x * x / 2) * math.exp(-x)) / (x * x)
            pair[c, a] = dict(B=b0 + b1 * g(a1 * s) + b2 * g(a2 * s),
                              Bp=(b1 * gp(a1 * s) + b2 * gp(a2 * s)) / I,
                              Bphi=b0 + b1 * math.exp(-a1 * s) + b2 * math.exp(-a2 * s),
                              C=cphi / (2 * math.sqrt(z[c] * -z[a])))
            pair[a, c] = pair[c, a]
    mix = {}
    for group in (cat, an):
        for i in group:
            for j in group:
                if i == j:
                    continue
                th = at("THETA", {i, j}, t)
                et, etp = e_theta(abs(z[i]), abs(z[j]), I, A) if higher_order else (0.0, 0.0)
                mix[i, j] = dict(Phi=th + et, Phip=etp, Phiphi=th + et + I * etp)
    psi = lambda i, j, k: at("PSI", {i, j, k}, t)
    F = -A * (s / (1 + B * s) + 2 / B * math.log(1 + B * s))
    F += sum(molal[c] * molal[a] * pair[c, a]["Bp"] for c in cat for a in an)
    for group in (cat, an):
        F += sum(molal[i] * molal[j] * mix[i, j]["Phip"]
                 for n, i in enumerate(group) for j in group[n + 1:])
    csum = sum(molal[c] * molal[a] * pair[c, a]["C"] for c in cat for a in an)
    ln = {}
    for M in ions:
        own, other = (cat, an) if z[M] > 0 else (an, cat)
        v = z[M]**2 * F + abs(z[M]) * csum
        v += sum(molal[X] * (2 * pair[M, X]["B"] + Z * pair[M, X]["C"]) for X in other)
        v += sum(molal[N] * (2 * mix[M, N]["Phi"] + sum(molal[X] * psi(M, N, X) for X in other))
                 for N in own if N != M)
        v += sum(molal[X] * molal[Y] * psi(M, X, Y)
                 for n, X in enumerate(other) for Y in other[n + 1:])
        ln[M] = v
    total = sum(molal.values())
    osm = -A * I * s / (1 + B * s)
    osm += sum(molal[c] * molal[a] * (pair[c, a]["Bphi"] + Z * pair[c, a]["C"])
               for c in cat for a in an)
    for own, other in ((cat, an), (an, cat)):
        osm += sum(molal[i] * molal[j] * (mix[i, j]["Phiphi"]
                                          + sum(molal[X] * psi(i, j, X) for X in other))
                   for n, i in enumerate(own) for j in own[n + 1:])
    phi = 1 + 2 * osm / total
    return {i: math.exp(ln[i]) for i in ions}, phi, math.exp(-phi * 0.01801528 * total)


def four_decimals(x):
    scaled = x * 10000
    near_tie = abs(scaled - math.floor(scaled) - 0.5) < 1e-6
    return f"{round(scaled) / 10000:.4f}", near_tie


def shortest(fixed):
    """A rounded value as the program writes a number: no trailing zeros."""
    return fixed.rstrip("0").rstrip(".") if "." in fixed else fixed


def row(*cells, ties=()):
    if any(ties):
        print("# the next row lies near a tie in its fifth decimal")
    print("\t".join(cells))


if __name__ == "__main__":
    print("# SPDX-License-Identifier: GPL-3.0-or-later")
    print("# The expected values of tests/calc/pitzer_test.cpp, computed apart from the program")
    print("# by tests/calc/pitzer_reference.py, which writes this file:")
    print("#   python3 tests/calc/pitzer_reference.py > tests/calc/pitzer-cases.tsv")
    print("# Rows by their first field, tab-separated:")
    print("#   aphi     degrees Celsius, A-phi")
    print("#   j        x, J(x), J'(x)")
    print("#   salt     composition, degrees Celsius, mean gamma, phi, a_w")
    print("#   mixture  composition, degrees Celsius, with or without the higher-order")
    print("#            electrostatic terms, gamma of each ion in order, phi, a_w")
    for t in (0, 25, 60, 100):
        row("aphi", str(t), f"{a_phi(t):.6f}")
    for x in ("1e-6", "1e-3", "0.05", "0.5", "1", "2", "5", "20", "80"):
        row("j", x, f"{j_of(float(x)):.15e}", f"{j_prime_of(float(x)):.15e}")
    for salt, cation, nc, anion, na, m, t in (
            ("NaCl", "Na+", 1, "Cl-", 1, "0.1", 25), ("NaCl", "Na+", 1, "Cl-", 1, "1", 25),
            ("NaCl", "Na+", 1, "Cl-", 1, "6", 25), ("NaCl", "Na+", 1, "Cl-", 1, "1", 0),
            ("NaCl", "Na+", 1, "Cl-", 1, "1", 60), ("NaCl", "Na+", 1, "Cl-", 1, "1", 100),
            ("KCl", "K+", 1, "Cl-", 1, "2", 25), ("CaCl2", "Ca+2", 1, "Cl-", 2, "1", 25),
            ("CaCl2", "Ca+2", 1, "Cl-", 2, "0.5", 60), ("Na2SO4", "Na+", 2, "SO4-2", 1, "1", 25),
            ("Na2SO4", "Na+", 2, "SO4-2", 1, "0.5", 100),
            ("MgSO4", "Mg+2", 1, "SO4-2", 1, "0.5", 25), ("MgSO4", "Mg+2", 1, "SO4-2", 1, "1", 0)):
        g, phi, aw = single_salt(cation, nc, anion, na, float(m), t)
        (gt, t1), (pt, t2), (at_, t3) = four_decimals(g), four_decimals(phi), four_decimals(aw)
        # The mean gamma as the window writes it; phi and a_w in fixed notation.
        row("salt", f"{m} {salt}", str(t), shortest(gt), pt, at_, ties=(t1, t2, t3))
    for text, molal, t in (
            ("3 NaCl 1 CaCl2", {"Na+": 3.0, "Cl-": 5.0, "Ca+2": 1.0}, 25),
            ("0.5 Na2SO4 0.5 NaCl", {"Na+": 1.5, "SO4-2": 0.5, "Cl-": 0.5}, 60),
            ("0.5 MgCl2 0.2 KCl 0.1 Na2SO4",
             {"Mg+2": 0.5, "Cl-": 1.2, "K+": 0.2, "Na+": 0.2, "SO4-2": 0.1}, 0)):
        for higher in (True, False):
            gammas, phi, aw = mixture(molal, t, higher)
            texts = [four_decimals(g) for g in gammas.values()] + [four_decimals(phi),
                                                                   four_decimals(aw)]
            row("mixture", text, str(t), "with" if higher else "without",
                *[v for v, _ in texts], ties=[n for _, n in texts])

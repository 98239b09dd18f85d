#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the coefficients of calc/chem/electrostaticj.cpp: J(x) and J'(x) of the
higher-order electrostatic terms of Pitzer's equations, fitted in decimal arithmetic
far beyond the extended precision they are evaluated in.

J(x) = (1/x) integral_0^inf [1 + q + q^2/2 - e^q] y^2 dy,  q = -(x/y) e^-y,
J'(x) = (1/x^2) integral_0^inf [q^2/2 - 1 + (1 - q) e^q] y^2 dy.

For 0 < x <= 1 both come from the convergent series that the Mellin transform of
x J(x), -Gamma(s) Gamma(3 + s) (-s)^(-3-s), gives by its double poles at s = -n:
  J(x) = sum_{n>=3} c_n x^(n-1) (d_n - ln x),
  c_n = n^(n-3) / (n! (n-3)!),  d_n = psi(n+1) + psi(n-2) - ln n - (n-3)/n.
Beyond x = 1, E(w) = 4 J(x) / x and E'(w) = 4 J'(x), both tending to 1, are fitted
as Chebyshev series in w = x^(-1/10) on [1/2, 1] and [1/64, 1/2], from the integrals
taken by the trapezoidal rule at two steps that must agree. Beyond x = 2^60,
J = x/4 - 1 and J' = 1/4 within 1e-13 relative.

Run: python3 calc/chem/electrostaticj_fit.py > coefficients.txt (about a minute);
with --check it prints J and J' at the test's points instead."""

import sys
from decimal import Decimal as D, getcontext

getcontext().prec = 50

EULER = D("0.57721566490153286060651209008240243104215933593992")
PI = D("3.14159265358979323846264338327950288419716939937510")
SERIES_TERMS = 34          # n = 3 .. 36: the last term is below 1e-24 of J at x = 1
CHEBYSHEV_NODES = 48
CHEBYSHEV_TERMS = {"near": 30, "far": 24}
RANGES = {"near": (D("0.5"), D(1)), "far": (D(1) / 64, D("0.5"))}


def factorial(n):
    f = 1
    for k in range(2, n + 1):
        f *= k
    return f


def digamma(n):
    return -EULER + sum(D(1) / k for k in range(1, n))


def series_coefficients():
    c, cd, c1, c1d = [], [], [], []
    for n in range(3, 3 + SERIES_TERMS):
        cn = D(n) ** (n - 3) / (factorial(n) * factorial(n - 3))
        dn = digamma(n + 1) + digamma(n - 2) - D(n).ln() - D(n - 3) / n
        c.append(cn)
        cd.append(cn * dn)
        c1.append(cn * (n - 1))
        c1d.append(cn * ((n - 1) * dn - 1))
    return c, cd, c1, c1d


def series(x):
    c, cd, c1, c1d = series_coefficients()
    lnx = x.ln()
    j = sum((cd[k] - lnx * c[k]) * x ** (k + 2) for k in range(len(c)))
    jp = sum((c1d[k] - lnx * c1[k]) * x ** (k + 1) for k in range(len(c)))
    return j, jp


def integrand_terms(q):
    if abs(q) < D("0.25"):
        term = q * q / 2
        h = k = D(0)
        for n in range(3, 60):
            term = term * q / n
            h -= term
            k -= term * (n - 1)
        return h, k
    e = q.exp()
    return 1 + q + q * q / 2 - e, q * q / 2 - 1 + (1 - q) * e


def integrals(x, step):
    lnx = x.ln()
    low = min(lnx, D(0)) - 64
    high = (max(lnx, D(0)) + 45).ln()
    nodes = int((high - low) / step) + 1
    sum_j = sum_k = D(0)
    for i in range(nodes + 1):
        y = (low + i * step).exp()
        q = -(x / y) * (-y).exp()
        h, k = integrand_terms(q)
        cube = y * y * y
        sum_j += h * cube
        sum_k += k * cube
    return sum_j * step / x, sum_k * step / (x * x)


def far_integrals(x, refinement):
    # Below y0, where q <= -140, e^q is below 1e-60 and the integrals of 1 + q + q^2/2
    # and q^2/2 - 1 are taken in closed form; above it the trapezoidal rule runs in t
    # with y = y0 + e^t, at a step fine enough for the rise near y = ln x.
    lnx = x.ln()
    y0 = max(D("0.1"), (x / 140).ln() - max(D(1), (x / 140).ln()).ln() - 1)
    q0 = -(x / y0) * (-y0).exp()
    assert q0 <= -140, (x, y0, q0)
    e1 = (-y0).exp()
    e2 = (-2 * y0).exp()
    low_j = y0 ** 3 / 3 - x * (1 - e1 * (1 + y0)) + x * x / 4 * (1 - e2)
    low_k = x * x / 4 * (1 - e2) - y0 ** 3 / 3
    at_y0 = (q0 * q0 / 2) * y0 * y0
    low = (D("1e-30") * x * x / at_y0).ln()
    high = (lnx + 45).ln()
    step = D("0.1") / max(D(1), lnx) / refinement
    nodes = int((high - low) / step) + 1
    sum_j = sum_k = D(0)
    for i in range(nodes + 1):
        e = (low + i * step).exp()
        y = y0 + e
        q = -(x / y) * (-y).exp()
        h, k = integrand_terms(q)
        weight = y * y * e
        sum_j += h * weight
        sum_k += k * weight
    return (low_j + sum_j * step) / x, (low_k + sum_k * step) / (x * x)


def exact(x):
    if x <= 1:
        return series(x)
    if x >= 1024:
        a = far_integrals(x, 1)
        b = far_integrals(x, 2)
    else:
        a = integrals(x, D("0.05"))
        b = integrals(x, D("0.025"))
    for u, v in zip(a, b):
        assert abs(u - v) <= abs(v) * D("1e-26"), (x, u, v)
    return b


def cos(t):
    # cos by its series after reducing t to [0, pi/2]: the nodes' angles lie in [0, pi].
    sign = 1
    if t > PI / 2:
        t, sign = PI - t, -1
    term = total = D(1)
    for n in range(1, 40):
        term = -term * t * t / ((2 * n - 1) * (2 * n))
        total += term
    return sign * total


def chebyshev(name):
    a, b = RANGES[name]
    angles = [PI * (k + D("0.5")) / CHEBYSHEV_NODES for k in range(CHEBYSHEV_NODES)]
    values_e, values_ep = [], []
    for angle in angles:
        w = a + (b - a) * (cos(angle) + 1) / 2
        x = w ** -10
        j, jp = exact(x)
        values_e.append(4 * j / x)
        values_ep.append(4 * jp)
    result = []
    for values in (values_e, values_ep):
        coefficients = []
        for m in range(CHEBYSHEV_NODES):
            s = sum(v * cos_any(m * angle) for v, angle in zip(values, angles))
            coefficients.append(2 * s / CHEBYSHEV_NODES)
        coefficients[0] /= 2
        kept = CHEBYSHEV_TERMS[name]
        dropped = sum(abs(c) for c in coefficients[kept:])
        print(f"// {name}: the {CHEBYSHEV_NODES - kept} dropped coefficients add up to "
              f"{dropped:.1e}", file=sys.stderr)
        result.append(coefficients[:kept])
    return result


def cos_any(t):
    # Reduce to [0, pi] by the period and the symmetry, then take cos.
    t = t % (2 * PI)
    if t > PI:
        t = 2 * PI - t
    return cos(t)


def literal(value):
    return f"{value:.21e}_ext".replace("e+00_", "_").replace("E", "e")


def table(name, values):
    lines = [f"const std::array<Extended, {len(values)}> {name}{{"]
    for value in values:
        lines.append(f"    {literal(value)},")
    lines.append("};")
    return "\n".join(lines)


def main():
    if "--check" in sys.argv:
        for text in ["1e-300", "1e-6", "1e-3", "0.05", "0.5", "0.999", "1", "1.001", "2", "5",
                     "20", "80", "1023", "1025", "1e5", "1e12", "1e18"]:
            j, jp = exact(D(text))
            print(f"{{{text}, {j:.20e}, {jp:.20e}}},")
        return
    c, cd, c1, c1d = series_coefficients()
    print(table("seriesJConstant", cd))
    print(table("seriesJLog", c))
    print(table("seriesDerivativeConstant", c1d))
    print(table("seriesDerivativeLog", c1))
    for name in ("near", "far"):
        e, ep = chebyshev(name)
        title = name.capitalize()
        print(table(f"chebyshev{title}J", e))
        print(table(f"chebyshev{title}Derivative", ep))


if __name__ == "__main__":
    main()

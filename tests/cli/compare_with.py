#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whether two builds of ionetta-cli answer alike, byte for byte.

Runs every command line of tests/cli/cases.txt and its table of hard cases (through
tests/cli/same_bytes.sh), then a few thousand random calculate, sweep, solution,
constants and ions commands, drawn from a seeded generator so that a run can be
repeated, through both programs, and reports every command whose standard output,
standard error or exit status differ. Exits 1 when any does.

    compare_with.py REFERENCE OTHER [--count N] [--seed S] [--jobs J]

REFERENCE and OTHER are ionetta-cli binaries, for example the build before a change
and the build after it. Python's standard library only.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))

# Field texts as a person types them: ordinary numbers, edge values of the number
# reading, and texts that are no numbers.
ODD_TEXTS = ["", " ", "abc", "1e", "e5", "--1", "+", "0x10", "inf", "nan", "1..2", "1,2,3",
             "1e400", "1e-400", "1E4932", "4.9406564584124654e-324", "-0", "+0.5", " 0.1", "0.1 "]
ION_NAMES = ["Ca2+", "Ca+2", "Ca++", "calcium", "SO4^2-", "SO4-2", "sulfate", "H2PO4-", "Na+",
             "sodium", "K+", "Cl-", "chloride", "Al+3", "Fe+3", "Li+", "H+", "OH-", "CO3-2",
             "Xx+", "", "ca2+", "Hg2+2"]
SALTS = ["NaCl", "KCl", "CaCl2", "MgCl2", "Na2SO4", "K2SO4", "MgSO4", "CaSO4", "HCl",
         "NaOH", "LiCl", "AlCl3", "Na2CO3", "NaHCO3", "KNO3", "Ca(NO3)2", "BaCl2", "SrCl2",
         "KCl.MgCl2", "Na+", "Cl-", "SO4-2", "Ca+2", "nacl"]
# Terms the composition's reading refuses or leaves out.
ODD_SALTS = ["H2O", "Xy2", "NaCl2", "Na", "(", "2NaCl"]
MODELS = ["edh", "limiting", "davies", "truesdell-jones", "pitzer", "debye", ""]
LOCALES = ["C"] * 6 + ["de_DE.UTF-8", "en_US.UTF-8", "ps_AF.UTF-8"]


def decimal_text(rng, low_exponent=-6, high_exponent=3):
    """A positive decimal text, plain or in E notation."""
    digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 7)))
    point = rng.randint(0, len(digits))
    text = (digits[:point] or "0") + ("." + digits[point:] if point < len(digits) else "")
    if rng.random() < 0.2:
        text += rng.choice("eE") + str(rng.randint(low_exponent, high_exponent))
    return text


def number_text(rng, separator):
    """A field text: mostly numbers with the separator in force, now and then an odd one."""
    if rng.random() < 0.08:
        return rng.choice(ODD_TEXTS)
    text = decimal_text(rng)
    if rng.random() < 0.15:
        text = "-" + text
    return text.replace(".", separator)


def separator_options(rng):
    """The --decimal-separator option, if any, and the separator the texts then use."""
    choice = rng.random()
    if choice < 0.6:
        return [], "."
    if choice < 0.9:
        return ["--decimal-separator", ","], ","
    if choice < 0.95:
        return ["--decimal-separator", "."], "."
    return ["--decimal-separator", rng.choice(["x", "", ",,", ";"])], "."


def field_options(rng, separator, names):
    options = []
    for name in names:
        if rng.random() < 0.4:
            options += [name, number_text(rng, separator)]
    return options


def temperature_text(rng, separator):
    if rng.random() < 0.1:
        return rng.choice(ODD_TEXTS + ["-1", "101", "100.0001", "-0.0001"])
    return str(round(rng.uniform(0, 100), rng.randint(0, 3))).replace(".", separator)


def calculate(rng):
    options, separator = separator_options(rng)
    options += field_options(rng, separator, ["--z", "--A", "--B", "--radius"])
    if rng.random() < 0.8:
        options += ["--ionic-strength", number_text(rng, separator)]
    if rng.random() < 0.3:
        options += ["--ion", rng.choice(ION_NAMES)]
    if rng.random() < 0.3:
        options += ["--temperature", temperature_text(rng, separator)]
    return options + ["calculate"]


def sweep(rng):
    """A sweep of at most a few thousand rows, or one the program refuses."""
    options, separator = separator_options(rng)
    options += field_options(rng, separator, ["--z", "--A", "--B", "--radius"])
    if rng.random() < 0.1:
        # A range the program refuses or that holds no points.
        low, high, step = rng.choice([("1", "0", "0.1"), ("0", "1", "0"), ("0", "1", "-0.1"),
                                      ("abc", "1", "0.1"), ("0", "", "0.1"), ("0", "0", "0")])
    else:
        step_exponent = rng.randint(-9, 1)
        step = rng.randint(1, 99) * 10.0 ** step_exponent
        start = rng.choice([0.0, rng.randint(0, 500) * step, rng.uniform(0, 2)])
        points = rng.randint(0, 2000)
        low = repr(round(start, 12))
        high = repr(round(start + points * step, 12))
        step = repr(step)
    options += ["--imin", low.replace(".", separator), "--imax", high.replace(".", separator),
                "--interval", step.replace(".", separator)]
    if rng.random() < 0.3:
        options += ["--threads", str(rng.choice([1, 2, 3, 4, 0, 65]))]
    return options + ["sweep"]


def solution(rng):
    """A composition under one of the equations; now and then options that do not
    go with it."""
    options, separator = separator_options(rng)
    model = rng.choice(MODELS[:5]) if rng.random() < 0.95 else rng.choice(MODELS[5:])
    if model != "edh" or rng.random() < 0.5:
        options += ["--model", model]
    pitzer = model == "pitzer"
    if rng.random() < (0.6 if pitzer else 0.03):
        options += ["--temperature", temperature_text(rng, separator)]
    if rng.random() < (0.03 if pitzer else 1):
        options += field_options(rng, separator, ["--A", "--B"])
    terms = []
    for _ in range(rng.randint(1, 4) if rng.random() < 0.97 else 0):
        concentration = decimal_text(rng, -4, 0) if rng.random() < 0.95 else rng.choice(ODD_TEXTS)
        salt = rng.choice(SALTS) if rng.random() < 0.97 else rng.choice(ODD_SALTS)
        terms.append((concentration.replace(".", separator), salt))
    if rng.random() < 0.5:
        words = [word for term in terms for word in term]
    else:
        words = [" + ".join(f"{c} {s}" for c, s in terms)]
    return options + ["solution"] + words


def constants(rng):
    options, separator = separator_options(rng)
    if rng.random() < 0.6:
        options += ["--temperature", temperature_text(rng, separator)]
    return options + ["constants"]


def ions(rng):
    options, _ = separator_options(rng)
    return options + ["ions"]


COMMANDS = [calculate, sweep, solution, constants, ions]


def random_cases(seed, count):
    rng = random.Random(seed)
    cases = []
    for _ in range(count):
        command = rng.choice(COMMANDS)
        cases.append((rng.choice(LOCALES), command.__name__, command(rng)))
    return cases


def run(program, locale, arguments, folder):
    environment = dict(os.environ, LC_ALL=locale)
    done = subprocess.run([program] + arguments, cwd=folder, env=environment,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    return done.stdout, done.stderr, done.returncode


def compare(reference, other, case):
    locale, _, arguments = case
    with tempfile.TemporaryDirectory() as folder:
        answers = [run(program, locale, arguments, folder) for program in (reference, other)]
    names = ("standard output", "standard error", "exit status")
    return [name for name, a, b in zip(names, *answers) if a != b], answers


def shell_words(arguments):
    return " ".join("'" + word.replace("'", "'\\''") + "'" for word in arguments)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("reference")
    parser.add_argument("other")
    parser.add_argument("--count", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=20261218)
    parser.add_argument("--jobs", type=int, default=4)
    arguments = parser.parse_args()
    reference = os.path.abspath(arguments.reference)
    other = os.path.abspath(arguments.other)

    print("tests/cli/cases.txt and the hard cases:", flush=True)
    fixed = subprocess.run([os.path.join(HERE, "same_bytes.sh"), reference, other])

    cases = random_cases(arguments.seed, arguments.count)
    with ThreadPoolExecutor(max_workers=arguments.jobs) as pool:
        outcomes = list(pool.map(lambda case: compare(reference, other, case), cases))
    differing = [(case, parts, answers) for case, (parts, answers) in zip(cases, outcomes) if parts]
    for (locale, _, words), parts, answers in differing[:20]:
        print(f"DIFFERENT ({', '.join(parts)}): LC_ALL={locale} ionetta-cli {shell_words(words)}")
        for name, (out, err, status) in zip(("reference", "other"), answers):
            print(f"  {name}: exit {status}, stderr {err[:200]!r}, stdout {out[:200]!r}")
    by_command = {}
    for _, command, _ in cases:
        by_command[command] = by_command.get(command, 0) + 1
    counts = ", ".join(f"{n} {name}" for name, n in sorted(by_command.items()))
    print(f"{len(cases)} random commands (seed {arguments.seed}: {counts}): "
          f"{len(differing)} with a difference")
    return 0 if fixed.returncode == 0 and not differing else 1


if __name__ == "__main__":
    sys.exit(main())

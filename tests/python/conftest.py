# SPDX-License-Identifier: GPL-3.0-or-later
# The tests of the Python module run against the build tree: ctest puts the built
# package on PYTHONPATH and names the same build's ionetta-cli in IONETTA_CLI, whose
# texts are what the module's numbers and files must match.
import os
import subprocess

import pytest


@pytest.fixture(scope="session")
def cli():
    path = os.environ.get("IONETTA_CLI")
    if not path:
        pytest.fail("IONETTA_CLI names no ionetta-cli to compare with")

    def run(*arguments, check=True):
        # The C locale, as the cases of tests/cli/cases.txt run.
        environment = dict(os.environ, LC_ALL="C")
        result = subprocess.run([path, *arguments], capture_output=True, env=environment)
        if check and result.returncode != 0:
            raise AssertionError(f"ionetta-cli {arguments} failed: {result.stderr!r}")
        return result

    return run


def cli_message(stderr):
    """The message ionetta-cli printed, without its name and the option it names."""
    line = stderr.decode().splitlines()[0]
    line = line.removeprefix("ionetta-cli: ")
    if line.startswith("--"):
        line = line.split(": ", 1)[1]
    return line

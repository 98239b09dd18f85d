# SPDX-License-Identifier: GPL-3.0-or-later
# The type stub names what the package holds, with the same parameters, so that an
# editor completes what the module takes.
import ast
import inspect
import pathlib

import ionetta

STUB = pathlib.Path(ionetta.__file__).with_name("__init__.pyi")


def stub_definitions():
    names, functions = set(), {}
    for node in ast.parse(STUB.read_text()).body:
        if isinstance(node, (ast.ClassDef, ast.FunctionDef)):
            names.add(node.name)
        if isinstance(node, ast.FunctionDef):
            arguments = node.args
            functions[node.name] = [a.arg for a in arguments.args + arguments.kwonlyargs]
    return names, functions


def test_every_public_name_is_in_the_stub():
    names, _ = stub_definitions()
    assert set(ionetta.__all__) - names == set()


def test_functions_take_the_stubs_parameters():
    _, functions = stub_definitions()
    for name, parameters in functions.items():
        signature = inspect.signature(getattr(ionetta, name))
        assert list(signature.parameters) == parameters, name

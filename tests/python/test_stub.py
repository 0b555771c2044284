# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""The type stub veltral/__init__.pyi declares exactly what the module has,
with the same parameters, so that editors complete and check it truly."""

import ast
import inspect
import os
import re

import pytest

import veltral

STUB = os.path.join(os.path.dirname(veltral.__file__), "__init__.pyi")


def stub_tree():
    with open(STUB) as source:
        return ast.parse(source.read())


def public(names):
    return {n for n in names if not n.startswith("_")}


def decorators(node):
    return {d.id for d in node.decorator_list if isinstance(d, ast.Name)}


def stub_parameters(node):
    args = node.args
    names = [a.arg for a in args.posonlyargs + args.args + args.kwonlyargs]
    return [n for n in names if n != "self"]


def runtime_parameters(function):
    """The parameters of a function, from pybind11's signature line or Python's own."""
    doc = function.__doc__ or ""
    match = re.match(r"\w+\((.*)\) ->", doc.splitlines()[0] if doc else "")
    if match:
        names = [p.split(":")[0].strip() for p in match.group(1).split(",")]
        return [n for n in names if n not in ("self", "*", "")]
    return [n for n in inspect.signature(function).parameters if n != "self"]


def stub_members(cls_node):
    members = {}
    for node in cls_node.body:
        if isinstance(node, ast.FunctionDef):
            members.setdefault(node.name, node)
        elif isinstance(node, ast.AnnAssign):
            members[node.target.id] = node
    return members


def test_top_level_names_match():
    tree = stub_tree()
    declared = set()
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            declared.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            declared.add(node.target.id)
    assert public(declared) == set(veltral.__all__)
    assert "__version__" in declared and isinstance(veltral.__version__, str)


@pytest.mark.parametrize("node", [n for n in stub_tree().body if isinstance(n, ast.ClassDef)],
                         ids=lambda n: n.name)
def test_classes_match(node):
    cls = getattr(veltral, node.name)
    members = stub_members(node)
    if issubclass(cls, Exception):
        error = cls("message", *["x"] * (len(stub_parameters(members["__init__"])) - 1))
        assert public(members) == public(vars(error))
        return
    assert public(members) == public(dir(cls))
    for name, member in members.items():
        if not isinstance(member, ast.FunctionDef) or name.startswith("__"):
            continue
        attribute = inspect.getattr_static(cls, name)
        kinds = decorators(member)
        if "property" in kinds:
            assert isinstance(attribute, property), name
        else:
            assert ("staticmethod" in kinds) == isinstance(attribute, staticmethod), name
            assert stub_parameters(member) == runtime_parameters(getattr(cls, name)), name


def test_functions_match():
    for node in stub_tree().body:
        if isinstance(node, ast.FunctionDef):
            assert stub_parameters(node) == runtime_parameters(getattr(veltral, node.name))
    init = next(n for n in stub_tree().body if isinstance(n, ast.ClassDef) and n.name == "Word")
    assert stub_parameters(stub_members(init)["__init__"]) == runtime_parameters(veltral.Word.__init__)


def test_everything_has_a_docstring():
    for name in veltral.__all__:
        thing = getattr(veltral, name)
        assert thing.__doc__ and thing.__doc__.strip(), name
        if isinstance(thing, type) and not issubclass(thing, Exception):
            for member in public(dir(thing)):
                assert getattr(thing, member).__doc__, "%s.%s" % (name, member)
    assert veltral.__doc__


def stub_literal(name):
    """The strings of the stub's alias `name` = Literal[...]."""
    for node in stub_tree().body:
        if isinstance(node, ast.Assign) and node.targets[0].id == name:
            return {element.value for element in node.value.slice.elts}
    raise AssertionError("no alias %s in the stub" % name)


def test_format_names_are_those_the_module_takes(tmp_path):
    # write()'s documentation lists the formats from the module's own table.
    paragraph = re.search(r"^format: (.*?)\.\n(?!  )", veltral.write.__doc__, re.M | re.S)
    documented = set(re.findall(r'"([a-z-]+)"', paragraph.group(1)))
    assert stub_literal("_Format") == documented
    # And the module takes each of them.
    for name in sorted(documented):
        veltral.write(tmp_path / name, [0, 1], veltral.Word(), name)

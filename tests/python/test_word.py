# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""veltral.Word: its keywords, attributes, equality and the choice of frac."""

import pickle

import numpy as np
import pytest

import veltral


@pytest.mark.parametrize(
    "keywords, bits, frac, code, dtype",
    [
        ({}, 16, 15, "sm", np.uint16),
        ({"code": "us"}, 16, 16, "us", np.uint16),
        ({"bits": 2, "code": "tc"}, 2, 1, "tc", np.uint8),
        ({"bits": 8, "frac": 0, "code": "ob"}, 8, 0, "ob", np.uint8),
        ({"bits": 9}, 9, 8, "sm", np.uint16),
        ({"bits": 17, "frac": 3}, 17, 3, "sm", np.uint32),
        ({"bits": 32, "code": "us", "frac": 32}, 32, 32, "us", np.uint32),
        ({"bits": 33, "code": "tc"}, 33, 32, "tc", np.uint64),
        ({"bits": 64, "code": "tc", "frac": None}, 64, 63, "tc", np.uint64),
        ({"code": "tc", "frac": 128}, 16, 128, "tc", np.uint16),
        ({"bits": 3, "frac": -64}, 3, -64, "sm", np.uint8),
        ({"bits": np.int32(12), "frac": np.uint8(4)}, 12, 4, "sm", np.uint16),
    ],
)
def test_words_and_their_defaults(keywords, bits, frac, code, dtype):
    w = veltral.Word(**keywords)
    assert (w.bits, w.frac, w.code) == (bits, frac, code)
    assert (w.mode, w.overflow) == ("round", "saturate")
    assert w.dtype == np.dtype(dtype)
    assert w.lsb == 2.0 ** -frac


@pytest.mark.parametrize(
    "keywords, lowest, highest",
    [
        ({}, -(1 - 2**-15), 1 - 2**-15),
        ({"code": "tc"}, -1.0, 1 - 2**-15),
        ({"code": "ob", "frac": 0}, -32768.0, 32767.0),
        ({"code": "us"}, 0.0, 1 - 2**-16),
        ({"bits": 4, "frac": 2, "code": "tc"}, -2.0, 1.75),
        # 2^63 - 1 units of 2^-63 is not a double: the nearest one.
        ({"bits": 64, "code": "tc"}, -1.0, 1.0),
        ({"bits": 64, "frac": 0, "code": "us"}, 0.0, 2.0**64),
        # Fraction bits beyond the word and below zero.
        ({"code": "tc", "frac": 17}, -0.25, 0.25 - 2**-17),
        ({"bits": 8, "code": "tc", "frac": -4}, -2048.0, 2032.0),
        ({"bits": 2, "code": "us", "frac": 128}, 0.0, 3 * 2.0**-128),
        ({"bits": 64, "code": "us", "frac": -64}, 0.0, 2.0**128),
    ],
)
def test_range_ends(keywords, lowest, highest):
    w = veltral.Word(**keywords)
    assert (w.min, w.max) == (lowest, highest)


@pytest.mark.parametrize(
    "keywords, error, text",
    [
        ({"bits": 1}, ValueError, "bits must be 2 to 64, not 1"),
        ({"bits": 65}, ValueError, "bits must be 2 to 64, not 65"),
        ({"frac": 129}, ValueError, "frac must be -64 to 128, not 129"),
        ({"frac": -65}, ValueError, "frac must be -64 to 128, not -65"),
        ({"code": "us", "frac": 200}, ValueError, "frac must be -64 to 128"),
        ({"frac": "auto"}, ValueError, "Word.fit"),
        ({"frac": 1.5}, TypeError, "frac must be an integer or None"),
        ({"frac": True}, TypeError, "frac must be an integer or None"),
        # Beyond 64 bits, still refused as out of range, and named as given.
        ({"frac": 2**70}, ValueError, "frac must be -64 to 128, not 1180591620717411303424$"),
        ({"frac": -(2**70)}, ValueError, "not -1180591620717411303424$"),
        ({"code": "twos"}, ValueError, "unknown code 'twos'"),
        ({"mode": "Round"}, ValueError, "unknown mode 'Round'"),
        ({"overflow": "clip"}, ValueError, "unknown overflow 'clip'"),
        ({"bits": "16"}, TypeError, ""),
        ({"bits": 2**70}, TypeError, ""),
        ({"colour": "red"}, TypeError, ""),
    ],
)
def test_bad_words(keywords, error, text):
    with pytest.raises(error, match=text):
        veltral.Word(**keywords)


def test_equality_hash_repr_and_pickle():
    w = veltral.Word(bits=18, code="tc", mode="half-odd", overflow="wrap")
    same = veltral.Word(18, 17, "tc", "half-odd", "wrap")
    assert w == same and hash(w) == hash(same)
    for other in (veltral.Word(bits=18, code="tc", mode="half-odd"),
                  veltral.Word(bits=18, frac=16, code="tc", mode="half-odd", overflow="wrap"),
                  veltral.Word(bits=18, code="ob", mode="half-odd", overflow="wrap")):
        assert w != other
    assert w != "a word" and not (w == 18)
    assert repr(w) == ("veltral.Word(bits=18, frac=17, code='tc', mode='half-odd', "
                       "overflow='wrap')")
    assert eval(repr(w), {"veltral": veltral}) == w
    assert str(w) == ("18-bit two's complement words, 17 fraction bits, mode half-odd, "
                      "overflow wrap")
    assert pickle.loads(pickle.dumps(w)) == w
    assert len({w, same, veltral.Word()}) == 2
    with pytest.raises(AttributeError):
        w.bits = 12


@pytest.mark.parametrize(
    "values, keywords, frac",
    [
        ([0.5, -2.5, 1.0], {}, 13),
        ([0.99999], {"code": "tc"}, 14),  # rounds up to 1.0 with 15
        ([0.99999], {"code": "tc", "mode": "trunc"}, 15),
        ([0.99997], {"code": "tc"}, 15),
        ([3.0001, 0.0], {"bits": 12, "code": "us", "mode": "ceil"}, 10),
        ([-123.456, 1e-9], {"bits": 64, "code": "tc"}, 56),
        ([0.0, -0.0], {"bits": 8}, 7),
        ([], {"bits": 8, "code": "us"}, 8),
        ([1e6], {"bits": 8, "code": "tc"}, -13),  # 122 units of 2^13
        ([1e30], {"bits": 8, "code": "tc"}, -64),  # nothing fits: -64, and overflow decides
        # Small taps: more fraction bits than the word has.
        ([0.2, -0.1, 0.0036], {"code": "tc"}, 17),
        ([1e-30], {"bits": 64, "code": "tc"}, 128),
        ([0.2, -0.2], {"code": "tc", "mode": "floor"}, 17),
        (np.array([[0.25, -4.0], [1.0, 2.0]], dtype=np.float32), {"code": "tc"}, 13),
    ],
)
def test_fit_chooses_the_largest_fraction_that_fits(values, keywords, frac):
    w = veltral.Word.fit(values, **keywords)
    assert w == veltral.Word(frac=frac, **keywords)


def test_fit_refuses_a_nan():
    with pytest.raises(ValueError, match="value at index 1 is not a number"):
        veltral.Word.fit([1.0, float("nan")])


# Tries every attribute and method of an object that Class.__new__(Class)
# made without __init__, and what takes one, in a child interpreter (a crash
# must fail the test, not end the run); prints each one's outcome as
# "NAME ERROR-CLASS" lines. __init__ and __setstate__ make the value and are
# left out; Word.fit takes no word.
PROBE = r"""
import copy, os, pickle, sys, tempfile
import veltral

cls = getattr(veltral, sys.argv[1])
made = cls.__new__(cls)
# The arguments of each method: one array-like, but for these.
arguments = {"__eq__": (veltral.Word(),), "__repr__": (), "__str__": (), "__hash__": (),
             "__getstate__": ()}
folder = tempfile.mkdtemp()
probes = {}
for name, member in vars(cls).items():
    if name in ("__init__", "__setstate__", "__doc__", "__module__", "fit"):
        continue
    if isinstance(member, property):
        probes[name] = lambda name=name: getattr(made, name)
    else:
        probes[name] = lambda name=name: getattr(made, name)(*arguments.get(name, ([0.5],)))
probes.update({
    "repr()": lambda: repr(made), "str()": lambda: str(made), "hash()": lambda: hash(made),
    "==": lambda: veltral.Word() == made, "pickle.dumps": lambda: pickle.dumps(made),
    "copy.copy": lambda: copy.copy(made).__repr__(), "copy.deepcopy": lambda: copy.deepcopy(made),
})
if cls is veltral.Word:
    probes["veltral.write"] = lambda: veltral.write(os.path.join(folder, "w"), [1], made)
    probes["veltral.read"] = lambda: veltral.read(os.path.join(folder, "w"), made)
for name, probe in probes.items():
    try:
        probe()
        print(name, "none")
    except Exception as error:
        print(name, type(error).__name__, "__init__" in str(error))
"""


@pytest.mark.parametrize("cls", ["Word", "Report"])
def test_an_object_made_without_init_is_refused_everywhere(cls):
    import subprocess
    import sys

    child = subprocess.run([sys.executable, "-c", PROBE, cls], capture_output=True, text=True)
    assert child.returncode == 0, child.stderr
    outcomes = dict(line.split(" ", 1) for line in child.stdout.splitlines())
    assert "repr()" in outcomes and len(outcomes) > 8
    # What reaches the value is refused; a Report's hash, equality and
    # copies are Python's own and never reach it.
    pythons_own = {"hash()", "==", "pickle.dumps", "copy.copy", "copy.deepcopy"}
    for name, outcome in outcomes.items():
        if cls == "Report" and name in pythons_own:
            continue
        assert outcome == "TypeError True", name
    # Made afterwards, it is a word like any other.
    if cls == "Word":
        w = veltral.Word.__new__(veltral.Word)
        w.__init__(bits=8)
        assert w == veltral.Word(bits=8)

# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""csv and npy files as their real readers read them: Python's csv module
and numpy.load, on what veltral-convert and veltral.write write."""

import csv
import io
import os
from fractions import Fraction

import numpy as np
import pytest

import veltral

# Words whose files hold small coefficients, large units and every code.
WORDS = [
    pytest.param(veltral.Word(code="tc", frac=17), ["--code", "tc", "--frac", "17"], id="tc-17"),
    pytest.param(veltral.Word(), [], id="sm"),
    pytest.param(veltral.Word(bits=8, frac=-3, code="ob", mode="floor"),
                 ["--bits", "8", "--frac", "-3", "--code", "ob", "-m", "floor"], id="ob-8-neg"),
    pytest.param(veltral.Word(bits=40, frac=45, code="us"),
                 ["--bits", "40", "--frac", "45", "--code", "us"], id="us-40"),
    pytest.param(veltral.Word(bits=64, frac=63, code="tc", mode="convergent"),
                 ["--bits", "64", "--code", "tc", "-m", "convergent"], id="tc-64"),
]


def samples_file(tmp_path, w):
    """Samples across and beyond the word's range, and the path of their file."""
    rng = np.random.default_rng(w.bits)
    values = np.concatenate([rng.uniform(1.2 * w.min - 1, 1.2 * w.max + 1, 300),
                             [0.0, -0.0, w.min, w.max, w.lsb, -w.lsb / 2]])
    path = tmp_path / "samples.dat"
    path.write_text("".join(repr(float(v)) + "\n" for v in values))
    return path, veltral.read_samples(path)


@pytest.mark.parametrize("w, options", WORDS)
def test_python_csv_module_reads_the_csv(tmp_path, convert, w, options):
    path, values = samples_file(tmp_path, w)
    out = tmp_path / "taps.csv"
    done = convert(*options, "-f", "csv", "-o", str(out), str(path))
    assert done.returncode == 0, done.stderr
    with open(out, newline="") as text:
        assert text.read().count("\r\n") == len(values) + 1  # RFC 4180's line ends
    with open(out, newline="") as text:
        rows = list(csv.DictReader(text))
    assert [list(r) for r in rows[:1]] == [["index", "value", "word"]]
    words = w.encode(values)
    assert [int(r["index"]) for r in rows] == list(range(len(values)))
    assert [int(r["word"], 16) for r in rows] == words.tolist()
    # Each value exactly its level times 2^-F; as a double, the word's value.
    unit = Fraction(2) ** -w.frac
    assert [Fraction(r["value"]) for r in rows] == [level * unit for level in w.levels(values).tolist()]
    assert [float(r["value"]) for r in rows] == w.decode(words).tolist()
    assert np.array_equal(veltral.read(out, w, "csv"), words)
    veltral.write(tmp_path / "again.csv", words, w, "csv")
    assert (tmp_path / "again.csv").read_bytes() == out.read_bytes()


def numpy_save_bytes(array):
    target = io.BytesIO()
    np.save(target, array)
    return target.getvalue()


@pytest.mark.parametrize("w, options", WORDS)
@pytest.mark.parametrize("signed", [False, True], ids=["words", "levels"])
def test_numpy_load_reads_the_npy(tmp_path, convert, w, options, signed):
    path, values = samples_file(tmp_path, w)
    out = tmp_path / "taps.npy"
    extra = ["--c-type", "signed"] if signed else []
    done = convert(*options, "-f", "npy", *extra, "-o", str(out), str(path))
    assert done.returncode == 0, done.stderr
    loaded = np.load(out)
    expected = w.levels(values) if signed else w.encode(values)
    assert loaded.dtype == expected.dtype and loaded.shape == (len(values),)
    assert np.array_equal(loaded, expected)
    # numpy 1.23 and later lay the header out so, room to grow included.
    if hasattr(np.lib.format, "GROWTH_AXIS_MAX_DIGITS"):
        assert out.read_bytes() == numpy_save_bytes(expected)
    assert np.array_equal(veltral.read(out, w, "npy"), w.encode(values))
    again = tmp_path / "again.npy"
    veltral.write(again, w.encode(values), w, "npy", **({"c_type": "signed"} if signed else {}))
    assert again.read_bytes() == out.read_bytes()


def test_npy_that_numpy_writes_is_read_in_every_layout(tmp_path):
    w = veltral.Word(bits=12, code="tc")
    words = w.encode(np.linspace(-1, 1, 12))
    cases = {
        "big-endian": words.astype(">u2"),
        "two dimensions": words.reshape(3, 4),
        "levels": w.levels(np.linspace(-1, 1, 12)).astype(np.int64),
        "wider": words.astype(np.uint32),
    }
    for name, array in cases.items():
        path = tmp_path / (name + ".npy")
        np.save(path, array)
        assert np.array_equal(veltral.read(path, w, "npy"), words), name
    np.save(tmp_path / "float.npy", np.zeros(3))
    with pytest.raises(veltral.WordFileError, match="'<f8' is not an integer type"):
        veltral.read(tmp_path / "float.npy", w, "npy")


def test_64_bit_unsigned_levels_fit_no_npy(tmp_path):
    with pytest.raises(ValueError, match="levels of 64-bit unsigned words fit no signed type"):
        veltral.write(tmp_path / "x.npy", [1], veltral.Word(bits=64, code="us"), "npy",
                      c_type="signed")
    assert not os.path.exists(tmp_path / "x.npy")

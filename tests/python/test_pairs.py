# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""I/Q pairs as complex arrays: each value's real part its I, its imaginary
part its Q, both in the word, packed (a 2N-bit word a pair, I in the upper
half) or interleaved (the I word, then the Q word), and read back."""

import os
from fractions import Fraction

import numpy as np
import pytest

import veltral
from round_trip import quantize, samples

WORDS = [
    veltral.Word(),
    veltral.Word(bits=12, code="tc", mode="convergent"),
    veltral.Word(bits=8, frac=10, code="ob", mode="floor"),
    veltral.Word(bits=32, frac=-3, code="us", overflow="wrap"),
    veltral.Word(bits=2, code="sm", mode="half-odd"),
]


def pairs_for(w):
    """Values around the word's levels and ties, two by two."""
    values = samples(w.bits, w.frac, w.code)
    values = np.array(values[:len(values) // 2 * 2])
    return values[0::2] + 1j * values[1::2], values


@pytest.mark.parametrize("w", WORDS, ids=str)
def test_pairs_are_the_words_of_their_parts(w):
    z, parts = pairs_for(w)
    words = w.encode(parts)
    interleaved = w.encode(z)
    assert interleaved.dtype == w.dtype and interleaved.shape == (len(z), 2)
    assert np.array_equal(interleaved, words.reshape(-1, 2))
    assert np.array_equal(w.encode(z, complex="interleaved"), interleaved)
    packed = w.encode(z, complex="packed")
    assert packed.dtype == veltral.Word(bits=2 * w.bits, code="us").dtype
    assert packed.tolist() == [(int(i) << w.bits) | int(q) for i, q in words.reshape(-1, 2)]
    # Exact, by the definitions alone.
    for k, (i, q) in enumerate(words.reshape(-1, 2).tolist()):
        want = [quantize(v, w.bits, w.frac, w.code, w.mode, w.overflow) for v in parts[2 * k:2 * k + 2]]
        assert [i, q] == [want[0][1], want[1][1]]
    values = w.decode(words).reshape(-1, 2)
    expected = values[:, 0] + 1j * values[:, 1]
    for back in (w.decode(packed, complex="packed"), w.decode(interleaved, complex="interleaved")):
        assert back.dtype == np.complex128 and back.shape == z.shape
        assert np.array_equal(back, expected)
    assert np.array_equal(w.quantize(z), expected)
    assert np.array_equal(w.levels(z), w.levels(parts).reshape(-1, 2))
    unit = Fraction(2) ** -w.frac
    assert [Fraction(float(v)) for v in w.quantize(z).real[:5]] == \
        [level * unit for level in w.levels(z)[:5, 0].tolist()]


def figures(report):
    return (report.count, report.saturated, report.saturated_indices, report.max_error,
            report.max_error_index, report.mean_error, report.rms_error, report.sqnr_db)


@pytest.mark.parametrize("w", WORDS, ids=str)
def test_the_report_of_i_and_of_q_apart(w):
    z, parts = pairs_for(w)
    i, q = w.report(z)
    assert figures(i) == figures(w.report(parts[0::2]))
    assert figures(q) == figures(w.report(parts[1::2]))


def test_shapes_scalars_and_float32():
    w = veltral.Word(code="tc")
    grid = np.array([[0.5 - 0.25j, 0.1j], [-1, 0.75 + 0.5j]], dtype=np.complex64)
    assert w.encode(grid).shape == (2, 2, 2)
    assert w.encode(grid, complex="packed").shape == (2, 2)
    assert w.levels(grid).shape == (2, 2, 2)
    assert w.quantize(grid).shape == (2, 2)
    assert np.array_equal(w.quantize(grid), w.quantize(grid.astype(np.complex128)))
    assert w.encode(0.5 - 0.25j, complex="packed") == 0x4000E000
    assert w.decode(0x4000E000, complex="packed") == 0.5 - 0.25j
    assert w.quantize(0.5 + 0.1j) == 0.5 + 0.100006103515625j
    assert w.encode(0.5 - 0.25j).tolist() == [0x4000, 0xE000]
    # Signed arrays of packed words hold their 2N-bit patterns.
    assert w.decode(np.array([0xC000E000 - 2**32], dtype=np.int64), complex="packed")[0] == \
        -0.5 - 0.25j


@pytest.mark.parametrize("threads", [1, 3, 8])
def test_any_number_of_threads(threads):
    w = veltral.Word(bits=24, code="tc", mode="convergent")
    rng = np.random.default_rng(5)
    z = rng.uniform(-1.1, 1.1, 300_001) + 1j * rng.uniform(-1.1, 1.1, 300_001)
    for layout in ("packed", "interleaved"):
        words = w.encode(z, complex=layout, threads=threads)
        assert np.array_equal(words, w.encode(z, complex=layout, threads=1))
        assert np.array_equal(w.decode(words, complex=layout, threads=threads),
                              w.decode(words, complex=layout, threads=1))
    assert figures(w.report(z, threads=threads)[1]) == figures(w.report(z, threads=1)[1])


@pytest.mark.parametrize(
    "call, error, text",
    [
        (lambda w: veltral.Word(bits=40).encode([1j], complex="packed"), ValueError,
         "complex='packed' needs words of 32 bits or fewer"),
        (lambda w: veltral.Word(code="tc", overflow="error").encode([0.5, 0.25 + 1.5j]),
         OverflowError, r"value 1.5 \(the Q at index 1\) does not fit in 16-bit"),
        (lambda w: veltral.Word(code="tc", overflow="error").levels([2 + 0j]),
         OverflowError, r"value 2 \(the I at index 0\) does not fit"),
        (lambda w: w.encode([complex(0.5, float("nan"))]), ValueError,
         "the Q at index 0 is not a number"),
        (lambda w: w.report([0j, complex(float("nan"), 0)]), ValueError,
         "the I at index 1 is not a number"),
        (lambda w: w.decode([1, 2, 3], complex="interleaved"), ValueError,
         "need a last axis of 2"),
        (lambda w: w.decode([2**32], complex="packed"), ValueError,
         "word 4294967296 at index 0 is not a 32-bit word"),
        (lambda w: w.encode([1j], complex="both"), ValueError, "unknown complex layout 'both'"),
        (lambda w: w.encode([1j], complex=2), TypeError, "complex must be"),
        (lambda w: w.encode([0.5], complex="packed"), ValueError,
         "complex= takes complex values"),
    ],
)
def test_faults_name_the_part(call, error, text):
    with pytest.raises(error, match=text) as caught:
        call(veltral.Word(code="tc"))
    if error is OverflowError:
        assert isinstance(caught.value, veltral.WordOverflowError)
        assert caught.value.index == (1 if "index 1" in text else 0)


@pytest.mark.parametrize("fmt", ["memh", "npy", "quartus-hex", "xilinx-mem", "ihex"])
@pytest.mark.parametrize("layout", ["packed", "interleaved"])
def test_write_gives_the_files_of_the_command_line(tmp_path, convert, examples, fmt, layout):
    w = veltral.Word(bits=12, code="tc", mode="convergent")
    parts = veltral.read_samples(os.path.join(examples, "iq-tone.dat"))
    z = parts[0::2] + 1j * parts[1::2]
    words = w.encode(z, complex=layout)
    as_written = veltral.Word(bits=2 * w.bits, code="us") if layout == "packed" else w
    veltral.write(tmp_path / "py", words, as_written, fmt)
    result = convert("--bits", "12", "--code", "tc", "-m", "convergent", "--complex", layout,
                     "-f", fmt, "-o", str(tmp_path / "cli"),
                     os.path.join(examples, "iq-tone.dat"))
    assert result.returncode == 0, result.stderr
    assert (tmp_path / "py").read_bytes() == (tmp_path / "cli").read_bytes()
    back = veltral.read(tmp_path / "py", as_written, fmt)
    if layout == "interleaved":
        back = back.reshape(-1, 2)
    assert np.array_equal(w.decode(back, complex=layout), w.quantize(z))

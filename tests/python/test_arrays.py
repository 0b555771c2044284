# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""Shapes, dtypes and every error of encode, decode, quantize and report."""

import math

import numpy as np
import pytest

import veltral

W16 = veltral.Word(bits=16, code="tc")  # 0.5 is 0x4000, -0.25 is 0xE000


@pytest.mark.parametrize(
    "values, expected",
    [
        ([0.5, -0.25], np.array([0x4000, 0xE000])),
        ((0.5, -0.25), np.array([0x4000, 0xE000])),
        (np.array([[0.5, -0.25], [0.0, -1.0]]), np.array([[0x4000, 0xE000], [0, 0x8000]])),
        (np.array([[0.5, -0.25], [0.0, -1.0]]).T, np.array([[0x4000, 0], [0xE000, 0x8000]])),
        (np.arange(8.0)[::3] / 8, np.array([0, 0x3000, 0x6000])),  # a strided view
        (np.array([0.5, -0.25], dtype=np.float32), np.array([0x4000, 0xE000])),
        (np.array([0.5, -0.25], dtype=np.float16), np.array([0x4000, 0xE000])),
        (np.array([0.5, -0.25], dtype=">f8"), np.array([0x4000, 0xE000])),  # big-endian
        (np.array([0, 1, -1]), np.array([0, 0x7FFF, 0x8000])),  # integers saturate
        (np.array([True, False]), np.array([0x7FFF, 0])),
        (np.zeros((0, 3)), np.zeros((0, 3))),
        (np.full((2, 1, 3), 0.5), np.full((2, 1, 3), 0x4000)),
    ],
)
def test_encode_keeps_the_shape(values, expected):
    words = W16.encode(values)
    assert isinstance(words, np.ndarray) and words.dtype == np.uint16
    assert words.shape == np.shape(expected)
    assert np.array_equal(words, expected)
    assert np.array_equal(W16.decode(words), W16.quantize(values))


def test_scalars_give_scalars():
    word = W16.encode(0.5)
    assert isinstance(word, np.uint16) and word == 0x4000
    value = W16.decode(0xE000)
    assert isinstance(value, np.float64) and value == -0.25
    assert W16.quantize(0.1) == 3277 / 32768


@pytest.mark.parametrize("bits, dtype", [(8, np.uint8), (16, np.uint16), (24, np.uint32),
                                         (64, np.uint64)])
def test_words_come_in_the_smallest_unsigned_type(bits, dtype):
    w = veltral.Word(bits=bits, code="tc")
    words = w.encode([-0.5, 0.5])
    assert words.dtype == dtype
    assert list(words) == [3 << (bits - 2), 1 << (bits - 2)]


def test_the_input_array_is_left_alone():
    x = np.array([0.1, 0.2, 0.3])
    before = x.copy()
    W16.encode(x)
    W16.quantize(x)
    W16.report(x)
    assert np.array_equal(x, before) and x.dtype == np.float64


@pytest.mark.parametrize(
    "values, error, text",
    [
        ([0.5, float("nan")], ValueError, "value at index 1 is not a number"),
        (np.array([[0.0, 0.0], [0.0, math.nan]]), ValueError, "value at index 3 is not"),
        # Complex values are I/Q pairs; long ones would be rounded first.
        (np.array([1j], dtype=np.clongdouble), TypeError, "complex128 or complex64"),
        (["0.5"], TypeError, "real numbers"),
        ([0.5, None], TypeError, "real numbers"),
        (np.array([0.5], dtype=np.longdouble), TypeError, "real numbers"),
        ([[0.5], [0.5, 0.25]], ValueError, ""),  # numpy's own: ragged
    ],
)
def test_bad_values(values, error, text):
    for call in (W16.encode, W16.quantize, W16.report):
        with pytest.raises(error, match=text):
            call(values)


def test_overflow_error_in_a_two_dimensional_array_names_the_flat_index():
    w = veltral.Word(code="tc", overflow="error")
    with pytest.raises(veltral.WordOverflowError) as caught:
        w.encode(np.array([[0.5, 0.25], [1.0, -2.0]]))
    assert caught.value.index == 2 and caught.value.value == 1.0
    assert str(caught.value) == (
        "value 1 at index 2 does not fit in 16-bit two's complement words with 15 "
        "fraction bits (-1 to 0.999969482421875)")
    # Infinities always saturate, but they do not fit either.
    with pytest.raises(OverflowError, match="value -inf at index 0"):
        w.encode([-math.inf])
    assert list(veltral.Word(code="tc").encode([math.inf, -math.inf])) == [0x7FFF, 0x8000]


@pytest.mark.parametrize(
    "words, expected",
    [
        ([0x4000, 0xE000], [0.5, -0.25]),
        (np.array([0x4000, 0xE000], dtype=np.uint16), [0.5, -0.25]),
        (np.array([0x4000, 0xE000], dtype=np.uint64), [0.5, -0.25]),
        (np.array([0x4000, 0x7FFF], dtype=np.int16), [0.5, 1 - 2**-15]),
        (np.array([0x4000], dtype=">u2"), [0.5]),
        (np.array([0, 0x8000, 0x1234, 0xFFFF], dtype=np.uint32)[::2], [0.0, 0x1234 / 2**15]),
    ],
)
def test_decode_takes_any_integer_array(words, expected):
    assert list(W16.decode(words)) == expected


@pytest.mark.parametrize(
    "words, error, text",
    [
        ([0x4000, 0x10000], ValueError, "word 65536 at index 1 is not a 16-bit word"),
        # Signed arrays hold two's-complement patterns down to -2^(N-1).
        ([1, -32769], ValueError, "word -32769 at index 1 is not a 16-bit word"),
        (np.array([-1, -2**63], dtype=np.int64), ValueError, "word -9223372036854775808 at index 1"),
        ([2**64 - 1], ValueError, "word 18446744073709551615 at index 0"),
        ([2**64], TypeError, "integers"),  # numpy holds it only as an object
        ([0.5], TypeError, "words must be integers"),
        (np.array([True]), TypeError, "integers"),
        (["0x4000"], TypeError, "integers"),
    ],
)
def test_bad_words(words, error, text):
    with pytest.raises(error, match=text):
        W16.decode(words)


def test_sign_magnitude_negative_zero_decodes_to_minus_zero():
    value = veltral.Word().decode([0x8000])[0]
    assert value == 0.0 and math.copysign(1.0, value) == -1.0


def test_decode_rounds_wide_levels_correctly():
    w = veltral.Word(bits=64, frac=0, code="us")
    # 2^53 + 1 lies between two doubles (a tie, to even); 2^64 - 1 rounds up.
    assert list(w.decode(np.array([2**53 + 1, 2**53 + 3, 2**64 - 1], dtype=np.uint64))) == [
        2.0**53, 2.0**53 + 4, 2.0**64]


def test_report_of_the_known_fixture():
    # 4-bit two's complement, 2 fraction bits: errors +0.5, -0.2, -13 (saturated),
    # -0.5, 0, +4 (saturated), as the --stats tests know them.
    values = [0.125, 0.3, 5, -0.375, 1, -3]
    for overflow in ("saturate", "error"):
        report = veltral.Word(bits=4, frac=2, code="tc", overflow=overflow).report(values)
        assert (report.count, report.saturated) == (6, 2)
        assert report.saturated_indices == [2, 5]
        assert (report.max_error, report.max_error_index) == (-13.0, 2)
        assert report.mean_error == pytest.approx(-9.2 / 6, abs=1e-12)
        assert report.rms_error == pytest.approx(math.sqrt(185.54 / 6), abs=1e-12)
        assert report.sqnr_db == pytest.approx(10 * math.log10(563.94 / 185.54), abs=1e-12)
    assert repr(report) == (
        "veltral.Report(count=6, saturated=2 at [2, 5], max_error=-13.0 LSB at 2, "
        "mean_error=%r LSB, rms_error=%r LSB, sqnr_db=%r)"
        % (report.mean_error, report.rms_error, report.sqnr_db))


def test_report_of_no_values_and_of_wrapped_ones():
    empty = W16.report([])
    assert (empty.count, empty.saturated, empty.saturated_indices) == (0, 0, [])
    assert (empty.max_error, empty.max_error_index, empty.mean_error) == (0.0, None, 0.0)
    assert repr(empty).startswith("veltral.Report(count=0, saturated=0, max_error=0.0 LSB,")
    wrapped = veltral.Word(bits=4, frac=0, code="tc", overflow="wrap").report(range(20))
    assert wrapped.saturated == 12 and wrapped.saturated_indices == [8, 9, 10, 11, 12]
    assert "wrapped=12 at [8, 9, 10, 11, 12, ...]" in repr(wrapped)
    exact = W16.report([0.5, -0.25])
    assert exact.sqnr_db == math.inf and exact.rms_error == 0.0

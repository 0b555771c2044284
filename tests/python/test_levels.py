# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""Signed levels: levels() in the smallest signed dtype, from_levels() back
to the words, and decode() of signed arrays as two's-complement patterns,
so that q15 tables held as int16 go in and out as they are."""

import numpy as np
import pytest

import veltral


@pytest.mark.parametrize(
    "word, dtype",
    [
        (veltral.Word(bits=8, code="tc"), np.int8),
        (veltral.Word(bits=8, code="us"), np.int16),  # 0..255 needs nine bits
        (veltral.Word(), np.int16),
        (veltral.Word(bits=16, code="ob"), np.int16),
        (veltral.Word(bits=17, code="tc"), np.int32),
        (veltral.Word(bits=31, code="us"), np.int32),
        (veltral.Word(bits=32, code="us"), np.int64),
        (veltral.Word(bits=64, code="tc"), np.int64),
        (veltral.Word(bits=63, code="us"), np.int64),
    ],
)
def test_levels_come_in_the_smallest_signed_dtype(word, dtype):
    levels = word.levels(np.zeros((2, 3)))
    assert levels.dtype == np.dtype(dtype) and levels.shape == (2, 3)


@pytest.mark.parametrize(
    "word, values, levels",
    [
        (veltral.Word(code="tc"), [0.5, -0.25, -1.0, 0.99999, 1.5], [16384, -8192, -32768, 32767, 32767]),
        (veltral.Word(), [-0.00001, -0.5, -2.0], [0, -16384, -32767]),
        (veltral.Word(bits=8, code="ob"), [-1.0, 0.5, 0.0], [-128, 64, 0]),
        (veltral.Word(bits=8, code="us"), [0.5, -0.5, 0.99], [128, 0, 253]),
        (veltral.Word(code="tc", frac=17), [0.2, -0.1], [26214, -13107]),
        (veltral.Word(bits=8, code="tc", frac=-4), [1000.0, -77.0], [63, -5]),
        (veltral.Word(bits=64, code="tc", frac=0), [-2.0**63, 2.0**62], [-2**63, 2**62]),
    ],
)
def test_levels_and_back(word, values, levels):
    got = word.levels(values)
    assert got.tolist() == levels
    assert word.from_levels(got).tolist() == word.encode(values).tolist()
    assert word.from_levels(levels).tolist() == word.encode(values).tolist()
    assert word.decode(word.from_levels(got)).tolist() == word.quantize(values).tolist()


def test_int16_q15_tables_decode_as_they_are():
    w = veltral.Word(code="tc")
    q15 = np.array([-32768, -1024, -1, 0, 1, 32767], dtype=np.int16)
    assert w.decode(q15).tolist() == [x / 32768 for x in q15.tolist()]
    assert w.decode(q15).tolist() == w.decode(w.from_levels(q15)).tolist()
    assert w.levels(w.decode(q15)).tolist() == q15.tolist()
    # In any other code a negative value is the word of its 16-bit pattern.
    sm = veltral.Word()
    assert sm.decode(np.array([-1, -32768], dtype=np.int16)).tolist() == [
        sm.decode(0xFFFF), sm.decode(0x8000)]
    # A 12-bit word from an int16 array: -2048..-1 are its patterns.
    w12 = veltral.Word(bits=12, code="tc")
    assert w12.decode(np.array([-2048, -1], dtype=np.int16)).tolist() == [-1.0, -2.0**-11]
    with pytest.raises(ValueError, match="word -2049 at index 0 is not a 12-bit word"):
        w12.decode(np.array([-2049], dtype=np.int16))


@pytest.mark.parametrize(
    "word, levels, text",
    [
        (veltral.Word(code="tc"), [0, 32768], "level 32768 at index 1 is not a level of 16-bit "
                                              r"two's complement words \(-32768 to 32767\)"),
        (veltral.Word(), [-32768], r"level -32768 at index 0 .* \(-32767 to 32767\)"),
        (veltral.Word(bits=8, code="us"), np.array([3, -1], dtype=np.int8),
         r"level -1 at index 1 is not a level of 8-bit unsigned words \(0 to 255\)"),
        (veltral.Word(bits=8, code="ob"), np.array([200], dtype=np.uint8), "level 200 at index 0"),
        (veltral.Word(bits=64, code="tc"), np.array([2**63], dtype=np.uint64),
         "level 9223372036854775808 at index 0"),
    ],
)
def test_levels_outside_the_word(word, levels, text):
    with pytest.raises(ValueError, match=text):
        word.from_levels(levels)


def test_levels_take_what_levels_are_and_nothing_else():
    w = veltral.Word(code="tc")
    with pytest.raises(TypeError, match="integers"):
        w.from_levels([0.5])
    with pytest.raises(ValueError, match="64-bit unsigned words do not fit a signed integer dtype"):
        veltral.Word(bits=64, code="us").levels([0.5])
    with pytest.raises(OverflowError, match="at index 1 does not fit"):
        veltral.Word(code="tc", overflow="error").levels([0.5, 1.0])
    with pytest.raises(ValueError, match="value at index 0 is not a number"):
        w.levels([float("nan")])
    assert isinstance(w.levels(0.25), np.int16) and w.levels(0.25) == 8192
    assert isinstance(w.from_levels(-1), np.uint16) and w.from_levels(-1) == 0xFFFF

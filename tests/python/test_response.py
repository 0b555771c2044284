# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""Word.response against scipy.signal.freqz: lowpass, highpass and bandpass
designs of 31 to 1023 taps, in every code, on numbers of points that take
each way of the transform (a power of two, 2s and 5s, a large prime; fewer
points than taps)."""

import numpy as np
import pytest

import veltral

signal = pytest.importorskip("scipy.signal")

DESIGNS = {
    "lowpass-31": lambda: signal.firwin(31, 0.2),
    "highpass-101": lambda: signal.firwin(101, 0.3, pass_zero=False),
    "bandpass-255": lambda: signal.firwin(255, [0.2, 0.45], pass_zero=False),
    "lowpass-1023": lambda: signal.firwin(1023, 0.05, window=("kaiser", 8.0)),
    "bandpass-512": lambda: signal.firwin(512, [0.1, 0.3], pass_zero=False, window="blackman"),
}
WORDS = {
    "sm": veltral.Word(),
    "tc": veltral.Word(bits=12, code="tc", mode="convergent"),
    "ob": veltral.Word(bits=10, code="ob", mode="trunc"),
    "us": veltral.Word(bits=8, code="us", mode="floor"),
}


def freqz_magnitude(taps, n):
    w, h = signal.freqz(taps, worN=n + 1, include_nyquist=True)
    return w / (2 * np.pi), np.abs(h)


@pytest.mark.parametrize("n", [1024, 1000, 1021, 16])
@pytest.mark.parametrize("code", WORDS)
@pytest.mark.parametrize("design", DESIGNS)
def test_matches_freqz(design, code, n):
    taps = DESIGNS[design]()
    word = WORDS[code]
    f, values_db, quantized_db = word.response(taps, n=n)
    expected_f, values = freqz_magnitude(taps, n)
    _, quantized = freqz_magnitude(word.quantize(taps), n)
    assert f.dtype == values_db.dtype == quantized_db.dtype == np.float64
    assert f.shape == values_db.shape == quantized_db.shape == (n + 1,)
    np.testing.assert_array_equal(f, np.arange(n + 1) / (2 * n))
    np.testing.assert_allclose(f, expected_f, rtol=0, atol=1e-15)
    np.testing.assert_allclose(10 ** (values_db / 20), values, rtol=0, atol=1e-9)
    np.testing.assert_allclose(10 ** (quantized_db / 20), quantized, rtol=0, atol=1e-9)


def test_default_points_and_the_quantized_taps():
    taps = signal.firwin(63, 0.25)
    # Four fraction bits leave the small taps at zero: the quantized
    # response is that of the taps the words keep, not of the values.
    word = veltral.Word(bits=6, frac=4, code="tc")
    f, values_db, quantized_db = word.response(taps)
    assert len(f) == 1025
    _, kept = freqz_magnitude(word.quantize(taps), 1024)
    np.testing.assert_allclose(10 ** (quantized_db / 20), kept, rtol=0, atol=1e-12)
    assert np.max(np.abs(quantized_db - values_db)) > 1


def test_taps_that_pass_nothing():
    f, values_db, quantized_db = veltral.Word().response([0.0, 1e-9, -1e-9, 0.0], n=16)
    assert np.all(quantized_db == -np.inf)
    assert np.all(values_db < -170)
    # Two equal taps cancel exactly at 0.5.
    _, values_db, _ = veltral.Word().response([0.5, 0.5], n=16)
    assert values_db[-1] == -np.inf and values_db[0] == 0.0


@pytest.mark.parametrize(
    "arguments, error, text",
    [
        (([0.5], 15), ValueError, "n must be 16 to 1048576, not 15"),
        (([0.5], 2**20 + 1), ValueError, "n must be 16 to 1048576, not 1048577"),
        (([0.5], 16.0), TypeError, "n must be an integer or None, not float"),
        (([0.5], None), TypeError, "n must be an integer, not None"),
        (([[0.5, 0.25]], 16), ValueError, "the taps must be a one-dimensional array, not one of 2"),
        ((0.5, 16), ValueError, "the taps must be a one-dimensional array, not one of 0"),
        (([0.5, np.nan], 16), ValueError, "value at index 1 is not a number"),
        (([0.5, -np.inf], 16), ValueError, "value at index 1 is infinite"),
    ],
)
def test_refuses(arguments, error, text):
    with pytest.raises(error, match=text.replace("(", r"\(")):
        veltral.Word().response(*arguments)


def test_overflow_error_as_quantize_gives_it():
    with pytest.raises(veltral.WordOverflowError) as raised:
        veltral.Word(overflow="error").response([0.5, 1.5], n=16)
    assert raised.value.index == 1


def fixed(value, decimals):
    """As veltral-convert writes a number: "-inf", "inf", no "-" before zeros alone."""
    if np.isinf(value):
        return "-inf" if value < 0 else "inf"
    text = f"{value:.{decimals}f}"
    return text[1:] if text.startswith("-") and set(text[1:]) <= set("0.") else text


def plain_figures(f, quantized_db, difference_db):
    """The largest difference (its sign kept, the first of equal ones) and
    the highest lobe of the quantized response below -20 dB, by their
    definition."""
    largest = max(range(len(f)), key=lambda k: (abs(difference_db[k]), -k))
    lobes = [
        k
        for k in range(len(f))
        if quantized_db[k] < -20
        and (k == 0 or quantized_db[k] >= quantized_db[k - 1])
        and (k + 1 == len(f) or quantized_db[k] >= quantized_db[k + 1])
    ]
    floor = max(lobes, key=lambda k: (quantized_db[k], -k)) if lobes else None
    return largest, floor


@pytest.mark.parametrize("code", WORDS)
@pytest.mark.parametrize("design", ["lowpass-31", "highpass-101", "bandpass-255", "lowpass-1023"])
def test_convert_response_matches_freqz_and_word_response(convert, tmp_path, design, code):
    taps = DESIGNS[design]()
    word = WORDS[code]
    path = tmp_path / "taps.dat"
    path.write_text("".join(repr(float(t)) + "\n" for t in taps))
    n = 1000
    result = convert(
        "--bits", str(word.bits), "--code", code, "-m", word.mode, "--response", str(n), str(path)
    )
    assert result.returncode == 0, result.stderr
    rows = [line.split("\t") for line in result.stdout.decode().splitlines()]
    assert len(rows) == n + 1 and all(len(row) == 4 for row in rows)
    # The same figures as Word.response, written with 6 and 4 decimals.
    f, values_db, quantized_db = word.response(taps, n=n)
    difference_db = np.where(quantized_db == values_db, 0.0, quantized_db - values_db)
    for k, row in enumerate(rows):
        assert row == [
            fixed(f[k], 6),
            fixed(values_db[k], 4),
            fixed(quantized_db[k], 4),
            fixed(difference_db[k], 4),
        ], k
    # And within their rounding of scipy's, wherever a level is well defined.
    _, values = freqz_magnitude(taps, n)
    _, quantized = freqz_magnitude(word.quantize(taps), n)
    for column, magnitudes in ((1, values), (2, quantized)):
        printed = np.array([float(row[column]) for row in rows])
        defined = magnitudes > 1e-6
        assert np.all(np.abs(printed[defined] - 20 * np.log10(magnitudes[defined])) <= 5.01e-5)
    largest, floor = plain_figures(f, quantized_db, difference_db)
    expected = (
        f"veltral-convert: response: largest difference {fixed(difference_db[largest], 4)} dB "
        f"at f {fixed(f[largest], 6)}; "
        + (
            f"stopband floor {fixed(quantized_db[floor], 4)} dB at f {fixed(f[floor], 6)}"
            if floor is not None
            else "no stopband floor (no lobe below -20 dB)"
        )
    )
    assert result.stderr.decode().splitlines()[-1] == expected

# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""threads= of the whole-array calls: the same words, values, reports and
errors, bit for bit, for any number of threads, and the same as the calls
on pieces too small to be shared out."""

import functools
import os
import threading

import numpy as np
import pytest

import veltral

# The engine cuts an array into blocks of this many values and shares the
# blocks among the threads: sizes around it meet every border case.
BLOCK = 1 << 16
SIZES = [0, 1, BLOCK - 1, BLOCK, BLOCK + 1, 3 * BLOCK + 5, 9 * BLOCK + 1]
THREADS = [1, 2, 3, 8]
# Smaller than a block and no divisor of it: the pieces straddle the borders.
PIECE = 10_007

WORDS = [
    veltral.Word(),
    veltral.Word(bits=8, frac=5, code="ob", mode="half-odd"),
    veltral.Word(bits=24, frac=20, code="tc", mode="convergent", overflow="wrap"),
    veltral.Word(bits=64, frac=30, code="us", mode="floor"),
]


def values(n):
    """Values in and beyond -2..2, with exact ties of every word above,
    zeros of both signs, huge ones and infinities."""
    rng = np.random.default_rng(n)
    x = rng.uniform(-2.5, 2.5, n)
    x[1::7] = rng.integers(-300, 300, x[1::7].size) / 2.0**6 + 2.0**-7
    x[2::13] = -0.0
    x[3::17] = 0.0
    x[4::101] = 1e300
    x[5::1009] = -np.inf
    return x


@functools.lru_cache(maxsize=None)
def plain(word_index, n):
    """The values and the calls' results on pieces, on one thread."""
    w = WORDS[word_index]
    x = values(n)

    def pieces(call, data):
        parts = [call(data[i:i + PIECE], threads=1) for i in range(0, n, PIECE)]
        return np.concatenate(parts) if parts else call(data, threads=1)

    words = pieces(w.encode, x)
    return x, words, pieces(w.decode, words), pieces(w.quantize, x)


def same_bits(a, b):
    return a.dtype == b.dtype and np.array_equal(a.view(np.uint64), b.view(np.uint64))


CASES = [(w, n) for w in range(len(WORDS)) for n in SIZES]


def case_id(case):
    w, n = case
    return "%s-%d" % (WORDS[w], n)


@pytest.mark.parametrize("threads", THREADS)
@pytest.mark.parametrize("case", CASES, ids=[case_id(c) for c in CASES])
def test_words_and_values_the_same_for_any_threads(case, threads):
    w = WORDS[case[0]]
    x, words, decoded, quantized = plain(*case)
    encoded = w.encode(x, threads=threads)
    assert encoded.dtype == w.dtype and encoded.shape == x.shape
    assert np.array_equal(encoded, words)
    assert np.array_equal(encoded, w.encode(x, threads=1))
    assert same_bits(w.decode(words, threads=threads), decoded)
    assert same_bits(w.decode(words, threads=threads), w.decode(words, threads=1))
    # Signed words take the engine's other way of reading them.
    if w.bits < 64:
        assert same_bits(w.decode(words.astype(np.int64), threads=threads), decoded)
    assert same_bits(w.quantize(x, threads=threads), quantized)
    assert same_bits(w.quantize(x, threads=threads), w.quantize(x, threads=1))
    if w.bits < 64 or w.code != "us":  # no signed dtype holds 64-bit unsigned levels
        levels = w.levels(x, threads=threads)
        assert np.array_equal(levels, w.levels(x, threads=1))
        assert np.array_equal(w.from_levels(levels, threads=threads), words)


def figures(report):
    return (report.count, report.saturated, report.saturated_indices, report.max_error,
            report.max_error_index, report.mean_error, report.rms_error, report.sqnr_db,
            repr(report))


def pieces_report(w, x):
    """What the reports of the pieces give of the whole's: count, overflows,
    the first five of them, the largest error (the first of equal ones)."""
    count = saturated = 0
    indices = []
    largest, largest_index = 0.0, None
    for start in range(0, x.size, PIECE):
        part = w.report(x[start:start + PIECE], threads=1)
        count += part.count
        saturated += part.saturated
        indices += [start + i for i in part.saturated_indices]
        if largest_index is None or abs(part.max_error) > abs(largest):
            largest, largest_index = part.max_error, start + part.max_error_index
    return count, saturated, indices[:5], largest, largest_index


@pytest.mark.parametrize("threads", THREADS)
@pytest.mark.parametrize("case", CASES, ids=[case_id(c) for c in CASES])
def test_reports_the_same_for_any_threads(case, threads):
    w = WORDS[case[0]]
    x = plain(*case)[0]
    x = np.where(np.isinf(x), 0.5, x)  # infinite errors would hide the sums
    report = w.report(x, threads=threads)
    assert figures(report) == figures(w.report(x, threads=1))
    assert figures(report)[:5] == pieces_report(w, x)
    assert report.count == x.size


@pytest.mark.parametrize("threads", THREADS)
@pytest.mark.parametrize("largest", [BLOCK - 1, BLOCK, 5 * BLOCK + 17, 9 * BLOCK])
def test_report_places_in_late_blocks(largest, threads):
    """The places a report names are counted in the whole array."""
    w = veltral.Word(bits=8, frac=7, code="tc")
    x = np.zeros(9 * BLOCK + 1)
    x[BLOCK::BLOCK // 4] = 0.25 / 128  # errors of -0.25 units
    x[largest] = 0.375 / 128  # the largest, -0.375 units
    report = w.report(x, threads=threads)
    assert (report.max_error, report.max_error_index) == (-0.375, largest)
    overflows = [largest, 6 * BLOCK, 6 * BLOCK + 1, 7 * BLOCK - 1, 8 * BLOCK + 2, 9 * BLOCK - 1]
    overflows = sorted(set(overflows))
    x[overflows] = 3.0
    report = w.report(x, threads=threads)
    assert report.count == x.size
    assert report.saturated == len(overflows)
    assert report.saturated_indices == overflows[:5]
    assert report.max_error_index == overflows[0]


@pytest.mark.parametrize("threads", THREADS)
@pytest.mark.parametrize("place", [0, BLOCK - 1, BLOCK, 8 * BLOCK + 3])
@pytest.mark.parametrize("large", [0.7, -3.2, 1e9])
def test_fit_the_same_for_any_threads(place, large, threads):
    x = values(9 * BLOCK + 1)
    x = np.where(np.abs(x) <= 2.5, x, 0.0) * 1e-300  # the place's value decides
    x[place] = large
    fitted = veltral.Word.fit(x, bits=20, code="tc", threads=threads)
    assert fitted == veltral.Word.fit(x, bits=20, code="tc", threads=1)
    # Every piece's word must hold its values: the whole's is the narrowest.
    narrowest = min(veltral.Word.fit(x[i:i + PIECE], bits=20, code="tc", threads=1).frac
                    for i in range(0, x.size, PIECE))
    assert fitted.frac == narrowest


N = 9 * BLOCK + 1
# (earlier, later) places of faults: in an early and a late block, on both
# sides of a border, at the ends.
PLACES = [(BLOCK + 3, 8 * BLOCK + 10), (BLOCK - 1, BLOCK), (5, N - 1), (0, 7 * BLOCK)]


def faulty(places_and_values, fill=0.25):
    x = np.full(N, fill)
    for place, value in places_and_values:
        x[place] = value
    return x


def raised(call, error):
    with pytest.raises(error) as caught:
        call()
    return caught.value


@pytest.mark.parametrize("threads", THREADS + [None])
@pytest.mark.parametrize("early, late", PLACES)
@pytest.mark.parametrize("name", ["encode", "quantize"])
def test_the_first_overflow_in_array_order(name, early, late, threads):
    w = veltral.Word(overflow="error")
    call = getattr(w, name)
    # The later fault is the larger value, the earlier one the smaller.
    x = faulty([(late, 9.0), (early, -1.5)])
    error = raised(lambda: call(x, threads=threads), veltral.WordOverflowError)
    assert (error.index, error.value) == (early, -1.5)
    assert str(error) == str(raised(lambda: call(x, threads=1), veltral.WordOverflowError))
    assert ("index %d " % early) in str(error)
    # A NaN later than the overflow is not met; one before it is.
    error = raised(lambda: call(faulty([(late, np.nan), (early, 7.0)]), threads=threads),
                   veltral.WordOverflowError)
    assert (error.index, error.value) == (early, 7.0)
    error = raised(lambda: call(faulty([(late, 7.0), (early, np.nan)]), threads=threads),
                   ValueError)
    assert not isinstance(error, OverflowError)
    assert str(error) == "value at index %d is not a number (NaN)" % early


@pytest.mark.parametrize("threads", THREADS + [None])
@pytest.mark.parametrize("early, late", PLACES)
@pytest.mark.parametrize("name", ["encode", "quantize", "report", "fit"])
def test_the_first_nan_in_array_order(name, early, late, threads):
    w = veltral.Word(overflow="saturate")
    calls = {
        "encode": w.encode,
        "quantize": w.quantize,
        "report": w.report,
        "fit": lambda x, threads: veltral.Word.fit(x, threads=threads),
    }
    x = faulty([(late, np.nan), (early, -np.nan)])
    error = raised(lambda: calls[name](x, threads=threads), ValueError)
    assert str(error) == "value at index %d is not a number (NaN)" % early


@pytest.mark.parametrize("threads", THREADS + [None])
@pytest.mark.parametrize("early, late", PLACES)
@pytest.mark.parametrize("dtype", [np.uint16, np.int32])
def test_the_first_word_outside_in_array_order(dtype, early, late, threads):
    w = veltral.Word(bits=12, frac=11, code="tc")
    words = np.full(N, 0x234, dtype=dtype)
    words[late] = 0xFFFF
    # A signed array's -2048..-1 are 12-bit patterns: -2049 is none.
    words[early] = 0x1FFF if dtype == np.uint16 else -2049
    error = raised(lambda: w.decode(words, threads=threads), ValueError)
    assert str(error) == "word %d at index %d is not a 12-bit word" % (words[early], early)


@pytest.mark.parametrize("threads", THREADS + [None])
@pytest.mark.parametrize("early, late", PLACES)
def test_the_first_level_outside_in_array_order(early, late, threads):
    w = veltral.Word(bits=12, frac=11, code="tc")
    levels = np.full(N, -5, dtype=np.int32)
    levels[late] = 2048
    levels[early] = -2049
    error = raised(lambda: w.from_levels(levels, threads=threads), ValueError)
    assert str(error).startswith("level -2049 at index %d is not a level" % early)


ARRAY_CALLS = {
    "encode": lambda x, threads: veltral.Word().encode(x, threads=threads),
    "decode": lambda x, threads: veltral.Word().decode(np.zeros(x.size, np.uint16),
                                                       threads=threads),
    "quantize": lambda x, threads: veltral.Word().quantize(x, threads=threads),
    "report": lambda x, threads: veltral.Word().report(x, threads=threads),
    "fit": lambda x, threads: veltral.Word.fit(x, threads=threads),
    "levels": lambda x, threads: veltral.Word().levels(x, threads=threads),
    "from_levels": lambda x, threads: veltral.Word().from_levels(np.zeros(x.size, np.int16),
                                                                 threads=threads),
}


@pytest.mark.parametrize(
    "threads, error, text",
    [
        (0, ValueError, "threads must be 1 to 64, not 0$"),
        (-1, ValueError, "threads must be 1 to 64, not -1$"),
        (65, ValueError, "threads must be 1 to 64, not 65$"),
        (2**70, ValueError, "threads must be 1 to 64, not 1180591620717411303424$"),
        (np.int64(-8), ValueError, "not -8$"),
        (1.5, TypeError, "threads must be an integer or None, not float$"),
        (4.0, TypeError, "not float$"),
        ("2", TypeError, "not str$"),
        (True, TypeError, "not bool$"),
        (np.float64(2), TypeError, "not float64$"),
    ],
)
@pytest.mark.parametrize("name", ARRAY_CALLS)
def test_bad_thread_counts(name, threads, error, text):
    with pytest.raises(error, match=text):
        ARRAY_CALLS[name](np.zeros(3), threads)


@pytest.mark.parametrize("threads", [None, 1, 64, np.uint8(5), np.int64(2)])
def test_good_thread_counts(threads):
    x = values(2 * BLOCK + 1)
    w = veltral.Word(bits=18, code="tc")
    assert np.array_equal(w.encode(x, threads=threads), w.encode(x, threads=1))


@pytest.mark.parametrize("name", ["encode", "quantize", "report"])
def test_threads_is_a_keyword(name):
    with pytest.raises(TypeError):
        getattr(veltral.Word(), name)(np.zeros(3), 2)


def tasks():
    """The threads of this process, as the system counts them."""
    return len(os.listdir("/proc/self/task"))


# Long calls of each kind, on 12 million values or words of 64 bits.
BUSY = veltral.Word(bits=64, frac=40, code="tc")
BUSY_CALLS = {
    "encode": lambda x, w, threads: BUSY.encode(x, threads=threads),
    "decode": lambda x, w, threads: BUSY.decode(w, threads=threads),
    "quantize": lambda x, w, threads: BUSY.quantize(x, threads=threads),
    "report": lambda x, w, threads: BUSY.report(x, threads=threads),
    "fit": lambda x, w, threads: veltral.Word.fit(x, bits=64, code="tc", threads=threads),
    "levels": lambda x, w, threads: BUSY.levels(x, threads=threads),
    "from_levels": lambda x, w, threads: BUSY.from_levels(w.view(np.int64), threads=threads),
}


@pytest.fixture(scope="module")
def busy_data():
    x = np.linspace(-1e6, 1e6, 12_000_000)
    return x, BUSY.encode(x)


@pytest.mark.skipif(not os.path.isdir("/proc/self/task"), reason="needs /proc/self/task")
@pytest.mark.parametrize("threads", [1, 4])
@pytest.mark.parametrize("name", BUSY_CALLS)
def test_a_call_runs_on_the_threads_it_is_given(busy_data, name, threads):
    """The threads seen while the call runs in a thread of its own: that one,
    and on 4 the engine's helpers (at least two of its three at once)."""
    before = tasks()
    worker = threading.Thread(target=BUSY_CALLS[name], args=(*busy_data, threads))
    most = before
    worker.start()
    while worker.is_alive():
        most = max(most, tasks())
    worker.join()
    if threads == 1:
        assert most - before <= 1
    else:
        assert most - before >= 3, "at most %d threads beside the caller's" % (most - before - 1)

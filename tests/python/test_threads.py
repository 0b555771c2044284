# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""Long calls release the GIL: while one runs in a thread, Python code in
another keeps running all along."""

import threading
import time

import numpy as np
import pytest

import veltral

N = 3_000_000
WORD = veltral.Word(bits=64, frac=40, code="tc")


@pytest.fixture(scope="module")
def data(tmp_path_factory):
    folder = tmp_path_factory.mktemp("threads")
    # Huge values take the quantizer's long way, so that encode lasts.
    values = np.linspace(-1e300, 1e300, N)
    words = WORD.encode(np.linspace(-1e6, 1e6, N))
    veltral.write(folder / "samples.dat", words, WORD, "values")
    veltral.write(folder / "words.memh", words, WORD)
    return folder, values, words


# The array calls on one thread, so that they last long enough to tell: on
# more they release the GIL in the same place.
CALLS = {
    "encode": lambda d: WORD.encode(d[1], threads=1),
    "quantize": lambda d: WORD.quantize(d[1], threads=1),
    "report": lambda d: WORD.report(d[1], threads=1),
    "fit": lambda d: veltral.Word.fit(d[1], bits=64, code="tc", threads=1),
    "decode": lambda d: WORD.decode(d[2], threads=1),
    "levels": lambda d: WORD.levels(d[1], threads=1),
    "from_levels": lambda d: WORD.from_levels(d[2].view(np.int64), threads=1),
    "read_samples": lambda d: veltral.read_samples(d[0] / "samples.dat"),
    "write": lambda d: veltral.write(d[0] / "out.coe", d[2], WORD, "coe", radix="dec"),
    "read": lambda d: veltral.read(d[0] / "words.memh", WORD),
}


@pytest.mark.parametrize("name", CALLS)
def test_other_threads_run_during_the_call(data, name):
    window = []

    def work():
        window.append(time.perf_counter())
        CALLS[name](data)
        window.append(time.perf_counter())

    worker = threading.Thread(target=work)
    ticks = []
    worker.start()
    while worker.is_alive():
        ticks.append(time.perf_counter())
    worker.join()
    start, end = window
    inside = [start] + [t for t in ticks if start < t < end] + [end]
    longest_gap = max(b - a for a, b in zip(inside, inside[1:]))
    # Holding the GIL would leave one gap of nearly the whole call.
    assert end - start > 0.005, "the call was too short to tell"
    assert longest_gap < 0.5 * (end - start), (name, longest_gap, end - start)

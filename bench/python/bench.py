# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""The Python module against numpy's own ways, side by side in one run.

    bench.py SAMPLES WORK_FOLDER

SAMPLES is a sample file (one value a line); the values are also used as
the array of the encode figure. The word is 16-bit two's complement,
rounded (ties away from zero), saturated. Prints:
  1. w.encode(x) against np.clip(np.round(x * 2**15), -2**15, 2**15 - 1)
     .astype(np.int16) (which rounds ties to even, not the same rule):
     goal at most 1.0x its time;
  1b. w.decode(words) of those words against words.view(np.int16) / 2**15
     (the same values for these words): goal at most 1.0x its time;
  2. read_samples + encode + write(..., "memh") against np.loadtxt + the
     idiom + np.savetxt(fmt="%04X"): goal at least 5x faster;
  3. the peak memory of each, above the process before the input: goal no
     more than the input and output arrays plus 16 MiB; also of read() of a
     64-byte MIF of 10**8 words in one range ("[0..5F5E0FF] : 1;"), 190 MiB
     of uint16: goal no more than its result plus 16 MiB;
  4. encode, decode (of the words) and report of the values on threads=1
     against threads=8, their results checked to be the same.
Figures 1, 1b and 2 take threads= by default (the machine's cores, at most 8).
Times are the median of several runs, alternating between the two sides.
"""

import os
import statistics
import subprocess
import sys
import time

import numpy as np

import veltral

WORD = veltral.Word(bits=16, code="tc")
MIB = 1 << 20


def idiom(x):
    return np.clip(np.round(x * 2**15), -(2**15), 2**15 - 1).astype(np.int16)


def timed(call, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return times


def side_by_side(ours, theirs, rounds, runs_each=1):
    """Median seconds of each, their runs alternating."""
    mine, other = [], []
    for _ in range(rounds):
        mine += timed(ours, runs_each)
        other += timed(theirs, runs_each)
    return statistics.median(mine), min(mine), statistics.median(other), min(other)


def pipeline_ours(samples, out):
    veltral.write(out, WORD.encode(veltral.read_samples(samples)), WORD, "memh")


def pipeline_numpy(samples, out):
    np.savetxt(out, idiom(np.loadtxt(samples)).view(np.uint16), fmt="%04X")


def rss_kib(field):
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError(field)


def child(job, samples, out):
    """Runs one job in this (fresh) process; prints its peak above the start."""
    base = rss_kib("VmRSS")
    if job == "encode-ours":
        x = np.random.default_rng(1).uniform(-1.2, 1.2, int(out))
        arrays = x.nbytes + WORD.encode(x).nbytes
    elif job == "encode-numpy":
        x = np.random.default_rng(1).uniform(-1.2, 1.2, int(out))
        arrays = x.nbytes + idiom(x).nbytes
    elif job == "read-range-mif":
        arrays = veltral.read(out, veltral.Word(), "mif").nbytes
    elif job == "pipeline-ours":
        x = veltral.read_samples(samples)
        words = WORD.encode(x)
        veltral.write(out, words, WORD, "memh")
        arrays = x.nbytes + words.nbytes
    else:
        x = np.loadtxt(samples)
        words = idiom(x)
        np.savetxt(out, words.view(np.uint16), fmt="%04X")
        arrays = x.nbytes + words.nbytes
    print((rss_kib("VmHWM") - base) * 1024, arrays)


def peak(job, samples, out):
    done = subprocess.run([sys.executable, __file__, "--child", job, samples, out],
                          capture_output=True, text=True, check=True)
    extra, arrays = map(int, done.stdout.split())
    return extra, arrays


def main():
    if sys.argv[1] == "--child":
        child(*sys.argv[2:])
        return
    samples, work = sys.argv[1], sys.argv[2]
    x = veltral.read_samples(samples)
    n = x.size
    print("%d values, %s; numpy %s, veltral %s" % (n, WORD, np.__version__, veltral.__version__))

    exact = WORD.encode(x)
    rounded = idiom(x).view(np.uint16)
    print("the idiom's words differ from the exact ones in %d places (ties to even)"
          % np.count_nonzero(exact != rounded))
    ours, ours_min, theirs, theirs_min = side_by_side(lambda: WORD.encode(x), lambda: idiom(x), 9)
    print("\n1. encode: w.encode %.1f ms (best %.1f), numpy idiom %.1f ms (best %.1f): "
          "%.2fx its time (goal <= 1.0x)"
          % (ours * 1e3, ours_min * 1e3, theirs * 1e3, theirs_min * 1e3, ours / theirs))

    ours, ours_min, theirs, theirs_min = side_by_side(
        lambda: WORD.decode(exact), lambda: exact.view(np.int16) / 2**15, 9)
    same = WORD.decode(exact).tobytes() == (exact.view(np.int16) / 2**15).tobytes()
    print("\n1b. decode: w.decode %.1f ms (best %.1f), words.view(np.int16) / 2**15 %.1f ms "
          "(best %.1f): %.2fx its time (goal <= 1.0x); values %s"
          % (ours * 1e3, ours_min * 1e3, theirs * 1e3, theirs_min * 1e3, ours / theirs,
             "identical" if same else "DIFFER"))

    ours_out = os.path.join(work, "ours.memh")
    numpy_out = os.path.join(work, "numpy.memh")
    ours, ours_min, theirs, theirs_min = side_by_side(
        lambda: pipeline_ours(samples, ours_out), lambda: pipeline_numpy(samples, numpy_out), 2)
    same = open(ours_out, "rb").read() == open(numpy_out, "rb").read()
    print("\n2. read + encode + write memh: veltral %.2f s (best %.2f), "
          "np.loadtxt + idiom + np.savetxt %.2f s (best %.2f): %.1fx faster (goal >= 5x); "
          "files %s" % (ours, ours_min, theirs, theirs_min, theirs / ours,
                        "identical" if same else "differ (ties)"))

    print("\n3. peak memory above the process before the input:")
    range_mif = os.path.join(work, "range.mif")
    with open(range_mif, "w") as mif:
        mif.write("WIDTH=16;\nDEPTH=100000000;\nCONTENT BEGIN\n[0..5F5E0FF] : 1;\nEND;\n")
    for job, argument in (("encode-ours", str(n)), ("encode-numpy", str(n)),
                          ("pipeline-ours", ours_out), ("pipeline-numpy", numpy_out),
                          ("read-range-mif", range_mif)):
        extra, arrays = peak(job, samples, argument)
        print("   %-15s %7.1f MiB; arrays %6.1f MiB; beyond them %6.1f MiB%s"
              % (job, extra / MIB, arrays / MIB, (extra - arrays) / MIB,
                 "" if job.endswith("numpy") else " (goal <= 16)"))

    thread_figures(x)


def thread_figures(x):
    words = WORD.encode(x, threads=1)
    calls = {
        "encode": lambda threads: WORD.encode(x, threads=threads),
        "decode": lambda threads: WORD.decode(words, threads=threads),
        "report": lambda threads: WORD.report(x, threads=threads),
    }
    print("\n4. threads=1 against threads=8 (%d cores):" % os.cpu_count())
    for name, call in calls.items():
        one, one_min, eight, eight_min = side_by_side(lambda: call(1), lambda: call(8), 9)
        a, b = call(1), call(8)
        same = repr(a) == repr(b) if name == "report" else a.tobytes() == b.tobytes()
        print("   %-6s threads=1 %6.1f ms (best %6.1f), threads=8 %6.1f ms (best %6.1f): "
              "%.1fx faster; results %s" % (name, one * 1e3, one_min * 1e3, eight * 1e3,
                                            eight_min * 1e3, one / eight,
                                            "identical" if same else "DIFFER"))


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT
"""Times commands in alternation, one run of each per round, so that a
shared host's changing load falls on all of them alike; hyperfine runs each
command's runs in a row instead. Prints each command's median and minimum
and, for each pair asked for, the median and minimum of the ratios taken
round by round.

Usage: alternate.py ROUNDS NAME=COMMAND... [--ratio NAME/NAME]...
Each COMMAND runs through sh -c, its standard output to /dev/null, after
one warm-up run."""
import statistics
import subprocess
import sys
import time


def main(argv):
    rounds = int(argv[0])
    commands, ratios = [], []
    rest = iter(argv[1:])
    for arg in rest:
        if arg == "--ratio":
            ratios.append(next(rest).split("/"))
        else:
            name, command = arg.split("=", 1)
            commands.append((name, command))
    times = {name: [] for name, _ in commands}

    def run(command):
        start = time.perf_counter()
        result = subprocess.run(["sh", "-c", command], stdout=subprocess.DEVNULL)
        if result.returncode != 0:
            sys.exit(f"failed ({result.returncode}): {command}")
        return time.perf_counter() - start

    for _, command in commands:
        run(command)
    for _ in range(rounds):
        for name, command in commands:
            times[name].append(run(command))
    for name, _ in commands:
        print(f"  {name:34} median {statistics.median(times[name]) * 1000:8.1f} ms   "
              f"min {min(times[name]) * 1000:8.1f} ms")
    for a, b in ratios:
        each = [x / y for x, y in zip(times[a], times[b])]
        print(f"  {a} / {b}: median {statistics.median(each):.2f}, "
              f"min {min(each):.2f} (round by round, {rounds} rounds)")


if __name__ == "__main__":
    main(sys.argv[1:])

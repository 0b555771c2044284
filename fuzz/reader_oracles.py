# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""The readers of c, sv, vhdl and ihex files against the tools that read
such files for real: the C compiler, Verilator, GHDL and srec_cat.

    reader_oracles.py SECONDS WORK_FOLDER [SEED]

Makes random files of each of the four formats, near the forms people and
our writers write (literals of every base and size, signs, suffixes,
comments, white space, byte-order marks, records of any length and order)
and some beyond them, for random words. For each file the real tool
accepts (compiles, analyses, builds, converts without an error), veltral's
reader (the Python module, as veltral-convert --decode reads) must give the
same words or an error, never other words. A file that breaks the rule is
kept in WORK_FOLDER/mismatch-N with what each side gave; the exit status
is 1 when there is one. Prints, for each format, how many files were made,
how many the tool accepted, and of those how many veltral read alike and
how many it refused.
"""

import os
import random
import re
import shutil
import subprocess
import sys
import time

import veltral

CODES = ["sm", "tc", "ob", "us"]


class Word:
    """A random word: bits, code, and the integer its words stand for."""

    def __init__(self, rng, widths):
        self.bits = rng.choice(widths)
        self.code = rng.choice(CODES)
        self.word = veltral.Word(bits=self.bits, code=self.code)

    def level(self, w):
        n = self.bits
        if self.code == "tc":
            return w - (1 << n) if w >> (n - 1) else w
        if self.code == "sm":
            magnitude = w & ((1 << (n - 1)) - 1)
            return -magnitude if w >> (n - 1) else magnitude
        if self.code == "ob":
            return w - (1 << (n - 1))
        return w

    def random_word(self, rng):
        """A word of the format, often at or near its ends."""
        n = self.bits
        return rng.choice([0, 1, (1 << n) - 1, 1 << (n - 1), (1 << (n - 1)) - 1,
                           rng.getrandbits(n), rng.getrandbits(n), rng.getrandbits(max(1, n // 2))])


def ours(path, word, fmt, **keywords):
    """veltral's words of the file, or None for an error it names."""
    try:
        return [int(w) for w in veltral.read(path, word.word, fmt, **keywords)]
    except veltral.WordFileError:
        return None


def run(arguments, folder, timeout=120):
    return subprocess.run(arguments, cwd=folder, capture_output=True, timeout=timeout)


def maybe(rng, p):
    return rng.random() < p


def space(rng):
    """White space and comments between two tokens, C's and SV's."""
    pieces = [" ", "", "\n", "\t", "  ", " /* c */ ", "\r\n", " // c\n", "/**/"]
    return "".join(rng.choice(pieces) for _ in range(rng.randint(0, 2)))


def mark(rng):
    return "\ufeff" if maybe(rng, 0.05) else ""


# --- C ---------------------------------------------------------------------

C_SUFFIXES = ["", "", "", "u", "U", "l", "L", "ul", "UL", "lu", "LL", "ll", "ull", "LLU", "uLL",
              "lL", "uu"]


def c_literal(rng, value):
    """A C literal of the integer value (>= 0), in a random base."""
    base = rng.choice(["hex", "hex", "dec", "dec", "oct"])
    if base == "hex":
        digits = "%x" % value
        digits = digits.upper() if maybe(rng, 0.5) else digits
        return rng.choice(["0x", "0X"]) + "0" * rng.randint(0, 1) + digits
    if base == "oct":
        return "0" + ("%o" % value if value else "")
    return "%d" % value


def c_file(rng, word):
    n = word.bits
    width = next(w for w in (8, 16, 32, 64) if w >= n)
    if maybe(rng, 0.2) and width < 64:
        width *= 2
    kind = rng.choice(["uint", "uint", "int", "int", "unsigned short", "int", "long long",
                       "short", "word"])
    if kind == "uint":
        ctype, is_signed = "uint%d_t" % width, False
    elif kind == "int":
        ctype, is_signed = "int%d_t" % width, True
    elif kind == "unsigned short":
        ctype, is_signed, width = kind, False, 16
    elif kind == "long long":
        ctype, is_signed, width = kind, True, 64
    elif kind == "short":
        ctype, is_signed, width = kind, True, 16
    else:  # a type the reader cannot tell
        ctype, is_signed = "word_t", True
    count = rng.randint(1, 24)
    items = []
    for _ in range(count):
        w = word.random_word(rng)
        if is_signed and word.code in ("sm", "tc"):
            value = word.level(w)
        else:
            value = w
        if maybe(rng, 0.05):
            value += rng.choice([1, -1, 1 << n])
        if value < 0 and maybe(rng, 0.3) and value <= -2:
            items.append("(-%s - 1)" % c_literal(rng, -value - 1))
            continue
        text = ("-" if value < 0 else rng.choice(["", "", "", "+"])) + c_literal(rng, abs(value))
        items.append(text + rng.choice(C_SUFFIXES))
    size = rng.choice(["", str(count), str(count), str(count + rng.choice([-1, 1]))])
    body = ("," + space(rng)).join(items) + ("," if maybe(rng, 0.3) else "")
    preamble = rng.choice(["", "/* t: words. */\n", "// t\n", "#define T_COUNT %d\n" % count,
                           "struct s { int a; };\n"])
    text = (mark(rng) + preamble + "#include <stdint.h>\n" + "typedef int32_t word_t;\n"
            "static const %s t[%s] = {%s%s%s};\n" % (ctype, size, space(rng), body, space(rng)))
    return text, ctype, is_signed, width


def check_c(rng, folder, word, report):
    text, ctype, is_signed, width = c_file(rng, word)
    header = os.path.join(folder, "t.h")
    with open(header, "w", encoding="utf-8", newline="") as out:
        out.write(text)
    with open(os.path.join(folder, "main.c"), "w") as out:
        out.write('#include <stdio.h>\n#include "t.h"\nint main(void) {\n'
                  '    for (unsigned long i = 0; i < sizeof t / sizeof t[0]; ++i)\n'
                  '        printf("%s\\n", (%s)t[i]);\n    return 0;\n}\n'
                  % ("%lld" if is_signed else "%llu",
                     "long long" if is_signed else "unsigned long long"))
    built = run(["gcc", "-std=c11", "-o", "main", "main.c"], folder)
    if built.returncode != 0:
        return report.refused("c")
    values = [int(v) for v in run(["./main"], folder).stdout.split()]
    if not is_signed:
        values = [v % (1 << width) for v in values]
    read = ours(header, word, "c")
    if read is None:
        return report.accepted("c", False, [header], word)
    mine = [word.level(w) if is_signed and word.code in ("sm", "tc") else w for w in read]
    if mine != values:
        report.mismatch("c", folder, [header, os.path.join(folder, "main.c")], word, values, mine)
    else:
        report.accepted("c", True)


# --- SystemVerilog -----------------------------------------------------------

def sv_literal(rng, word, w):
    n = word.bits
    form = rng.choice(["sized", "sized", "sized", "unsized", "plain", "signed"])
    base = rng.choice("hhhdbo")
    digits = {"h": "%x" % w, "d": "%d" % w, "b": "{:b}".format(w), "o": "%o" % w}[base]
    if maybe(rng, 0.5):
        digits = digits.upper()
    if maybe(rng, 0.1) and len(digits) > 2:
        digits = digits[:1] + "_" + digits[1:]
    if maybe(rng, 0.03):
        digits = rng.choice(["x", "z", "?"]) + digits
    letter = base.upper() if maybe(rng, 0.3) else base
    gap = lambda: rng.choice(["", "", "", " "])
    size = n if maybe(rng, 0.85) else rng.choice([n - 1, n + 1, 0, max(1, w.bit_length())])
    if form == "plain":
        return "%d" % (w if w < 1 << 31 or n > 32 else w)
    if form == "unsized":
        return "'" + letter + gap() + digits
    signed = "s" if form == "signed" else ""
    return "%d%s'%s%s%s%s" % (size, gap(), signed, letter, gap(), digits)


def sv_package(rng, word, index):
    count = rng.randint(1, 16)
    words = [word.random_word(rng) for _ in range(count)]
    literals = [sv_literal(rng, word, w) for w in words]
    declared = count if maybe(rng, 0.95) else count + 1
    return (mark(rng) + "// words\npackage p%d_pkg;\n  localparam logic [%d:0] t [%d] = '{%s%s%s};\n"
            "endpackage\n" % (index, word.bits - 1, declared, space(rng),
                              ("," + space(rng)).join(literals), space(rng))), count


def check_sv_batch(rng, folder, report, files):
    """Verilator lints each package, then one build prints every accepted one's words."""
    accepted = []
    for index in range(files):
        word = Word(rng, [4, 8, 12, 16, 18, 24, 32, 40, 64])
        text, count = sv_package(rng, word, index)
        path = os.path.join(folder, "p%d.sv" % index)
        with open(path, "w", encoding="utf-8", newline="") as out:
            out.write(text)
        with open(os.path.join(folder, "top%d.sv" % index), "w") as out:
            out.write("module top%d; import p%d_pkg::*; endmodule\n" % (index, index))
        linted = run(["verilator", "--lint-only", "--top-module", "top%d" % index, path,
                      "top%d.sv" % index], folder)
        if linted.returncode != 0:
            report.refused("sv")
        else:
            accepted.append((index, word, path))
    # A package that lints may still not build (x and z digits are
    # tristate): such ones count as refused, and the rest build again.
    while accepted:
        lines = ["module tb;", "  initial begin"]
        for index, word, _ in accepted:
            lines.append('    foreach (p%d_pkg::t[i]) $display("%d %%0d", p%d_pkg::t[i]);'
                         % (index, index, index))
        lines += ["    $finish;", "  end", "endmodule"]
        with open(os.path.join(folder, "tb.sv"), "w") as out:
            out.write("\n".join(lines) + "\n")
        sources = [path for _, _, path in accepted]
        built = run(["verilator", "--binary", "-j", "2", "--top-module", "tb", "-Mdir", "obj"] +
                    sources + ["tb.sv"], folder, timeout=600)
        if built.returncode == 0:
            break
        failing = {int(name) for name in re.findall(r"/p(\d+)\.sv:", built.stderr.decode())}
        if not failing:
            raise RuntimeError("the packages Verilator linted do not build:\n" +
                               built.stderr.decode())
        for index, _, _ in accepted:
            if index in failing:
                report.refused("sv")
        accepted = [item for item in accepted if item[0] not in failing]
    if not accepted:
        return
    printed = {}
    for line in run(["obj/Vtb"], folder).stdout.decode().split("\n"):
        parts = line.split()
        if len(parts) == 2 and parts[0].isdigit():
            printed.setdefault(int(parts[0]), []).append(int(parts[1]))
    for index, word, path in accepted:
        theirs = printed.get(index, [])
        read = ours(path, word, "sv")
        if read is None:
            report.accepted("sv", False, [path], word)
        elif read != theirs:
            report.mismatch("sv", folder, [path], word, theirs, read)
        else:
            report.accepted("sv", True)


# --- VHDL --------------------------------------------------------------------

def vhdl_literal(rng, word, w):
    n = word.bits
    form = rng.choice(["x", "x", "b", "plain", "sized", "o", "d", "signed"])
    bits = "{:0{}b}".format(w, n)
    if form == "x" and n % 4 == 0:
        text = rng.choice("xX") + '"' + "%0*X" % (n // 4, w) + '"'
    elif form == "o" and n % 3 == 0:
        text = rng.choice("oO") + '"' + "%0*o" % (n // 3, w) + '"'
    elif form == "plain":
        text = '"' + bits + '"'
    elif form == "sized":
        digits = max(1, (w.bit_length() + 3) // 4 + rng.randint(0, 1))
        text = "%d%s\"%0*X\"" % (rng.choice([n, n, n, n - 1, n + 4, 0]), rng.choice("xX"),
                                 digits, w)
    elif form == "d":
        text = "%dd\"%d\"" % (rng.choice([n, n, n + 1]), w)
    elif form == "signed":
        level = word.level(w) if word.code == "tc" else w
        digits = max(1, (level.bit_length() + 4) // 4)
        shown = level & ((1 << (4 * digits)) - 1)
        text = "%dsx\"%0*X\"" % (n, digits, shown)
    else:
        text = rng.choice("bB") + '"' + bits + '"'
    if maybe(rng, 0.05) and '"' in text:
        at = text.index('"') + 2
        text = text[:at] + "_" + text[at:]
    return text


def vhdl_package(rng, word, index):
    count = rng.randint(1, 16)
    literals = [vhdl_literal(rng, word, word.random_word(rng)) for _ in range(count)]
    if maybe(rng, 0.15):
        literals = ["%d => %s" % (i, l) for i, l in enumerate(literals)]
    if count == 1 and "=>" not in literals[0]:
        literals = ["0 => " + literals[0]]
    gap = lambda: rng.choice([" ", "\n    ", " -- c\n    ", " /* c */ ", ""])
    declared = count if maybe(rng, 0.95) else count + 1
    return (mark(rng) + "-- words\nlibrary ieee;\nuse ieee.std_logic_1164.all;\n"
            "package p%d_pkg is\n  type t_t is array (0 to %d) of std_logic_vector(%d downto 0);\n"
            "  constant t : t_t := (%s%s%s);\nend package;\n"
            % (index, declared - 1, word.bits - 1, gap(), ("," + gap()).join(literals), gap()))


def check_vhdl_batch(rng, folder, report, files):
    """GHDL analyses each package, then one testbench prints every accepted one's words."""
    accepted = []
    for index in range(files):
        word = Word(rng, [4, 8, 12, 16, 18, 24, 30, 32])
        path = os.path.join(folder, "p%d.vhd" % index)
        with open(path, "w", encoding="utf-8", newline="") as out:
            out.write(vhdl_package(rng, word, index))
        analysed = run(["ghdl", "-a", "--std=08", path], folder)
        if analysed.returncode != 0:
            report.refused("vhdl")
        else:
            accepted.append((index, word, path))
    if not accepted:
        return
    body = ["library ieee;", "use ieee.std_logic_1164.all;", "use std.textio.all;"]
    body += ["use work.p%d_pkg;" % index for index, _, _ in accepted]
    body += ["entity tb is", "end entity;", "architecture show of tb is", "begin",
             "  process", "    variable l : line;", "  begin"]
    for index, _, _ in accepted:
        body.append("    for i in p%d_pkg.t'range loop" % index)
        body.append('      write(l, string\'("%d ")); write(l, to_string(p%d_pkg.t(i))); '
                    "writeline(output, l);" % (index, index))
        body.append("    end loop;")
    body += ["    wait;", "  end process;", "end architecture;"]
    with open(os.path.join(folder, "tb.vhd"), "w") as out:
        out.write("\n".join(body) + "\n")
    shown = run(["ghdl", "-a", "--std=08", "tb.vhd"], folder)
    if shown.returncode == 0:
        shown = run(["ghdl", "--elab-run", "--std=08", "tb"], folder, timeout=600)
    if shown.returncode != 0:
        raise RuntimeError("the packages GHDL analysed do not run:\n" + shown.stderr.decode())
    printed = {}
    for line in shown.stdout.decode().split("\n"):
        parts = line.split()
        if len(parts) == 2 and parts[0].isdigit() and set(parts[1]) <= set("01"):
            printed.setdefault(int(parts[0]), []).append(int(parts[1], 2))
    for index, word, path in accepted:
        read = ours(path, word, "vhdl")
        if read is None:
            report.accepted("vhdl", False, [path], word)
        elif read != printed.get(index, []):
            report.mismatch("vhdl", folder, [path], word, printed.get(index, []), read)
        else:
            report.accepted("vhdl", True)


# --- Intel HEX -----------------------------------------------------------------

def record(rng, kind, address, data, bad_sum=False):
    fields = [len(data), (address >> 8) & 0xFF, address & 0xFF, kind] + list(data)
    total = (-sum(fields) + (1 if bad_sum else 0)) & 0xFF
    text = ":" + "".join("%02X" % b for b in fields + [total])
    return text.lower() if maybe(rng, 0.1) else text


def ihex_file(rng, word, order):
    size = (word.bits + 7) // 8
    count = rng.randint(1, 40)
    data = b"".join(word.random_word(rng).to_bytes(size, order) for _ in range(count))
    if maybe(rng, 0.05):
        data = data[:-1]
    lines, address = [], 0
    if maybe(rng, 0.2):
        lines.append(record(rng, 4, 0, b"\x00\x00"))
    if maybe(rng, 0.05):
        address = rng.choice([1, 16])
    while data:
        chunk, data = data[:rng.randint(1, 32)], data
        data = data[len(chunk):]
        lines.append(record(rng, 0, address, chunk, maybe(rng, 0.02)))
        address += len(chunk) + (rng.choice([1, 4]) if maybe(rng, 0.03) else 0)
        if maybe(rng, 0.03):
            lines.append(record(rng, rng.choice([3, 5]), 0, b"\x00\x00\x01\x00"))
    if maybe(rng, 0.05) and len(lines) > 1:
        lines[-1], lines[-2] = lines[-2], lines[-1]
    if maybe(rng, 0.95):
        lines.append(":00000001FF")
    end = rng.choice(["\n", "\r\n"])
    # No byte-order mark: srec_cat does not know one, and drops the record
    # it stands before, where veltral reads past it.
    return end.join(lines) + end + ("\n" if maybe(rng, 0.1) else "")


def check_ihex(rng, folder, word, report):
    order = rng.choice(["little", "big"])
    path = os.path.join(folder, "t.hex")
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write(ihex_file(rng, word, order))
    converted = run(["srec_cat", path, "-intel", "-o", "t.bin", "-binary"], folder)
    if converted.returncode != 0:
        return report.refused("ihex")
    with open(os.path.join(folder, "t.bin"), "rb") as image:
        theirs = image.read()
    read = ours(path, word, "ihex", byte_order=order)
    if read is None:
        return report.accepted("ihex", False, [path], word, byte_order=order)
    size = (word.bits + 7) // 8
    mine = b"".join(w.to_bytes(size, order) for w in read)
    if mine != theirs:
        report.mismatch("ihex", folder, [path], word, theirs.hex(), mine.hex())
    else:
        report.accepted("ihex", True)


# --- the run ---------------------------------------------------------------------

class Report:
    def __init__(self, work):
        self.work = work
        self.counts = {}
        self.mismatches = 0

    def count(self, fmt, what):
        counts = self.counts.setdefault(fmt, {"made": 0, "accepted": 0, "alike": 0,
                                              "refused by us": 0, "other words": 0})
        counts["made"] += 1
        for key in what:
            counts[key] += 1

    def refused(self, fmt):
        self.count(fmt, [])

    def accepted(self, fmt, alike, files=(), word=None, **keywords):
        self.count(fmt, ["accepted", "alike" if alike else "refused by us"])
        # With KEEP_REFUSED set, the first ten files of each format that
        # the tool read and veltral refused, to see what is refused.
        refused = self.counts[fmt]["refused by us"]
        if not alike and os.environ.get("KEEP_REFUSED") and refused <= 10:
            kept = os.path.join(self.work, "refused-%s-%d" % (fmt, refused))
            os.makedirs(kept, exist_ok=True)
            for path in files:
                shutil.copy(path, kept)
            try:
                veltral.read(files[0], word.word, fmt, **keywords)
            except veltral.WordFileError as error:
                with open(os.path.join(kept, "what.txt"), "w") as out:
                    out.write("%r\n%s\n" % (word.word, error))

    def mismatch(self, fmt, folder, files, word, theirs, mine):
        self.count(fmt, ["accepted", "other words"])
        self.mismatches += 1
        kept = os.path.join(self.work, "mismatch-%d" % self.mismatches)
        os.makedirs(kept, exist_ok=True)
        for path in files:
            shutil.copy(path, kept)
        with open(os.path.join(kept, "what.txt"), "w") as out:
            out.write("%s, word %r\ntool:    %r\nveltral: %r\n" % (fmt, word.word, theirs, mine))
        print("MISMATCH in %s: %s" % (fmt, kept), flush=True)

    def show(self, seconds):
        print("%.0f s:" % seconds)
        for fmt, counts in sorted(self.counts.items()):
            print("  %-5s %s" % (fmt, ", ".join("%s %d" % item for item in counts.items())))


def main():
    seconds, work = float(sys.argv[1]), os.path.abspath(sys.argv[2])
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else int(time.time())
    rng = random.Random(seed)
    print("seed %d; veltral %s" % (seed, veltral.__version__), flush=True)
    os.makedirs(work, exist_ok=True)
    report = Report(work)
    start = time.monotonic()
    shown = start
    round_ = 0
    while time.monotonic() - start < seconds:
        folder = os.path.join(work, "round")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        step = round_ % 4
        if step == 0:
            for _ in range(20):
                check_c(rng, folder, Word(rng, [4, 8, 12, 16, 18, 24, 32, 40, 64]), report)
        elif step == 1:
            for _ in range(40):
                check_ihex(rng, folder, Word(rng, [4, 8, 12, 16, 18, 24, 32, 40, 64]), report)
        elif step == 2:
            check_vhdl_batch(rng, folder, report, 25)
        else:
            check_sv_batch(rng, folder, report, 30)
        round_ += 1
        if time.monotonic() - shown > 60:
            shown = time.monotonic()
            report.show(shown - start)
    report.show(time.monotonic() - start)
    print("%d mismatches" % report.mismatches)
    return 1 if report.mismatches else 0


if __name__ == "__main__":
    sys.exit(main())

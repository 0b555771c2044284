# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""Sample files read, and memory files written and read back, as
veltral-convert does it: byte for byte, with the same options and errors."""

import os
import pathlib

import numpy as np
import pytest

import veltral

EXAMPLES = ["sine.dat", "lowpass-fir.dat", "out-of-range.dat"]


def keywords_id(keywords):
    """Keywords as a test's id: "header", "name=taps", several joined by ","."""
    return ",".join(k if v is True else "%s=%s" % (k, v) for k, v in keywords.items())


def format_params(cases):
    """Cases that begin with a format and its keywords, each named by them."""
    return [pytest.param(*case, id="-".join(filter(None, (case[0], keywords_id(case[1])))))
            for case in cases]


def message_of(completed):
    """veltral-convert's error message, without its name."""
    text = completed.stderr.decode()
    assert completed.returncode == 1, text
    prefix = "veltral-convert: "
    assert text.startswith(prefix) and text.endswith("\n")
    return text[len(prefix):-1]


@pytest.mark.parametrize("name", EXAMPLES)
def test_read_samples_reads_every_token_exactly(examples, name):
    path = os.path.join(examples, name)
    values = veltral.read_samples(path)
    with open(path) as text:
        tokens = text.read().split()
    assert values.dtype == np.float64 and values.shape == (len(tokens),)
    assert list(values) == [float(token) for token in tokens]
    assert np.array_equal(veltral.read_samples(pathlib.Path(path)), values)
    assert np.array_equal(veltral.read_samples(os.fsencode(path)), values)


@pytest.mark.parametrize(
    "text, values",
    [
        pytest.param(b"", [], id="empty"),
        pytest.param(b" \r\n\t\v\f", [], id="white space"),
        pytest.param(b"1\r2\r\n3\n\n4\t5", [1, 2, 3, 4, 5], id="separators"),
        pytest.param(b"+.5 -5. . 2.5E-3 1e", [0.5, -5, 0, 0.0025, 1], id="rare forms"),
        pytest.param(b"0.25\x1a0.5", [0.25], id="end byte"),  # 0x1A ends the text
        pytest.param(b"1e-400 -1e-400", [0.0, -0.0], id="below a double"),
        # A byte-order mark first is skipped.
        pytest.param(b"\xef\xbb\xbf0.5\n0.25", [0.5, 0.25], id="byte-order mark"),
    ],
)
def test_read_samples_follows_the_file_rules(tmp_path, text, values):
    path = tmp_path / "samples.dat"
    path.write_bytes(text)
    got = veltral.read_samples(path)
    assert list(got) == values
    assert [np.signbit(v) for v in got] == [np.signbit(v) for v in values]


def test_many_samples_grow_the_array_whole(tmp_path):
    path = tmp_path / "many.dat"
    values = np.arange(100_003) / 1024.0 - 37.5
    path.write_text("\n".join(repr(float(v)) for v in values))
    assert np.array_equal(veltral.read_samples(path), values)


@pytest.mark.parametrize(
    "text, line, token",
    [
        (b"0.5\n0.25 1x\n", 2, "1x"),
        (b"0,5\n", 1, "0,5"),
        (b"1e400\n", 1, "1e400"),
        (b"\n\n\n0x10\n", 4, "0x10"),
        (b"nan", 1, "nan"),
        # Bytes outside UTF-8: surrogate escapes in .token, \xHH in the message.
        (b"0.5\n0.5\xb0\n", 2, "0.5\udcb0"),
    ],
)
def test_a_bad_token_raises_sample_error_with_the_programs_message(tmp_path, convert, text,
                                                                     line, token):
    path = tmp_path / "bad.dat"
    path.write_bytes(text)
    for given in (str(path), path):
        with pytest.raises(veltral.SampleError) as caught:
            veltral.read_samples(given)
        error = caught.value
        assert isinstance(error, ValueError)
        assert (error.path, error.line, error.token) == (given, line, token)
        assert str(error) == message_of(convert(str(path)))


@pytest.mark.parametrize(
    "make, error",
    [
        pytest.param(lambda folder: folder / "missing.dat", FileNotFoundError, id="missing"),
        pytest.param(lambda folder: folder, IsADirectoryError, id="folder"),
    ],
)
def test_files_that_cannot_be_read_raise_os_errors(tmp_path, make, error):
    path = make(tmp_path)
    with pytest.raises(error) as caught:
        veltral.read_samples(path)
    assert caught.value.filename == str(path)
    assert "cannot open" in str(caught.value)
    with pytest.raises(error):
        veltral.read(path, veltral.Word())


# Words, with veltral-convert's options for them.
WORDS = [
    pytest.param(keywords, options, id=keywords_id(keywords) or "default")
    for keywords, options in [
        ({}, []),
        ({"bits": 18, "code": "tc", "mode": "convergent"},
         ["--bits", "18", "--code", "tc", "-m", "convergent"]),
        ({"bits": 12, "frac": 9, "code": "us", "mode": "floor"},
         ["--bits", "12", "--frac", "9", "--code", "us", "-m", "floor"]),
        ({"bits": 40, "frac": 38, "code": "ob", "mode": "half-odd", "overflow": "wrap"},
         ["--bits", "40", "--frac", "38", "--code", "ob", "-m", "half-odd", "--overflow", "wrap"]),
    ]
]

# Each format with keywords and the same options.
FORMATS = format_params([
    ("memh", {}, []),
    ("memh", {"header": True}, ["--header"]),
    ("memb", {"header": True, "eol": "crlf"}, ["--header", "--eol", "crlf"]),
    ("hex", {}, []),
    ("bin", {"eol": "lf"}, ["--eol", "lf"]),
    ("table", {}, []),
    ("grid", {}, []),
    ("values", {}, []),
    ("coe", {}, []),
    ("coe", {"radix": "dec"}, ["--radix", "dec"]),
    ("coe-fir", {"radix": "bin"}, ["--radix", "bin"]),
    ("coe-fir", {}, []),
    ("mif", {"radix": "dec"}, ["--radix", "dec"]),
    ("ihex", {}, []),
    ("ihex", {"byte_order": "big"}, ["--byte-order", "big"]),
    ("c", {"name": "fir_taps"}, ["--name", "fir_taps"]),
    ("c", {}, []),  # both name the array after the file: lowpass_fir
    ("vhdl", {"name": "fir_taps"}, ["--name", "fir_taps"]),
    ("sv", {}, []),
    ("levels", {}, []),
    ("csv", {}, []),
    ("csv", {"eol": "lf"}, ["--eol", "lf"]),
    ("xilinx-mem", {}, []),
    ("lattice-mem", {}, []),
    ("quartus-hex", {}, []),
    ("npy", {}, []),
    ("npy", {"c_type": "signed"}, ["--c-type", "signed"]),
])


@pytest.mark.parametrize("word_keywords, word_options", WORDS)
@pytest.mark.parametrize("fmt, keywords, options", FORMATS)
def test_write_is_byte_for_byte_veltral_convert(tmp_path, convert, examples, word_keywords,
                                                word_options, fmt, keywords, options):
    samples = os.path.join(examples, "lowpass-fir.dat")
    expected = tmp_path / "expected"
    done = convert(*word_options, "-f", fmt, *options, "-o", str(expected), samples)
    assert done.returncode == 0, done.stderr
    w = veltral.Word(**word_keywords)
    values = veltral.read_samples(samples)
    words = w.encode(values)
    written = tmp_path / "lowpass-fir.out"
    shown = {"values": values} if fmt in ("grid", "table") else {}
    veltral.write(written, words, w, fmt, **keywords, **shown)
    assert written.read_bytes() == expected.read_bytes()
    assert sorted(p.name for p in tmp_path.iterdir()) == ["expected", "lowpass-fir.out"]
    if fmt not in ("grid", "values"):
        order = {"byte_order": keywords["byte_order"]} if "byte_order" in keywords else {}
        back = veltral.read(written, w, fmt, **order)
        assert back.dtype == w.dtype and np.array_equal(back, words)


@pytest.mark.parametrize("fmt", ["table", "grid"])
def test_grid_and_table_show_the_words_own_values_by_default(tmp_path, convert, fmt):
    w = veltral.Word(bits=10, code="tc")
    words = np.array([0, 1, 511, 512, 1023], dtype=np.uint16)
    veltral.write(tmp_path / "words.memh", words, w)
    done = convert("--decode", "-i", "memh", "--bits", "10", "--code", "tc", "-f", fmt,
                   str(tmp_path / "words.memh"))
    assert done.returncode == 0, done.stderr
    veltral.write(tmp_path / "shown", words, w, fmt)
    assert (tmp_path / "shown").read_bytes() == done.stdout


def test_words_of_any_shape_and_integer_type_are_written_in_c_order(tmp_path):
    w = veltral.Word(bits=8, code="tc")
    grid = np.array([[1, 2, 3], [4, 5, 6]], dtype=np.int32)
    veltral.write(tmp_path / "a.memh", grid.T, w)
    assert (tmp_path / "a.memh").read_text() == "01\n04\n02\n05\n03\n06\n"
    veltral.write(tmp_path / "b.memh", [255, 0], w)
    assert veltral.read(tmp_path / "b.memh", w).tolist() == [255, 0]


@pytest.mark.parametrize(
    "fmt, keywords, error, text",
    format_params([
        ("coe", {"header": True}, ValueError, "header= needs format memh or memb"),
        ("memh", {"name": "taps"}, ValueError, "name= needs format c, vhdl or sv"),
        ("c", {"name": "int"}, ValueError, "name='int' is not a C identifier"),
        ("vhdl", {"name": "signal"}, ValueError, "name='signal' is not a VHDL identifier"),
        ("sv", {"name": "9lives"}, ValueError, "is not a SystemVerilog identifier"),
        ("mif", {"byte_order": "big"}, ValueError, "byte_order= needs format ihex"),
        ("ihex", {"byte_order": "middle"}, ValueError, "unknown byte_order 'middle'"),
        ("memh", {"radix": "dec"}, ValueError, "radix= needs format coe, coe-fir or mif"),
        ("coe", {"radix": "oct"}, ValueError, "unknown radix 'oct'"),
        ("mif", {"c_type": "signed"}, ValueError, "c_type= needs format c"),
        ("c", {"c_type": "signed"}, ValueError, "c_type='signed' needs code 'tc'"),
        ("c", {"c_type": "long"}, ValueError, "unknown c_type 'long'"),
        ("npy", {"eol": "lf"}, ValueError, 'eol= takes no format "npy": it has no lines'),
        ("vhdl", {"vhdl_type": "sfixed"}, ValueError, "vhdl_type='sfixed' needs code 'tc'"),
        ("sv", {"vhdl_type": "sfixed"}, ValueError, "vhdl_type= needs format vhdl"),
        ("vhdl", {"vhdl_type": "fixed"}, ValueError, "unknown vhdl_type 'fixed'"),
        ("memh", {"eol": "cr"}, ValueError, "unknown eol 'cr'"),
        ("memh", {"values": [0.5]}, ValueError, "values= needs format grid or table"),
        ("table", {"values": [0.5]}, ValueError, "1 values for 2 words"),
        ("table", {"values": ["x", "y"]}, TypeError, "real numbers"),
        ("table", {"values": [0.5, float("nan")]}, ValueError,
         r"value at index 1 is not a number \(NaN\)"),
        ("grid", {"values": [float("nan"), 0.5]}, ValueError, "value at index 0 is not a number"),
        ("xls", {}, ValueError, "unknown format 'xls'"),
        ("memh", {"colour": "red"}, TypeError, ""),
    ]),
)
def test_write_refuses_what_veltral_convert_refuses(tmp_path, fmt, keywords, error, text):
    target = tmp_path / "out"
    target.write_text("kept")
    with pytest.raises(error, match=text):
        veltral.write(target, [0x4000, 0x1000], veltral.Word(), fmt, **keywords)
    assert target.read_text() == "kept"
    assert [p.name for p in tmp_path.iterdir()] == ["out"]


@pytest.mark.parametrize(
    "words, error, text",
    [
        pytest.param([0x4000, 0x10000], ValueError, "word 65536 at index 1 is not a 16-bit word",
                     id="too wide"),
        pytest.param([0x4000, -2], ValueError, "word -2 at index 1", id="negative"),
        pytest.param([0.5], TypeError, "integers", id="not an integer"),
    ],
)
def test_a_failed_write_leaves_the_file_as_it_was(tmp_path, words, error, text):
    target = tmp_path / "taps.coe"
    target.write_text("kept")
    with pytest.raises(error, match=text):
        veltral.write(target, words, veltral.Word(), "coe")
    assert target.read_text() == "kept"
    assert [p.name for p in tmp_path.iterdir()] == ["taps.coe"]


def test_a_file_that_cannot_be_written_raises_os_error(tmp_path):
    with pytest.raises(FileNotFoundError) as caught:
        veltral.write(tmp_path / "no-such-folder" / "taps.coe", [1], veltral.Word(), "coe")
    assert caught.value.filename == str(tmp_path / "no-such-folder" / "taps.coe")


@pytest.mark.parametrize(
    "text, fmt, keywords",
    [
        pytest.param(b"0x1G\n", "memh", {}, id="memh-not a digit"),
        pytest.param(b"0000\n12345\n", "memh", {}, id="memh-too wide"),
        pytest.param(b":0200000012347A\n", "ihex", {}, id="ihex-checksum"),
        pytest.param(b"memory_initialization_radix=16;\nmemory_initialization_vector=\n1,\nx;\n",
                     "coe", {}, id="coe-not a word"),
        pytest.param(b"1\n-40000\n", "levels", {}, id="levels-beyond the word"),
        pytest.param(b"index,value,word\r\n0,0.5,0x4000\r\n2,0,0x0\r\n", "csv", {},
                     id="csv-index"),
        pytest.param(b"@0000\n4000\n@0009\n", "xilinx-mem", {}, id="xilinx-mem-address"),
        pytest.param(b"#Format=Hex\n#Depth=1\n#Width=8\n", "lattice-mem", {},
                     id="lattice-mem-width"),
        pytest.param(b":0200000040003E\n:020001000C00F1\n", "quartus-hex", {},
                     id="quartus-hex-checksum"),
        pytest.param(b"\x93NUMPY\x01\x00\x10\x00{'descr': 'x'}  \n", "npy", {}, id="npy-descr"),
    ],
)
def test_a_bad_word_file_raises_word_file_error_with_the_programs_message(tmp_path, convert,
                                                                          text, fmt, keywords):
    path = tmp_path / "words"
    path.write_bytes(text)
    with pytest.raises(veltral.WordFileError) as caught:
        veltral.read(path, veltral.Word(), fmt, **keywords)
    assert isinstance(caught.value, ValueError)
    assert caught.value.path == path
    assert str(caught.value) == message_of(convert("--decode", "-i", fmt, str(path)))
    assert str(caught.value).startswith("%s:%d: " % (path, caught.value.line))


@pytest.mark.parametrize(
    "fmt, keywords, text",
    format_params([
        ("grid", {}, "format 'grid' cannot be read back"),
        ("values", {}, "format 'values' cannot be read back"),
        ("memh", {"byte_order": "big"}, "byte_order= needs format ihex"),
        ("rom", {}, "unknown format 'rom'"),
    ]),
)
def test_read_refuses_formats_and_options(tmp_path, fmt, keywords, text):
    (tmp_path / "w").write_text("0000\n")
    with pytest.raises(ValueError, match=text):
        veltral.read(tmp_path / "w", veltral.Word(), fmt, **keywords)


@pytest.mark.parametrize(
    "call",
    [
        pytest.param(lambda folder: veltral.read_samples(str(folder / "a\x00b")), id="read_samples"),
        pytest.param(lambda folder: veltral.read_samples(os.fsencode(folder / "a") + b"\x00b"),
                     id="read_samples-bytes"),
        pytest.param(lambda folder: veltral.write(str(folder / "victim.memh") + "\x00.txt",
                                                  [1], veltral.Word()), id="write"),
        pytest.param(lambda folder: veltral.read(str(folder / "a") + "\x00.memh", veltral.Word()),
                     id="read"),
    ],
)
def test_a_path_with_a_nul_is_refused_as_open_refuses_it(tmp_path, call):
    (tmp_path / "a").write_text("0.5\n")
    with pytest.raises(ValueError, match="^embedded null byte$"):
        call(tmp_path)
    with pytest.raises(ValueError, match="^embedded null byte$"):
        open(str(tmp_path / "a") + "\x00")
    assert sorted(p.name for p in tmp_path.iterdir()) == ["a"]


@pytest.mark.parametrize(
    "call, argument",
    [
        (lambda path: veltral.Word(code="sm\x00zz"), "code"),
        (lambda path: veltral.Word(mode="round\x00"), "mode"),
        (lambda path: veltral.Word.fit([0.5], overflow="wrap\x00"), "overflow"),
        (lambda path: veltral.write(path, [1], veltral.Word(), "memh\x00"), "format"),
        (lambda path: veltral.write(path, [1], veltral.Word(), "c", name="t\x00x"), "name"),
        (lambda path: veltral.write(path, [1], veltral.Word(), "ihex", byte_order="big\x00"),
         "byte_order"),
        (lambda path: veltral.write(path, [1], veltral.Word(), eol="lf\x00"), "eol"),
        (lambda path: veltral.read(path, veltral.Word(), "ihex", byte_order="\x00"), "byte_order"),
    ],
)
def test_a_text_argument_with_a_nul_is_refused(tmp_path, call, argument):
    with pytest.raises(ValueError, match="^embedded null character in %s$" % argument):
        call(tmp_path / "out")
    assert list(tmp_path.iterdir()) == []


def test_paths_may_be_str_bytes_or_path_like(tmp_path):
    for path in (tmp_path / "w.memh", str(tmp_path / "w.memh"), os.fsencode(tmp_path / "w.memh")):
        veltral.write(path, [0x4000, 1], veltral.Word())
        assert list(veltral.read(path, veltral.Word())) == [0x4000, 1]
    (tmp_path / "s.dat").write_text("0.5 -0.25\n")
    for path in (tmp_path / "s.dat", os.fsencode(tmp_path / "s.dat")):
        assert list(veltral.read_samples(path)) == [0.5, -0.25]


# A child that reads endless good lines from a pipe that a thread of its own
# fills at a modest pace, with the call under test; it says "reading" first.
ENDLESS_READ = r"""
import os, sys, threading, time
import veltral

call, line = sys.argv[1], sys.argv[2]
read, write = os.pipe()

def feed():
    block = (line + "\n").encode() * 4096
    try:
        while True:
            os.write(write, block)
            time.sleep(0.001)
    except OSError:
        pass

threading.Thread(target=feed, daemon=True).start()
print("reading", flush=True)
path = "/dev/fd/%d" % read
if call == "read":
    veltral.read(path, veltral.Word(), "memh")
else:
    veltral.read_samples(path)
"""


@pytest.mark.skipif(not os.path.isdir("/dev/fd"), reason="needs /dev/fd and POSIX signals")
@pytest.mark.parametrize("call, line", [("read", "4000"), ("read_samples", "0.5")])
def test_a_long_read_ends_with_keyboard_interrupt_at_sigint(call, line):
    import signal
    import subprocess
    import sys
    import time

    child = subprocess.Popen([sys.executable, "-c", ENDLESS_READ, call, line],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "reading\n"
        time.sleep(0.3)  # well into the read
        child.send_signal(signal.SIGINT)
        _, errors = child.communicate(timeout=30)
    finally:
        child.kill()
        child.wait()
    assert errors.rstrip().endswith("KeyboardInterrupt"), errors
    assert child.returncode == -signal.SIGINT  # Python's way out of a KeyboardInterrupt


# A child under a limit of its address space, 1 GiB beyond what it holds
# when it begins, that makes a result far larger and prints what it raised.
LIMITED = r"""
import resource, sys
import numpy as np
import veltral

with open("/proc/self/status") as status:
    held = next(int(l.split()[1]) * 1024 for l in status if l.startswith("VmSize:"))
limit = held + (1 << 30)
resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
try:
    if sys.argv[1] == "read":
        veltral.read(sys.argv[2], veltral.Word(), "mif")
    else:
        veltral.Word().encode(np.broadcast_to(0.5, (1 << 31,)), threads=1)
    print("no error")
except MemoryError as error:
    print("MemoryError", error)
"""


@pytest.mark.skipif(not os.path.exists("/proc/self/status") or "asan" in os.environ.get(
    "LD_PRELOAD", ""), reason="needs Linux's address-space limit, which the sanitizers take")
@pytest.mark.parametrize("call, message", [
    ("read", r"^MemoryError cannot allocate room for \d+ words \(\d+ bytes\)$"),
    ("encode", r"^MemoryError Unable to allocate 16.0 GiB for an array with shape \(2147483648,\)"),
])
def test_a_result_beyond_memory_raises_memory_error_saying_so(tmp_path, call, message):
    import re
    import subprocess
    import sys

    mif = tmp_path / "huge.mif"
    mif.write_text("WIDTH=16;\nDEPTH=1073741824;\nCONTENT BEGIN\n[0..3FFFFFFF] : 1;\nEND;\n")
    child = subprocess.run([sys.executable, "-c", LIMITED, call, str(mif)], capture_output=True,
                           text=True, timeout=300)
    assert child.returncode == 0, child.stderr
    assert re.match(message, child.stdout.strip()), child.stdout

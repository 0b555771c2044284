# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""Exact fixed-point words for Python and numpy.

Values become fixed-point words of 2 to 64 bits (sign-magnitude, two's
complement, offset binary or unsigned; nine rounding modes; saturate, wrap
or error on overflow), exactly for every double, and words become values
again; sample files are read and memory files (memh, memb, coe, coe-fir,
mif, ihex, c, vhdl, sv, hex, bin, table, grid, values) written and read
back, byte for byte as veltral-convert does it.

    >>> import numpy as np, veltral
    >>> w = veltral.Word(bits=16, code="tc")
    >>> w.encode(np.array([0.5, -0.25]))
    array([16384, 57344], dtype=uint16)
"""

from ._errors import SampleError, WordFileError, WordOverflowError
from ._veltral import Report, Word, __version__, read, read_samples, write

# Named where users find them (repr, pickles, documentation).
for _error in (SampleError, WordFileError, WordOverflowError):
    _error.__module__ = __name__
del _error

__all__ = [
    "Report",
    "SampleError",
    "Word",
    "WordFileError",
    "WordOverflowError",
    "read",
    "read_samples",
    "write",
]

# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""Exact fixed-point words for Python and numpy (type stub)."""

import os
from typing import Any, Literal, Optional, Tuple, Union, overload

import numpy as np
import numpy.typing as npt

__version__: str

_Path = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]
_Code = Literal["sm", "tc", "ob", "us"]
_Mode = Literal[
    "round", "trunc", "convergent", "nearest", "floor", "ceil", "half-zero", "half-down", "half-odd"
]
_Overflow = Literal["saturate", "wrap", "error"]
_Format = Literal[
    "grid", "hex", "bin", "table", "memh", "memb", "c", "coe", "mif", "ihex", "coe-fir", "vhdl",
    "sv", "values", "levels", "quartus-hex", "xilinx-mem", "lattice-mem", "csv", "npy",
]
_Words = npt.NDArray[np.unsignedinteger[Any]]
_Levels = npt.NDArray[np.signedinteger[Any]]
_Complex = Literal["packed", "interleaved"]
_ComplexValues = npt.NDArray[np.complex128]
_Values = npt.NDArray[np.float64]

class SampleError(ValueError):
    path: _Path
    line: int
    token: str
    def __init__(self, message: str, path: _Path, line: int, token: str) -> None: ...

class WordFileError(ValueError):
    path: _Path
    line: int
    def __init__(self, message: str, path: _Path, line: int) -> None: ...

class WordOverflowError(OverflowError):
    index: int
    value: float
    def __init__(self, message: str, index: int, value: float) -> None: ...

class Report:
    @property
    def count(self) -> int: ...
    @property
    def saturated(self) -> int: ...
    @property
    def saturated_indices(self) -> list[int]: ...
    @property
    def max_error(self) -> float: ...
    @property
    def max_error_index(self) -> Optional[int]: ...
    @property
    def mean_error(self) -> float: ...
    @property
    def rms_error(self) -> float: ...
    @property
    def sqnr_db(self) -> float: ...

class Word:
    def __init__(
        self,
        bits: int = 16,
        frac: Optional[int] = None,
        code: _Code = "sm",
        mode: _Mode = "round",
        overflow: _Overflow = "saturate",
    ) -> None: ...
    @staticmethod
    def fit(
        values: npt.ArrayLike,
        *,
        bits: int = 16,
        code: _Code = "sm",
        mode: _Mode = "round",
        overflow: _Overflow = "saturate",
        threads: Optional[int] = None,
    ) -> Word: ...
    @property
    def bits(self) -> int: ...
    @property
    def frac(self) -> int: ...
    @property
    def code(self) -> _Code: ...
    @property
    def mode(self) -> _Mode: ...
    @property
    def overflow(self) -> _Overflow: ...
    @property
    def lsb(self) -> float: ...
    @property
    def min(self) -> float: ...
    @property
    def max(self) -> float: ...
    @property
    def dtype(self) -> np.dtype[np.unsignedinteger[Any]]: ...
    # A scalar gives a scalar, an array-like an array of the same shape.
    # threads: None (the processors this process may use, at most 8) or 1
    # to 64, the same result for any number; ValueError outside 1 to 64,
    # TypeError for what is not an integer.
    @overload
    def encode(  # type: ignore[misc]
        self, values: float, *, threads: Optional[int] = None, complex: None = None
    ) -> np.unsignedinteger[Any]: ...
    @overload
    def encode(
        self,
        values: npt.ArrayLike,
        *,
        threads: Optional[int] = None,
        complex: Optional[_Complex] = None,
    ) -> _Words: ...
    @overload
    def decode(  # type: ignore[misc]
        self, words: int, *, threads: Optional[int] = None, complex: None = None
    ) -> np.float64: ...
    @overload
    def decode(  # type: ignore[misc]
        self, words: int, *, threads: Optional[int] = None, complex: _Complex
    ) -> np.complex128: ...
    @overload
    def decode(
        self, words: npt.ArrayLike, *, threads: Optional[int] = None, complex: None = None
    ) -> _Values: ...
    @overload
    def decode(
        self, words: npt.ArrayLike, *, threads: Optional[int] = None, complex: _Complex
    ) -> _ComplexValues: ...
    @overload
    def quantize(  # type: ignore[misc]
        self, values: float, *, threads: Optional[int] = None
    ) -> np.float64: ...
    @overload
    def quantize(  # type: ignore[misc]
        self, values: complex, *, threads: Optional[int] = None
    ) -> np.complex128: ...
    # complex128 for complex values.
    @overload
    def quantize(self, values: npt.ArrayLike, *, threads: Optional[int] = None) -> _Values: ...
    @overload
    def levels(  # type: ignore[misc]
        self, values: float, *, threads: Optional[int] = None
    ) -> np.signedinteger[Any]: ...
    @overload
    def levels(self, values: npt.ArrayLike, *, threads: Optional[int] = None) -> _Levels: ...
    @overload
    def from_levels(  # type: ignore[misc]
        self, levels: int, *, threads: Optional[int] = None
    ) -> np.unsignedinteger[Any]: ...
    @overload
    def from_levels(self, levels: npt.ArrayLike, *, threads: Optional[int] = None) -> _Words: ...
    # A tuple of the I values' and the Q values' reports for complex values.
    def report(
        self, values: npt.ArrayLike, *, threads: Optional[int] = None
    ) -> Union[Report, Tuple[Report, Report]]: ...
    # (f, values_db, quantized_db), each of n + 1 points.
    def response(
        self, values: npt.ArrayLike, n: int = 1024
    ) -> tuple[_Values, _Values, _Values]: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

def read_samples(path: _Path) -> _Values: ...
def write(
    path: _Path,
    words: npt.ArrayLike,
    word: Word,
    format: _Format = "memh",
    *,
    name: Optional[str] = None,
    header: bool = False,
    byte_order: Optional[Literal["little", "big"]] = None,
    eol: Optional[Literal["crlf", "lf"]] = None,
    radix: Optional[Literal["hex", "dec", "bin"]] = None,
    c_type: Optional[Literal["unsigned", "signed"]] = None,
    vhdl_type: Optional[Literal["slv", "sfixed"]] = None,
    values: Optional[npt.ArrayLike] = None,
) -> None: ...
def read(
    path: _Path,
    word: Word,
    format: _Format = "memh",
    *,
    byte_order: Optional[Literal["little", "big"]] = None,
) -> _Words: ...

# SPDX-FileCopyrightText: 2026 The Veltral developers
# SPDX-License-Identifier: MIT

"""The errors of veltral that carry more than a message."""


class SampleError(ValueError):
    """A token of a sample file that is not a number.

    str(error) is the message veltral-convert prints after its name, for
    example "taps.dat:3: '0.5x' is not a valid floating point value".
    """

    def __init__(self, message: str, path, line: int, token: str) -> None:
        super().__init__(message)
        #: The file, as it was given (str, bytes or os.PathLike).
        self.path = path
        #: The 1-based line of the token, counted by line feeds.
        self.line = line
        #: The token (bytes outside UTF-8 as surrogate escapes); of a very long
        #: token only its first 257 bytes, which decide the message.
        self.token = token

    def __reduce__(self):
        return type(self), (str(self), self.path, self.line, self.token)


class WordFileError(ValueError):
    """A file of words that is not such a file of its format.

    str(error) is the message veltral-convert --decode prints after its
    name, for example "taps.hex:12: '0x1G' is not a 16-bit word".
    """

    def __init__(self, message: str, path, line: int) -> None:
        super().__init__(message)
        #: The file, as it was given.
        self.path = path
        #: The 1-based line of the fault.
        self.line = line

    def __reduce__(self):
        return type(self), (str(self), self.path, self.line)


class WordOverflowError(OverflowError):
    """A value that does not fit in the words, with overflow="error".

    str(error) names the place, the value and the range of the words.
    """

    def __init__(self, message: str, index: int, value: float) -> None:
        super().__init__(message)
        #: The value's place in the array flattened in C order (x.ravel()).
        self.index = index
        #: The value.
        self.value = value

    def __reduce__(self):
        return type(self), (str(self), self.index, self.value)

// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

// The Veltral library, whole: fixed-point words of 2 to 64 bits and how
// values become words and back (word_format.h), whole arrays of them
// (word_arrays.h), exact values and texts of words (word_value.h,
// word_digits.h), the quantization figures (quantization_report.h), the
// choice of fraction bits (fraction_choice.h), reading sample files
// (sample_file.h), writing and reading memory files (memory_formats.h,
// word_files.h, word_reader.h, array_names.h), and what words do to a
// filter's frequency response (frequency_response.h,
// response_comparison.h, response_text.h). Errors: FileError, TokenError, WordFileError,
// OverflowError, NotANumberError, WordRangeError.

#include "analysis/frequency_response.h"
#include "analysis/response_comparison.h"
#include "analysis/response_text.h"
#include "files/file_error.h"
#include "files/sample_file.h"
#include "formats/array_names.h"
#include "formats/memory_formats.h"
#include "formats/word_files.h"
#include "formats/word_reader.h"
#include "words/fraction_choice.h"
#include "words/line_end.h"
#include "words/number_text.h"
#include "words/quantization_report.h"
#include "words/word_arrays.h"
#include "words/word_digits.h"
#include "words/word_format.h"
#include "words/word_value.h"

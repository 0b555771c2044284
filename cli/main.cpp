// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// veltral-convert: decimal samples to fixed-point code words and memory
// files, and words back to their values, for build pipelines. main() only
// hands the arguments on.
#include <iostream>

#include "convert_main.h"
#include "files/program_arguments.h"

int main(int argc, char** argv) {
    return veltral::cli::ConvertMain(veltral::PrepareCommandLineProgram(argc, argv), std::cout,
                                     std::cerr);
}

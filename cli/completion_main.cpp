// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// veltral-convert-completion FILE: writes the bash completion of
// veltral-convert, made from its option table, to FILE (atomically). Run
// at build time; not installed.
#include <exception>
#include <iostream>

#include "bash_completion.h"
#include "convert_option_table.h"
#include "files/output_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: veltral-convert-completion FILE\n";
        return 2;
    }
    try {
        veltral::OutputFile file(argv[1]);
        file.write(veltral::cli::BashCompletion(veltral::cli::ConvertOptionTable()));
        file.commit();
    } catch (const std::exception& e) {
        std::cerr << "veltral-convert-completion: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

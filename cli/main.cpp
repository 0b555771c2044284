// veltral-convert: decimal samples to fixed-point code words and memory
// files, and words back to their values, for build pipelines. main() only
// hands the arguments on.
#include <iostream>
#include <string>
#include <vector>

#include "convert_main.h"

int main(int argc, char** argv) {
    return veltral::cli::ConvertMain(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                     std::cerr);
}

// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "files/sample_file.h"

#include "files/input_file.h"
#include "files/sample_reader.h"

namespace veltral {
namespace {

// Gathers the samples in one array, reserved from the file's size.
class SampleArray : public SampleSink {
  public:
    void begin(std::int64_t fileSize) override {
        if (fileSize > 0) values.reserve(static_cast<std::size_t>(fileSize / 16));
    }
    void take(std::span<const double> samples) override {
        values.insert(values.end(), samples.begin(), samples.end());
    }
    std::vector<double> values;
};

}  // namespace

void ReadSamples(const std::string& path, char separator, SampleSink& sink) {
    InputFile file(path);
    TokenReader reader(file, separator);
    sink.begin(file.size());
    double block[SampleSink::kBlock];
    std::size_t count = 0;
    while (reader.next(block[count])) {
        if (++count == SampleSink::kBlock) {
            sink.take(block);
            count = 0;
        }
    }
    sink.take(std::span<const double>(block, count));
}

std::vector<double> LoadSamples(const std::string& path, char separator) {
    SampleArray samples;
    ReadSamples(path, separator, samples);
    samples.values.shrink_to_fit();
    return std::move(samples.values);
}

}  // namespace veltral

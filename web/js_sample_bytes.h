// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <emscripten/val.h>

#include <string>

#include "sample_bytes.h"

namespace veltral::web {

// A sample file read through a JavaScript object: a File in the page's
// worker, bytes in node. reader.readAt(offset, address, size) copies up to
// `size` bytes from `offset` into the module's memory at `address` and
// returns how many, or -1 when the file cannot be read (a File that was
// changed or removed since it was chosen).
class JsSampleBytes : public SampleBytes {
  public:
    JsSampleBytes(std::string name, emscripten::val reader)
        : name_(std::move(name)), reader_(std::move(reader)) {}
    const std::string& name() const noexcept override { return name_; }
    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size) override;

  private:
    std::string name_;
    emscripten::val reader_;
};

}  // namespace veltral::web

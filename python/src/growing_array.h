// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <pybind11/numpy.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <string>

namespace veltral::python {

namespace py = pybind11;

// An allocation that failed, as MemoryError tells it: "cannot allocate
// room for 123456789 words (246913578 bytes)".
class RoomError : public std::bad_alloc {
  public:
    RoomError(std::size_t count, std::size_t size, const char* what)
        : message_("cannot allocate room for " + std::to_string(count) + " " + what + " (" +
                   std::to_string(count * size) + " bytes)") {}
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

// The elements of an array that grows as they come, in one malloc'ed block
// that grows by realloc: the C library moves large blocks by remapping
// their pages, so nothing is ever held twice and only the pages written
// are touched, and numpy takes the block over as it is. Memory stays at the
// elements and the block's spare room. Works without the GIL but for
// release().
template <typename T>
class GrowingArray {
  public:
    // `what` names the elements in a RoomError ("words", "samples").
    explicit GrowingArray(const char* what) : what_(what) {}
    GrowingArray(const GrowingArray&) = delete;
    GrowingArray& operator=(const GrowingArray&) = delete;
    ~GrowingArray() { std::free(data_); }

    void append(std::span<const T> items) {
        if (items.empty()) return;
        if (size_ + items.size() > capacity_) grow(size_ + items.size());
        std::memcpy(data_ + size_, items.data(), items.size() * sizeof(T));
        size_ += items.size();
    }
    void push(T item) {
        if (size_ == capacity_) grow(size_ + 1);
        data_[size_++] = item;
    }

    // A 1-D array of T that owns the block; the GIL must be held.
    py::array_t<T> release() {
        if (size_ != 0 && size_ < capacity_) resize(size_);
        T* data = data_ != nullptr ? data_ : static_cast<T*>(std::malloc(sizeof(T)));
        if (data == nullptr) throw RoomError(1, sizeof(T), what_);
        data_ = nullptr;
        const py::capsule owner(data, [](void* block) { std::free(block); });
        return py::array_t<T>({static_cast<py::ssize_t>(size_)}, data, owner);
    }

  private:
    static constexpr std::size_t kFirst = 4096;

    void grow(std::size_t needed) {
        std::size_t capacity = capacity_ == 0 ? kFirst : capacity_;
        while (capacity < needed) capacity *= 2;
        resize(capacity);
    }
    void resize(std::size_t capacity) {
        void* block =
            capacity > SIZE_MAX / sizeof(T) ? nullptr : std::realloc(data_, capacity * sizeof(T));
        if (block == nullptr) throw RoomError(capacity, sizeof(T), what_);
        data_ = static_cast<T*>(block);
        capacity_ = capacity;
    }

    const char* what_;
    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// A long call's check for a signal the user sent (Ctrl-C), at the
// boundaries of its blocks of work: every `interval` items it re-takes the
// GIL and runs Python's handlers (PyErr_CheckSignals), and when one raises
// (KeyboardInterrupt) throws error_already_set, which ends the call with
// that exception. Used without the GIL.
class SignalCheck {
  public:
    explicit SignalCheck(std::size_t interval) : interval_(interval) {}

    void count(std::size_t items) {
        counted_ += items;
        if (counted_ < interval_) return;
        counted_ = 0;
        const py::gil_scoped_acquire locked;
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    }

  private:
    std::size_t interval_;
    std::size_t counted_ = 0;
};

}  // namespace veltral::python

// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>
#include <type_traits>
#include <vector>

namespace veltral {

// Allocates as std::allocator does, but leaves an element of a trivial type
// that is made without a value unset (resize() does not zero it), so that a
// large array is first touched by the threads that fill it, side by side.
template <typename T>
class UninitializedAllocator : public std::allocator<T> {
  public:
    template <typename U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };

    UninitializedAllocator() noexcept = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

    template <typename U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

// A vector of samples or words whose resize() leaves the new elements unset.
template <typename T>
using SampleArray = std::vector<T, UninitializedAllocator<T>>;

}  // namespace veltral

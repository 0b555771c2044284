// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

// The portable 128-bit arithmetic and byte swap against the compiler's own,
// so that the fallback is checked in every build that has both.
#include "words/wide_uint.h"

#include <gtest/gtest.h>

#include <random>

namespace veltral {
namespace {

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Builtin;

Builtin AsBuiltin(PortableUInt128 x) { return (Builtin{x.high()} << 64) | x.low(); }

TEST(PortableUInt128, MatchesTheBuiltinInteger) {
    std::mt19937_64 random(5);
    auto some = [&] {
        // Values of every width, small ones and carries included.
        const int kind = static_cast<int>(random() % 4);
        const std::uint64_t high = kind == 0 ? 0 : kind == 1 ? ~0ull : random();
        return PortableUInt128::Of(high, kind == 3 ? ~0ull : random() >> (random() % 64));
    };
    for (int i = 0; i < 200000; ++i) {
        const PortableUInt128 a = some();
        const PortableUInt128 b = some();
        const int shift = static_cast<int>(random() % 128);
        ASSERT_TRUE(AsBuiltin(a + b) == AsBuiltin(a) + AsBuiltin(b));
        ASSERT_TRUE(AsBuiltin(a - b) == AsBuiltin(a) - AsBuiltin(b));
        ASSERT_TRUE(AsBuiltin(a * b) == AsBuiltin(a) * AsBuiltin(b));
        ASSERT_TRUE(AsBuiltin(a & b) == (AsBuiltin(a) & AsBuiltin(b)));
        ASSERT_TRUE(AsBuiltin(a << shift) == AsBuiltin(a) << shift) << shift;
        ASSERT_TRUE(AsBuiltin(a >> shift) == AsBuiltin(a) >> shift) << shift;
        ASSERT_EQ(a < b, AsBuiltin(a) < AsBuiltin(b));
        ASSERT_EQ(a == b, AsBuiltin(a) == AsBuiltin(b));
        ASSERT_EQ(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(AsBuiltin(a)));
    }
}
#endif

TEST(PortableByteSwap, ReversesTheBytes) {
    EXPECT_EQ(PortableByteSwap64(0x0102030405060708u), 0x0807060504030201u);
    EXPECT_EQ(ByteSwap64(0x0102030405060708u), 0x0807060504030201u);
    EXPECT_EQ(PortableByteSwap64(0xFF00000000000000u), 0xFFu);
}

}  // namespace
}  // namespace veltral

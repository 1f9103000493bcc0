// The browser layer's frame array: its comparison, which tells the layer whether to send a frame's
// indices again, goes eight bytes and a block at a time, so a difference in any byte, in any block
// or in the bytes past the last whole eight, must tell.
#include "frame_array.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace {

template <typename T>
FrameArray<T> counting(std::size_t n) {
  FrameArray<T> a;
  T* at = a.add(n);
  for (std::size_t i = 0; i < n; ++i) at[i] = static_cast<T>(i * 7 + 1);
  return a;
}

// For each size, the array equals a copy of itself and differs from one with any element changed.
template <typename T>
void everyElementTells(std::initializer_list<std::size_t> sizes) {
  for (const std::size_t n : sizes) {
    const FrameArray<T> a = counting<T>(n);
    FrameArray<T> b = counting<T>(n);
    EXPECT_TRUE(a == b) << n << " elements";
    for (std::size_t i = 0; i < n; ++i) {
      b[i] ^= 1;
      EXPECT_FALSE(a == b) << "element " << i << " of " << n;
      b[i] ^= 1;
    }
  }
}

}  // namespace

TEST(FrameArray, ADifferenceAnywhereTells) {
  // Indices about one and two blocks (512 eight-byte words, 1,024 indices, each), with and without
  // four bytes past the last whole word.
  everyElementTells<std::uint32_t>({1, 2, 3, 1023, 1024, 1025, 2049, 2051});
  // Bytes: every length about the eight-byte words.
  everyElementTells<std::uint8_t>({1, 7, 8, 9, 15, 16, 17});
}

TEST(FrameArray, ArraysOfOtherLengthsDifferAndEmptyOnesAgree) {
  EXPECT_TRUE(FrameArray<std::uint32_t>() == FrameArray<std::uint32_t>());
  FrameArray<std::uint32_t> shorter = counting<std::uint32_t>(5);
  const FrameArray<std::uint32_t> longer = counting<std::uint32_t>(6);
  EXPECT_FALSE(shorter == longer);
  shorter.push(longer[5]);
  EXPECT_TRUE(shorter == longer);
  shorter.clear();  // cleared, its room kept: as empty as a new one
  EXPECT_TRUE(shorter == FrameArray<std::uint32_t>());
}

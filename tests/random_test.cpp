// The terrain generator: its fixed sequence and its scaling onto [0, 1].
#include "random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Reads the float's bit pattern by copying its bytes, so the scale is compared exactly, bit for
// bit, rather than through float equality.
std::uint32_t bitsOf(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

TEST(Random, SeedOneGivesTheKnownSequence) {
  seedRandom(1);
  EXPECT_EQ(randomInt(), 41);
  EXPECT_EQ(randomInt(), 18467);
  EXPECT_EQ(randomInt(), 6334);
}

// Drawing 1000 values, reseeding with the same number and drawing again must repeat them all;
// every value must also lie within [0, kRandomMax].
TEST(Random, SameSeedSameSequenceAndResultsStayIn15Bits) {
  seedRandom(123456789u);
  int first[1000];
  for (int& r : first) r = randomInt();
  seedRandom(123456789u);
  for (int r : first) {
    EXPECT_EQ(randomInt(), r);
    EXPECT_GE(r, 0);
    EXPECT_LE(r, kRandomMax);
  }
}

TEST(Random, ScaleIsTheFloatNearestOneOver32767) {
  EXPECT_EQ(bitsOf(kRandomScale), 0x38000100u);
  EXPECT_EQ(32767 * kRandomScale, 1.0f);
  EXPECT_EQ(0 * kRandomScale, 0.0f);
}

TEST(Random, UnitValuesAreTheIntegersScaled) {
  seedRandom(1);
  EXPECT_EQ(randomUnit(), 41 * kRandomScale);
  EXPECT_EQ(randomUnit(), 18467 * kRandomScale);
  // The third draw after seed 1 is 6334, and 6334 / 32767 ≈ 0.1933042.
  EXPECT_NEAR(randomUnit(), 0.1933042, 1e-7);
}

}  // namespace

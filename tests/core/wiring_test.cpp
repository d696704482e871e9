// SPDX-License-Identifier: MIT
#include "core/wiring.h"

#include <gtest/gtest.h>

namespace zerbin {
namespace {

TEST(Wiring, RotorRowsArePermutationsWithoutFixedPoints) {
  for (int t = 0; t < kRotorTypes; ++t) {
    std::array<int, kLetters> hits{};
    for (int i = 0; i < kLetters; ++i) {
      ASSERT_LT(RotorWiring[t][i], kLetters);
      EXPECT_NE(RotorWiring[t][i], i) << "rotor " << RotorLabels[t] << " entry " << i;
      ++hits[RotorWiring[t][i]];
    }
    for (int v = 0; v < kLetters; ++v) EXPECT_EQ(hits[v], 1) << "rotor " << RotorLabels[t];
  }
}

TEST(Wiring, ReflectorIsAnInvolutionWithoutFixedPoints) {
  for (int i = 0; i < kLetters; ++i) {
    EXPECT_NE(ReflectorWiring[i], i);
    EXPECT_EQ(ReflectorWiring[ReflectorWiring[i]], i);
  }
}

TEST(Wiring, ConstraintCheckersRejectBadRows) {
  Wiring identity{};
  for (int i = 0; i < kLetters; ++i) identity[i] = static_cast<std::uint8_t>(i);
  EXPECT_FALSE(IsDerangement(identity));
  Wiring shift{};
  for (int i = 0; i < kLetters; ++i) shift[i] = static_cast<std::uint8_t>((i + 1) % kLetters);
  EXPECT_TRUE(IsDerangement(shift));
  EXPECT_FALSE(IsFixedPointFreeInvolution(shift));  // a cycle, not pairs
  Wiring repeated = shift;
  repeated[0] = 2;  // 2 twice, 1 missing
  EXPECT_FALSE(IsDerangement(repeated));
}

}  // namespace
}  // namespace zerbin

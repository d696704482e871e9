// SPDX-License-Identifier: MIT
#include "core/wiring.h"

#include <gtest/gtest.h>

namespace zerbin {
namespace {

// The tables themselves are checked by the static_asserts in core/wiring.h;
// here the checkers those asserts rely on must refuse what is wrong.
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

// SPDX-License-Identifier: MIT
#include "search/open_counts.h"

#include <gtest/gtest.h>

#include <random>

namespace zerbin::search {
namespace {

// open[m]: the gains of the m most frequent open letters, made up but
// distinct, so that a wrong m shows in the sum.
std::array<double, kLetters + 1> Sums() {
  std::array<double, kLetters + 1> open{};
  for (std::size_t m = 1; m < open.size(); ++m)
    open[m] = open[m - 1] + 1.0 / static_cast<double>(m * m + 3);
  return open;
}

TEST(CountedOpenScore, MatchesTheCountsWithTheMostFrequentLetters) {
  const auto open = Sums();
  struct Case {
    const char* name;
    std::array<std::pair<int, std::uint16_t>, 3> set;  // (image, count); count 0: none
    std::uint32_t taken;                               // images left out
    std::optional<double> want;
  };
  const std::array<Case, 9> cases{{
      {"nothing leaves", {}, 0, 0.0},
      // 3 and 1: t = 1 counts two images, t = 2 and 3 one.
      {"two images", {{{4, 3}, {9, 1}, {}}}, 0, open[2] + 2 * open[1]},
      {"the last lanes", {{{24, 2}, {25, 2}, {}}}, 0, 2 * open[2]},
      {"the largest counted", {{{0, 31}, {25, 1}, {}}}, 0, open[2] + 30 * open[1]},
      {"too many to count", {{{3, 1}, {25, kCountsAtOnce}, {}}}, 0, std::nullopt},
      // Past the signed range of 16 bits.
      {"far too many", {{{12, 40000}, {}, {}}}, 0, std::nullopt},
      // An image of each register's lanes left out, the sign bit's too.
      {"taken images", {{{15, 6}, {17, 1}, {25, 2}}}, 1u << 15 | 1u << 25, open[1]},
      {"taken low images", {{{0, 5}, {8, 2}, {20, 1}}}, 1u << 0 | 1u << 20, 2 * open[1]},
      {"too many, but taken", {{{24, 40000}, {3, 2}, {}}}, 1u << 24, 2 * open[1]},
  }};
  for (const Case& c : cases) {
    Counts count{};
    for (const auto& [image, n] : c.set) {
      if (n != 0) count[static_cast<std::size_t>(image)] = n;
    }
    for (const bool vectors : {false, true}) {
      const auto got = CountedOpenScore(count, c.taken, open, vectors);
      ASSERT_EQ(got.has_value(), c.want.has_value()) << c.name << " vectors " << vectors;
      if (got) {
        EXPECT_DOUBLE_EQ(*got, *c.want) << c.name << " vectors " << vectors;
      }
    }
  }
}

// The ranking's order must not depend on the processor: the same sums, bit
// for bit, on counts such as a hit's letters give.
TEST(CountedOpenScore, VectorAndScalarAgree) {
  const auto open = Sums();
  std::mt19937 rng(7);
  for (int trial = 0; trial < 20000; ++trial) {
    Counts count{};
    const int letters = static_cast<int>(rng() % 200);
    for (int k = 0; k < letters; ++k) ++count[rng() % kLetters];
    const std::uint32_t taken = rng() & rng() & ((1u << kLetters) - 1);
    const auto scalar = CountedOpenScore(count, taken, open, false);
    const auto vector = CountedOpenScore(count, taken, open, true);
    ASSERT_EQ(scalar.has_value(), vector.has_value()) << trial;
    if (scalar) {
      ASSERT_EQ(*scalar, *vector) << trial;
    }
  }
}

}  // namespace
}  // namespace zerbin::search

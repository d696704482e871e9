// SPDX-License-Identifier: MIT
// The coincidence climbs on one setting: from a plugboard built letter by
// letter they reach plugboards that the climb from the straight plugboard
// misses.
#include "search/climb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "search/cipher_text.h"
#include "search/find.h"
#include "search/order_table.h"

namespace zerbin::search {
namespace {

constexpr const char* kLetter =
    "Dear Anna the boat came in late on Tuesday and the harbour was full of fog so we "
    "waited in the shed by the pier until the men had unloaded the crates. Your brother "
    "says the roof of the barn needs mending before the first snow and he would like to "
    "know whether you can lend him the long ladder and the blue cart. The children are "
    "well and send their love. We hope to see you at the market in the spring.";

struct Case {
  int pairs;  // -1: any permutation
  int letters;
  std::uint64_t seed;
  bool pairClimb;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << (c.pairs < 0 ? std::string("permutation") : std::to_string(c.pairs) + " pairs") << ", "
      << c.letters << " letters, seed " << c.seed;
}

class BuiltStart : public testing::TestWithParam<Case> {};

TEST_P(BuiltStart, ReachesThePlugboardTheStraightStartMisses) {
  const Case& c = GetParam();
  std::mt19937_64 rng(c.seed);
  const int order = static_cast<int>(rng() % kRotorOrders);
  const int start = static_cast<int>(rng() % kPositions);
  Plug truth = Identity();
  if (c.pairs < 0) {
    std::shuffle(truth.begin(), truth.end(), rng);
  } else {
    Plug letters = Identity();
    std::shuffle(letters.begin(), letters.end(), rng);
    for (int p = 0; p < c.pairs; ++p) std::swap(truth[letters[2 * p]], truth[letters[2 * p + 1]]);
  }
  Plug inverse{};
  for (int i = 0; i < kLetters; ++i) inverse[truth[i]] = static_cast<std::uint8_t>(i);
  const MachineLetters clear = ExpandClear(kLetter).letters;
  ASSERT_GE(static_cast<int>(clear.size()), c.letters);
  const OrderTable table(RotorOrder(order), c.letters);
  const std::uint8_t* rows = table.row(start + 1);
  std::vector<std::uint8_t> cipher(static_cast<std::size_t>(c.letters));
  for (int k = 0; k < c.letters; ++k)
    cipher[k] = inverse[rows[26 * k + truth[clear[static_cast<std::size_t>(k)]]]];

  Plug straight = Identity();
  if (c.pairClimb) {
    IocClimbPairs(rows, c.letters, cipher.data(), straight);
  } else {
    IocClimb(rows, c.letters, cipher.data(), straight);
  }
  Plug built{};
  IocBuildAndClimb(rows, c.letters, cipher.data(), built, c.pairClimb);
  // Every letter of the alphabet occurs in these texts, so the whole plugboard counts.
  EXPECT_EQ(built, truth);
  EXPECT_NE(straight, truth) << "this message does not show the built start's use";
}

// Seeds pinned: the first from 1 up whose message the straight start misses.
INSTANTIATE_TEST_SUITE_P(Climbs, BuiltStart,
                         testing::Values(Case{-1, 300, 1, false}, Case{-1, 400, 3, false},
                                         Case{13, 200, 3, true}));

}  // namespace
}  // namespace zerbin::search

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

// A message of `c.letters` letters of kLetter under a random setting and
// plugboard drawn from `c.seed`.
struct Sample {
  OrderTable table;
  const std::uint8_t* rows;
  Plug truth;
  MachineLetters clear;
  std::vector<std::uint8_t> cipher;

  explicit Sample(const Case& c, std::mt19937_64 rng)
      : Sample(c, static_cast<int>(rng() % kRotorOrders), rng) {}

  bool Deciphers(const Plug& a) const {
    Plug inverse{};
    for (int i = 0; i < kLetters; ++i) inverse[a[i]] = static_cast<std::uint8_t>(i);
    for (std::size_t k = 0; k < cipher.size(); ++k) {
      if (inverse[rows[26 * k + a[cipher[k]]]] != clear[k]) return false;
    }
    return true;
  }

 private:
  Sample(const Case& c, int order, std::mt19937_64& rng)
      : table(RotorOrder(order), c.letters),
        rows(table.row(static_cast<int>(rng() % kPositions) + 1)),
        truth(Identity()),
        clear(ExpandClear(kLetter).letters),
        cipher(static_cast<std::size_t>(c.letters)) {
    if (c.pairs < 0) {
      std::shuffle(truth.begin(), truth.end(), rng);
    } else {
      Plug letters = Identity();
      std::shuffle(letters.begin(), letters.end(), rng);
      for (int p = 0; p < c.pairs; ++p) std::swap(truth[letters[2 * p]], truth[letters[2 * p + 1]]);
    }
    Plug inverse{};
    for (int i = 0; i < kLetters; ++i) inverse[truth[i]] = static_cast<std::uint8_t>(i);
    clear.resize(cipher.size());
    for (int k = 0; k < c.letters; ++k)
      cipher[k] = inverse[rows[26 * k + truth[clear[static_cast<std::size_t>(k)]]]];
  }
};

class BuiltStart : public testing::TestWithParam<Case> {};

TEST_P(BuiltStart, ReachesThePlugboardTheStraightStartMisses) {
  const Case& c = GetParam();
  ASSERT_GE(ExpandClear(kLetter).letters.size(), static_cast<std::size_t>(c.letters));
  const Sample m(c, std::mt19937_64(c.seed));
  const std::uint8_t* rows = m.rows;
  const Plug& truth = m.truth;
  const std::vector<std::uint8_t>& cipher = m.cipher;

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

// The quadgram climb over pairs, in a short message with five pairs: from
// the straight plugboard it reaches the true one, where the climb by swaps
// stalls from the straight plugboard and from the one bent on coincidence.
// (On 40 such messages of 100 letters the pair climb from the straight
// plugboard reached it for 39, the climb by swaps for 21.)
TEST(PairClimb, ReachesWhatSwapsMissInAShortMessage) {
  const Sample m(Case{5, 100, 8, true}, std::mt19937_64(8));
  Climber climber(m.rows, m.cipher.data(), static_cast<int>(m.cipher.size()));
  Plug pairs = Identity();
  climber.ClimbPairs(pairs);
  EXPECT_TRUE(m.Deciphers(pairs));
  for (int i = 0; i < kLetters; ++i) EXPECT_EQ(pairs[pairs[i]], i) << "not a plugboard of pairs";

  Plug swaps = Identity();
  climber.Climb(swaps, 0);
  Plug bent = Identity();
  IocClimbPairs(m.rows, static_cast<int>(m.cipher.size()), m.cipher.data(), bent);
  climber.Climb(bent, 0);
  EXPECT_FALSE(m.Deciphers(swaps) || m.Deciphers(bent))
      << "this message does not show the pair climb's use";
}

}  // namespace
}  // namespace zerbin::search

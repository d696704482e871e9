// SPDX-License-Identifier: MIT
#include "search/score_floor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace zerbin::search {
namespace {

TEST(ScoreFloor, KeysKeepTheOrderOfTheScores) {
  const std::array<float, 12> rising{-1e30f, -2.0f,  -1.0f, -0.5f, -1e-30f, 0.0f,
                                     1e-30f, 0.499f, 0.5f,  1.0f,  2.0f,    1e30f};
  for (std::size_t i = 1; i < rising.size(); ++i)
    EXPECT_LT(ScoreFloor::Key(rising[i - 1]), ScoreFloor::Key(rising[i])) << rising[i];
  EXPECT_EQ(ScoreFloor::Key(-0.0f), ScoreFloor::Key(0.0f));
  EXPECT_NE(ScoreFloor::Key(-1e30f), 0u);  // 0 is left for "no score"
}

// The band named for the best k is the k-th best score's: every better
// score is in it or above, and it is no lower than it need be.
TEST(ScoreFloor, BandOfTheKthBestScore) {
  const std::vector<float> scores{2.0f, -3.5f, 100.0f, 0.25f, -1.0f, 2.001f, 0.0f, 2.0f, -0.0f};
  ScoreFloor floor;
  ScoreFloor half;  // the same scores, added in two parts
  ScoreFloor rest;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    floor.Add(scores[i]);
    (i % 2 == 0 ? half : rest).Add(scores[i]);
  }
  half.Add(rest);
  std::vector<float> best = scores;
  std::sort(best.begin(), best.end(), std::greater<>());
  for (std::size_t k = 1; k <= scores.size(); ++k) {
    const std::uint32_t band = ScoreFloor::Band(ScoreFloor::Key(best[k - 1]));
    EXPECT_EQ(floor.BandOfBest(k), band) << k;
    EXPECT_EQ(half.BandOfBest(k), band) << k;
  }
  EXPECT_EQ(floor.total(), scores.size());
  EXPECT_EQ(half.total(), scores.size());
  EXPECT_EQ(floor.BandOfBest(scores.size() + 1), 0u);  // fewer than k: every score
  // Close scores share a band: the floor lets the lower through too.
  EXPECT_EQ(floor.BandOfBest(2), ScoreFloor::Band(ScoreFloor::Key(2.0f)));
}

}  // namespace
}  // namespace zerbin::search

// SPDX-License-Identifier: MIT
// The quadgram score is the sum over every four consecutive letters, however
// the text's length falls against the four sums the score keeps.
#include "search/english.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zerbin::search {
namespace {

TEST(English, ScoreSumsEveryQuadgram) {
  const English& english = English::Get();
  std::mt19937 rng(3);
  for (const int n : {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 401}) {
    SCOPED_TRACE(n);
    std::vector<std::uint8_t> letters(static_cast<std::size_t>(n));
    for (auto& l : letters) l = static_cast<std::uint8_t>(rng() % 26);
    double expected = 0;
    for (int i = 3; i < n; ++i) {
      const int code =
          ((letters[i - 3] * 26 + letters[i - 2]) * 26 + letters[i - 1]) * 26 + letters[i];
      expected += english.quadgrams()[code];
    }
    EXPECT_NEAR(english.Score(letters.data(), n), expected, 1e-6);
  }
}

}  // namespace
}  // namespace zerbin::search

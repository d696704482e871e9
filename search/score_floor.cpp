// SPDX-License-Identifier: MIT
#include "search/score_floor.h"

#include <numeric>

namespace zerbin::search {

// Sums the band counts in 64 bits, or walks them from the top down to the k-th best score.
std::uint64_t ScoreFloor::total() const {
  return std::accumulate(counts_.begin(), counts_.end(), std::uint64_t{0});
}

std::uint32_t ScoreFloor::BandOfBest(std::uint64_t k) const {
  std::uint64_t seen = 0;
  for (std::size_t b = counts_.size(); b-- > 0;) {
    seen += counts_[b];
    // Counts 2 and 3 from the top: k = 4 stops at the second band.
    if (seen >= k) return static_cast<std::uint32_t>(b);
  }
  return 0;
}

}  // namespace zerbin::search

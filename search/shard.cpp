// SPDX-License-Identifier: MIT
#include "search/shard.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace zerbin::search {

// Cuts the numbered settings to one shard's range, then intersects that range with each order's
// block of `per` settings to get its runs.
std::vector<OrderStarts> ShardSettings(const std::vector<int>& orders, int firstStart,
                                       int startCount, const Shard& shard) {
  if (!Valid(shard))
    throw std::invalid_argument("shard " + std::to_string(shard.index) + "/" +
                                std::to_string(shard.count));
  const std::int64_t per = std::max(0, startCount);
  const std::int64_t total = static_cast<std::int64_t>(orders.size()) * per;
  // The end of one part is the begin of the next by the same formula: 10 settings in 3 parts split
  // at 0, 3, 6, 10.
  const std::int64_t begin = total * (shard.index - 1) / shard.count;
  const std::int64_t end = total * shard.index / shard.count;
  std::vector<OrderStarts> runs;
  for (std::size_t i = 0; i < orders.size(); ++i) {
    // With per = 4, the range 3..6 gives order 0 its start 3 and order 1 its starts 0 and 1.
    const std::int64_t lo = std::max(begin, static_cast<std::int64_t>(i) * per);
    const std::int64_t hi = std::min(end, static_cast<std::int64_t>(i + 1) * per);
    if (lo < hi)
      runs.push_back({orders[i],
                      firstStart + static_cast<int>(lo - static_cast<std::int64_t>(i) * per),
                      static_cast<int>(hi - lo)});
  }
  return runs;
}

}  // namespace zerbin::search

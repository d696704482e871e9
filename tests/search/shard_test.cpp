// SPDX-License-Identifier: MIT
// Sharing a search among machines: the parts of the rotor settings, and
// shards of one search, of which exactly one finds the answer.
#include "search/shard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/wiring.h"
#include "search/find.h"

namespace zerbin::search {
namespace {

std::vector<int> AllOrders() {
  std::vector<int> orders(kRotorOrders);
  for (int i = 0; i < kRotorOrders; ++i) orders[i] = i;
  return orders;
}

// Over the whole space, for part counts from one to the most allowed: every
// setting lies in exactly one part, each run lies within its order's starts,
// and the parts differ in size by at most one setting.
TEST(ShardSettings, PartsAreDisjointAndCoverEverySetting) {
  const std::vector<int> orders = AllOrders();
  for (const int n : {1, 2, 3, 4, 7, 59, 60, 61, 1000, 9973, kMaxShards}) {
    SCOPED_TRACE(n);
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(kRotorOrders) * kPositions);
    std::int64_t smallest = INT64_MAX;
    std::int64_t largest = 0;
    for (int k = 1; k <= n; ++k) {
      std::int64_t size = 0;
      for (const OrderStarts& run : ShardSettings(orders, 0, kPositions, {k, n})) {
        ASSERT_GE(run.first, 0);
        ASSERT_GT(run.count, 0);
        ASSERT_LE(run.first + run.count, kPositions);
        for (int s = run.first; s < run.first + run.count; ++s)
          ++seen[static_cast<std::size_t>(run.order) * kPositions + s];
        size += run.count;
      }
      smallest = std::min(smallest, size);
      largest = std::max(largest, size);
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](std::uint8_t v) { return v == 1; }));
    EXPECT_LE(largest - smallest, 1);
  }
}

// A narrowed search (some orders, a window of starts) splits the same way,
// in the orders' own sequence; with more parts than settings some are empty.
TEST(ShardSettings, SmallSpaces) {
  struct Case {
    int index;
    int count;
    std::vector<OrderStarts> runs;  // of orders {5, 2}, starts 10..12
  };
  const Case cases[] = {
      {1, 1, {{5, 10, 3}, {2, 10, 3}}},
      {1, 2, {{5, 10, 3}}},
      {2, 2, {{2, 10, 3}}},
      {1, 4, {{5, 10, 1}}},
      {2, 4, {{5, 11, 2}}},
      {3, 4, {{2, 10, 1}}},
      {4, 4, {{2, 11, 2}}},
      {1, 8, {}},
      {2, 8, {{5, 10, 1}}},
      {6, 6, {{2, 12, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + "/" + std::to_string(c.count));
    const auto runs = ShardSettings({5, 2}, 10, 3, {c.index, c.count});
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].order, c.runs[i].order);
      EXPECT_EQ(runs[i].first, c.runs[i].first);
      EXPECT_EQ(runs[i].count, c.runs[i].count);
    }
  }
}

TEST(ShardSettings, RejectsPartsOutOfRange) {
  for (const Shard bad :
       {Shard{0, 4}, Shard{5, 4}, Shard{1, 0}, Shard{-1, 3}, Shard{1, kMaxShards + 1}}) {
    EXPECT_FALSE(Valid(bad));
    EXPECT_THROW(ShardSettings(AllOrders(), 0, kPositions, bad), std::invalid_argument);
  }
}

}  // namespace
}  // namespace zerbin::search

// SPDX-License-Identifier: MIT
// Sharing one search among several machines: the rotor settings a search
// goes through (rotor orders times starts) split into near-equal parts, each
// searched on its own with the same pass mark.
#pragma once

#include <vector>

namespace zerbin::search {

// Part `index` of `count`, counted from 1; {1, 1} is the whole search.
struct Shard {
  int index = 1;
  int count = 1;
};

// More parts than this would leave about a hundred settings to each.
inline constexpr int kMaxShards = 10000;

constexpr bool Valid(const Shard& shard) {
  return shard.count >= 1 && shard.count <= kMaxShards && shard.index >= 1 &&
         shard.index <= shard.count;
}

// A run of starts of one rotor order.
struct OrderStarts {
  int order = 0;
  int first = 0;
  int count = 0;
};

// The settings of one shard. The settings are taken order by order (each
// order's starts first..first+count-1 in turn), T of them in all; part K of N
// holds those numbered from (K-1)*T/N up to, not including, K*T/N, rounded
// down, so the parts differ in size by at most one setting, never overlap and
// together hold every setting. Runs that would be empty are left out.
// std::invalid_argument for a shard that is not Valid.
std::vector<OrderStarts> ShardSettings(const std::vector<int>& orders, int firstStart,
                                       int startCount, const Shard& shard);

}  // namespace zerbin::search

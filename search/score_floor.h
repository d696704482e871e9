// SPDX-License-Identifier: MIT
// How many scores were seen in each of 65,536 bands of the float line, to
// name, without keeping them, a score that the best k of them all reach:
// the low edge of the k-th best score's band. A band spans at most 1/128 of
// its scores' size, so few scores below the k-th best pass that floor.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zerbin::search {

class ScoreFloor {
 public:
  // A float's key: the same order as the floats (NaN aside), in 32 bits;
  // -0 takes the key of 0 (adding 0 makes it 0), as it compares equal.
  static std::uint32_t Key(float score) {
    const auto bits = std::bit_cast<std::uint32_t>(score + 0.0f);
    return (bits >> 31) != 0 ? ~bits : bits | 0x80000000u;
  }
  // The band of a key.
  static std::uint32_t Band(std::uint32_t key) { return key >> 16; }

  ScoreFloor() : counts_(std::size_t{1} << 16) {}

  void Add(float score) { ++counts_[Band(Key(score))]; }
  void Clear() { std::fill(counts_.begin(), counts_.end(), 0); }
  void Add(const ScoreFloor& other) {
    for (std::size_t b = 0; b < counts_.size(); ++b) counts_[b] += other.counts_[b];
  }
  std::uint64_t total() const;

  // The lowest band that the best k scores all reach: every score above the
  // k-th best is in it or above it. Band 0 when fewer than k were added.
  std::uint32_t BandOfBest(std::uint64_t k) const;

 private:
  std::vector<std::uint32_t> counts_;  // a place has at most 26 hits a setting: 27 million
};

}  // namespace zerbin::search

// SPDX-License-Identifier: MIT
// Letter tables kept for reuse, for a program that sets many machines to the
// same few rotor choices and plugboards over and over (the fuzz targets do,
// once per input): a table costs far more to build than a short message costs
// to encipher with it.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "core/letter_table.h"

namespace zerbin {

// Hands out the table for a rotor choice and plugboard, building it on the
// first request and keeping the latest `capacity` built. A table stays alive
// as long as a machine holds it, kept here or not. Not for use from several
// threads at once.
class LetterTableCache {
 public:
  explicit LetterTableCache(std::size_t capacity) : capacity_(capacity) {}

  std::shared_ptr<const LetterTable> table(const std::array<std::int8_t, kSlots>& rotorTypes,
                                           const Alphabet& alphabet);
  std::size_t size() const { return tables_.size(); }
  // Tables built so far, kept or since dropped.
  std::size_t built() const { return built_; }

 private:
  using Key = std::pair<std::array<std::int8_t, kSlots>, Alphabet>;

  std::size_t capacity_;
  std::size_t built_ = 0;
  std::map<Key, std::shared_ptr<const LetterTable>> tables_;
  std::deque<Key> order_;  // oldest first
};

}  // namespace zerbin

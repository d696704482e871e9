// SPDX-License-Identifier: MIT
#include "core/letter_table_cache.h"

namespace zerbin {

// Returns a kept table or builds one, dropping the oldest built when full; a hit does not renew a
// table's place.
std::shared_ptr<const LetterTable> LetterTableCache::table(
    const std::array<std::int8_t, kSlots>& rotorTypes, const Alphabet& alphabet) {
  const Key key{rotorTypes, alphabet};
  if (const auto found = tables_.find(key); found != tables_.end()) return found->second;
  auto built = std::make_shared<const LetterTable>(rotorTypes, alphabet);
  ++built_;
  // With capacity 0 order_ stays empty, so the eviction below would have no front.
  if (capacity_ == 0) return built;
  if (tables_.size() >= capacity_) {
    tables_.erase(order_.front());
    order_.pop_front();
  }
  tables_.emplace(key, built);
  order_.push_back(key);
  return built;
}

}  // namespace zerbin

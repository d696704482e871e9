// SPDX-License-Identifier: MIT
// One rotor order's scrambler at every key index, as letters 0..25, in one
// contiguous block that the search's inner loops index directly.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/wiring.h"

namespace zerbin::search {

class OrderTable {
 public:
  // Rows 0..kPositions-1 are the core's letter table for these rotors with a
  // straight plugboard; `extraRows` more repeat the first ones, so a message
  // of that many letters never wraps. 32 bytes of slack follow for vector loads.
  OrderTable(const std::array<int, kSlots>& rotors, int extraRows);

  const std::uint8_t* row(int index) const {
    return cells_.data() + static_cast<std::size_t>(index) * kLetters;
  }

 private:
  std::vector<std::uint8_t> cells_;
};

}  // namespace zerbin::search

// SPDX-License-Identifier: MIT
#include "search/order_table.h"

#include "core/letter_table.h"
#include "core/plugboard.h"

namespace zerbin::search {

OrderTable::OrderTable(const std::array<int, kSlots>& rotors, int extraRows)
    : cells_(static_cast<std::size_t>(kPositions + extraRows) * kLetters + 32) {
  std::array<std::int8_t, kSlots> types{};
  for (int i = 0; i < kSlots; ++i) types[i] = static_cast<std::int8_t>(rotors[i]);
  const LetterTable table(types, InitialAlphabet());
  std::uint8_t* out = cells_.data();
  for (int r = 0; r < kPositions + extraRows; ++r) {
    const char* in = table.row(r % kPositions);
    for (int c = 0; c < kLetters; ++c) *out++ = static_cast<std::uint8_t>(in[c] - 'A');
  }
}

}  // namespace zerbin::search

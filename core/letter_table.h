// Every output of the letter path for one choice of rotors and plugboard.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/plugboard.h"
#include "core/wiring.h"

namespace zerbin {

// Row i holds, for each letter index, the letter index the machine produces
// with the rotors at odometer index i (left*676 + middle*26 + right).
class LetterTable {
 public:
  LetterTable(const std::array<std::int8_t, kSlots>& rotorTypes, const Alphabet& alphabet);

  const std::uint8_t* row(int index) const { return cells_.data() + index * kLetters; }
  const std::uint8_t* begin() const { return cells_.data(); }
  const std::uint8_t* end() const { return cells_.data() + cells_.size(); }

 private:
  std::vector<std::uint8_t> cells_;
};

}  // namespace zerbin

// SPDX-License-Identifier: MIT
// Every output of the letter path for one choice of rotors and plugboard.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/plugboard.h"
#include "core/wiring.h"

namespace zerbin {

// Row i holds, for each letter index, the capital letter the machine produces
// with the rotors at odometer index i (OdometerIndex). Rows 0
// to kWrapRows-1 are repeated after the last one, so a run may read a few
// key presses ahead without wrapping.
class LetterTable {
 public:
  static constexpr int kWrapRows = 3;

  LetterTable(const std::array<std::int8_t, kSlots>& rotorTypes, const Alphabet& alphabet);

  const char* row(int index) const {
    return cells_.data() + static_cast<std::ptrdiff_t>(index) * kLetters;
  }
  const char* begin() const { return cells_.data(); }
  // The end of the kPositions regular rows (the repeated rows follow).
  const char* end() const { return cells_.data() + std::ptrdiff_t{kPositions} * kLetters; }

 private:
  std::vector<char> cells_;
};

}  // namespace zerbin

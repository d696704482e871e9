// SPDX-License-Identifier: MIT
#include "core/letter_table.h"

#include <algorithm>

namespace zerbin {

// Works out every letter's output at every rotor position in advance, so enciphering becomes a
// lookup. The path is split so that little is computed twice: plugboard and right rotor are joined
// once per right position, and the part between them once per pair of left and middle positions.
// The right position turns in the innermost rotor loop, which puts the rows in odometer order.
LetterTable::LetterTable(const std::array<std::int8_t, kSlots>& rotorTypes,
                         const Alphabet& alphabet)
    : cells_(static_cast<std::size_t>(kPositions + kWrapRows) * kLetters) {
  const Wiring& left = RotorWiring[rotorTypes[0]];
  const Wiring& middle = RotorWiring[rotorTypes[1]];
  const Wiring& right = RotorWiring[rotorTypes[2]];
  const Wiring& leftInv = RotorInverse[rotorTypes[0]];
  const Wiring& middleInv = RotorInverse[rotorTypes[1]];
  const Wiring& rightInv = RotorInverse[rotorTypes[2]];

  Wiring plugIn{};
  Wiring plugOut{};
  for (int i = 0; i < kLetters; ++i) {
    plugIn[i] = static_cast<std::uint8_t>(alphabet[i] - 'A');
    // The inverse of plugIn: with 'C' at index 0, plugIn[0] is 2 and plugOut[2] is 0. A repeated
    // letter would leave another entry unset.
    plugOut[plugIn[i]] = static_cast<std::uint8_t>(i);
  }

  // The right rotor with the plugboard folded in, both ways, at each position.
  std::array<Wiring, kLetters> outerIn{};
  std::array<Wiring, kLetters> outerOut{};
  for (int p = 0; p < kLetters; ++p) {
    for (int c = 0; c < kLetters; ++c) {
      outerIn[p][c] = static_cast<std::uint8_t>(Through(right, plugIn[c], p));
      outerOut[p][c] = plugOut[Through(rightInv, c, p)];
    }
  }

  char* cell = cells_.data();
  for (int p0 = 0; p0 < kLetters; ++p0) {
    for (int p1 = 0; p1 < kLetters; ++p1) {
      // Middle rotor, left rotor, reflector and back: fixed while the right one turns.
      Wiring inner{};
      for (int x = 0; x < kLetters; ++x) {
        int y = Through(middle, x, p1);
        y = Through(left, y, p0);
        y = ReflectorWiring[y];
        y = Through(leftInv, y, p0);
        inner[x] = static_cast<std::uint8_t>(Through(middleInv, y, p1));
      }
      for (int p2 = 0; p2 < kLetters; ++p2) {
        for (int c = 0; c < kLetters; ++c) {
          *cell++ = static_cast<char>('A' + outerOut[p2][inner[outerIn[p2][c]]]);
        }
      }
    }
  }
  // By now cell stands just past the regular rows, so the copy fills exactly the repeated ones.
  std::copy_n(cells_.begin(), kWrapRows * kLetters, cell);
}

}  // namespace zerbin

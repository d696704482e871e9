// SPDX-License-Identifier: MIT
// Test helper: what a machine set up like another gives for some letters.
#pragma once

#include <string>

#include "core/machine.h"

namespace zerbin {

// The letters `like`'s rotors and plugboard produce for `letters`, key
// press by key press, from odometer index `from`; `like` is left alone.
inline std::string LettersFrom(const Machine& like, int from, const std::string& letters) {
  Machine copy;
  for (int slot = 0; slot < kSlots; ++slot) copy.setRotorType(slot, like.state().rotorType[slot]);
  copy.setAlphabet(like.alphabet());
  copy.setPositionIndex(from);
  std::string out;
  for (char c : letters) out += copy.EncipherLetter(c);
  return out;
}

}  // namespace zerbin

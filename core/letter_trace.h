// SPDX-License-Identifier: MIT
// One key's way through the machine, stage by stage, for the letter-path view.
#pragma once

#include <array>
#include <string_view>

#include "core/machine.h"

namespace zerbin {

// The stages in the order the letter passes them.
enum class Stage {
  PlugboardIn,
  RightIn,
  MiddleIn,
  LeftIn,
  Reflector,
  LeftOut,
  MiddleOut,
  RightOut,
  PlugboardOut,
};
inline constexpr int kStages = 9;

inline constexpr std::array<std::string_view, kStages> StageNames{
    "plugboard in",   "right rotor in",   "middle rotor in", "left rotor in", "reflector",
    "left rotor out", "middle rotor out", "right rotor out", "plugboard out"};

struct LetterTrace {
  char key = 'A';                     // the letter that entered the plugboard
  std::array<char, kStages> stage{};  // the letter leaving each stage

  char at(Stage s) const { return stage[static_cast<int>(s)]; }
  char result() const { return at(Stage::PlugboardOut); }
};

// The letter at every stage of the path of capital `c` at the present
// positions; changes nothing. Reads the path step by step: the way back
// searches the rotor rows and the plugboard. Its result is MapLetterLiteral.
LetterTrace TraceLetter(const MachineState& state, const Alphabet& alphabet, char c);

}  // namespace zerbin

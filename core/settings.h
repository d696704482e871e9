// SPDX-License-Identifier: MIT
// A machine's settings as one value, and their one-line text form, the
// options zerbin-cli reads and zerbin-find prints:
//   -r II,I,V -p KQZ -b ABCDEFGHIJKLMNOPQRSTUVWXYZ
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/plugboard.h"
#include "core/wiring.h"

namespace zerbin {

struct MachineSettings {
  std::array<int, kSlots> rotors{0, 1, 2};     // rotor types, left to right: I,II,III
  std::array<int, kSlots> positions{0, 0, 0};  // start positions 0..25, left to right: AAA
  Alphabet plugboard = InitialAlphabet();

  bool operator==(const MachineSettings&) const = default;
};

// The line for these settings, every option written out.
std::string FormatSettings(const MachineSettings& settings);

struct SettingsParse {
  std::optional<MachineSettings> settings;
  std::string error;  // why the line was refused, in zerbin-cli's words
};

// Reads a line of -r/--rotors, -p/--positions and -b/--plugboard options in
// any order, in the forms zerbin-cli takes ("-r II,I,V", "-rII,I,V",
// "--rotors II,I,V", "--rotors=II,I,V"); a leading "zerbin-cli" is passed
// over. An option left out keeps zerbin-cli's default; a line with none of
// them is refused.
SettingsParse ParseSettings(std::string_view line);

// The option values one at a time. Each returns why it refuses the text, or
// an empty string after storing what it read.
std::string ParseRotorList(std::string_view text, std::array<int, kSlots>& rotors);
std::string ParsePositionLetters(std::string_view text, std::array<int, kSlots>& positions);
std::string ParsePlugboardLetters(std::string_view text, Alphabet& plugboard);

}  // namespace zerbin

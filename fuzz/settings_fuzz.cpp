// SPDX-License-Identifier: MIT
// The settings line: any bytes through ParseSettings, and any settings
// through FormatSettings and back.
//
// The first byte chooses. Below 0x80 the rest is a line as a user or a file
// gives it: it is refused with a reason, or read as settings in range (three
// different rotors, positions A to Z, a plugboard that is a permutation),
// whose line reads back as the same settings and formats as the same line.
// From 0x80 up the rest spells settings (any rotor types, any positions, any
// permutation for the plugboard): their line reads back as them exactly when
// the three rotors differ.
#include <algorithm>
#include <string>

#include "core/settings.h"
#include "fuzz/fuzz_input.h"

namespace zerbin::fuzz {
namespace {

bool InRange(const MachineSettings& s) {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (s.rotors[slot] < 0 || s.rotors[slot] >= kRotorTypes) return false;
    if (s.positions[slot] < 0 || s.positions[slot] >= kLetters) return false;
  }
  return s.rotors[0] != s.rotors[1] && s.rotors[0] != s.rotors[2] && s.rotors[1] != s.rotors[2] &&
         IsPermutation(s.plugboard);
}

void CheckLine(std::string_view line) {
  const SettingsParse read = ParseSettings(line);
  if (!read.settings) {
    ZERBIN_CHECK(!read.error.empty());
    return;
  }
  ZERBIN_CHECK(read.error.empty());
  ZERBIN_CHECK(InRange(*read.settings));
  const std::string formatted = FormatSettings(*read.settings);
  const SettingsParse again = ParseSettings(formatted);
  ZERBIN_CHECK(again.settings && *again.settings == *read.settings);
  ZERBIN_CHECK(FormatSettings(*again.settings) == formatted);
}

void CheckSettings(Input& in) {
  MachineSettings s;
  for (auto& r : s.rotors) r = in.byte() % kRotorTypes;
  for (auto& p : s.positions) p = in.byte() % kLetters;
  // Any permutation, by swaps from the front (Fisher-Yates).
  for (int i = 0; i < kLetters - 1; ++i) {
    std::swap(s.plugboard[i], s.plugboard[i + in.byte() % (kLetters - i)]);
  }
  const std::string line = FormatSettings(s);
  const SettingsParse read = ParseSettings(line);
  const bool differ =
      s.rotors[0] != s.rotors[1] && s.rotors[0] != s.rotors[2] && s.rotors[1] != s.rotors[2];
  if (differ) {
    ZERBIN_CHECK(read.settings && *read.settings == s);
  } else {
    ZERBIN_CHECK(!read.settings && !read.error.empty());
  }
}

}  // namespace
}  // namespace zerbin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zerbin::fuzz;
  Input in(data, size);
  if (in.byte() < 0x80) {
    CheckLine(in.rest());
  } else {
    CheckSettings(in);
  }
  return 0;
}

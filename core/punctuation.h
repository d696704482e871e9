// SPDX-License-Identifier: MIT
// Characters the machine cannot carry travel as fixed three-letter groups.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace zerbin {

using CodeGroup = std::array<char, 3>;

struct PunctuationCode {
  char clear;
  CodeGroup code;
};

inline constexpr std::array<PunctuationCode, 14> PunctuationCodes{{
    {' ', {'S', 'P', 'C'}},
    {'.', {'S', 'T', 'P'}},
    {'?', {'Q', 'S', 'L'}},
    {'\'', {'Q', 'P', 'F'}},
    {'0', {'Q', 'Z', 'A'}},
    {'1', {'Q', 'Z', 'B'}},
    {'2', {'Q', 'Z', 'C'}},
    {'3', {'Q', 'Z', 'D'}},
    {'4', {'Q', 'Z', 'E'}},
    {'5', {'Q', 'Z', 'F'}},
    {'6', {'Q', 'Z', 'G'}},
    {'7', {'Q', 'Z', 'H'}},
    {'8', {'Q', 'Z', 'I'}},
    {'9', {'Q', 'Z', 'J'}},
}};

constexpr std::optional<CodeGroup> CodeFor(char c) {
  for (const auto& entry : PunctuationCodes) {
    if (entry.clear == c) return entry.code;
  }
  return std::nullopt;
}

constexpr bool IsCapital(char c) {
  return c >= 'A' && c <= 'Z';
}
constexpr bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}

// A lower-case letter as its capital; any other character as it is.
constexpr char ToCapital(char c) {
  return IsLower(c) ? static_cast<char>(c - ('a' - 'A')) : c;
}

// The letters the machine is given for character `c`: a capital is its own
// letter, a character with a code is its code group, and any other character
// (lower case included: capitalise first) gives none.
constexpr std::string_view MachineLettersOf(char c) {
  constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (IsCapital(c)) return kCapitals.substr(static_cast<std::size_t>(c - 'A'), 1);
  for (const auto& entry : PunctuationCodes) {
    if (entry.clear == c) return {entry.code.data(), entry.code.size()};
  }
  return {};
}

}  // namespace zerbin

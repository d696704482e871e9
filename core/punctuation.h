// SPDX-License-Identifier: MIT
// Characters the machine cannot carry travel as fixed three-letter groups.
#pragma once

#include <array>
#include <optional>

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

}  // namespace zerbin

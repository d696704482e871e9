// SPDX-License-Identifier: MIT
// The plugboard alphabet: element i is where letter 'A'+i goes on its way in.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zerbin {

// 26 capital letters followed by two NULs, so the letters read as a C string.
using Alphabet = std::array<char, 28>;

Alphabet InitialAlphabet();
bool IsPermutation(const Alphabet& alphabet);
inline std::string_view Letters(const Alphabet& alphabet) {
  return {alphabet.data(), 26};
}

struct PlugboardParse {
  std::optional<Alphabet> alphabet;
  std::string error;  // why the text was refused, when alphabet is empty
};

// Takes the first 26 characters of text; longer text is cut. They must be a
// permutation of A..Z (lower case too when foldLowerCase).
PlugboardParse ParsePlugboard(std::string_view text, bool foldLowerCase);

}  // namespace zerbin

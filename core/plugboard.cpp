// SPDX-License-Identifier: MIT
#include "core/plugboard.h"

#include <string>

#include "core/punctuation.h"

namespace zerbin {

// Builds and checks plugboard alphabets; 26 capitals with no repeat must use every letter once, so
// a table of seen letters is enough to prove a permutation.
Alphabet InitialAlphabet() {
  Alphabet a{};
  for (int i = 0; i < 26; ++i) a[i] = static_cast<char>('A' + i);
  return a;  // elements 26 and 27 stay NUL
}

bool IsPermutation(const Alphabet& alphabet) {
  std::array<bool, 26> seen{};
  for (int i = 0; i < 26; ++i) {
    const char c = alphabet[i];
    // The capital test comes first because it keeps c - 'A' within 0..25 for the lookup in seen.
    if (!IsCapital(c) || seen[c - 'A']) return false;
    seen[c - 'A'] = true;
  }
  return alphabet[26] == '\0' && alphabet[27] == '\0';
}

PlugboardParse ParsePlugboard(std::string_view text, bool foldLowerCase) {
  PlugboardParse result;
  if (text.size() < 26) {
    result.error = "it has " + std::to_string(text.size()) +
                   " characters; the plugboard needs all 26 letters A to Z";
    return result;
  }
  Alphabet a{};
  std::array<bool, 26> seen{};
  for (int i = 0; i < 26; ++i) {
    char c = text[i];
    if (foldLowerCase) c = ToCapital(c);
    if (!IsCapital(c)) {
      // Positions are counted from 1 for the reader: "AB7..." is refused at character 3.
      result.error = "character " + std::to_string(i + 1) + " is not a capital letter A to Z";
      return result;
    }
    if (seen[c - 'A']) {
      result.error = std::string("the letter ") + c + " appears twice";
      return result;
    }
    seen[c - 'A'] = true;
    a[i] = c;
  }
  // Stored only after all 26 letters pass, so a refused text leaves alphabet empty.
  result.alphabet = a;
  return result;
}

}  // namespace zerbin

// SPDX-License-Identifier: MIT
// Passages of a text as machine letters, for the programs in bench/ that
// measure the search on English.
#pragma once

#include <cstddef>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "search/cipher_text.h"
#include "search/find.h"

namespace zerbin::bench {

// The text at `path` as typed in the window: line breaks as spaces, runs of
// spaces as one, characters without a code left out.
inline std::string Typed(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  std::string out;
  for (const char c : s.str()) {
    const char d = c == '\n' ? ' ' : c;
    if (search::ExpandClear(std::string(1, d)).letters.empty()) continue;
    if (d == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(d);
  }
  return out;
}

// `length` letters of the text from a random place, going on from its
// beginning when it runs out (the held-out text has about 10,000 characters).
inline search::MachineLetters Passage(const std::string& text, int length, std::mt19937_64& rng) {
  std::size_t at = rng() % text.size();
  search::MachineLetters letters;
  while (letters.size() < static_cast<std::size_t>(length)) {
    const search::MachineLetters more = search::ExpandClear(text.substr(at, 1)).letters;
    letters.insert(letters.end(), more.begin(), more.end());
    at = (at + 1) % text.size();
  }
  letters.resize(static_cast<std::size_t>(length));
  return letters;
}

}  // namespace zerbin::bench

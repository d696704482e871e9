// SPDX-License-Identifier: MIT
// Any pasted text through ParsePlugboard, with and without folding lower
// case: it is refused with a reason exactly when its first 26 characters are
// not a permutation of A..Z (after folding), and otherwise taken unchanged.
#include <string>

#include "core/plugboard.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zerbin;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool fold : {false, true}) {
    std::string first(text.substr(0, 26));
    if (fold) {
      for (char& c : first) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      }
    }
    bool permutation = first.size() == 26;
    for (char letter = 'A'; letter <= 'Z' && permutation; ++letter) {
      permutation = first.find(letter) != std::string::npos;
    }

    const PlugboardParse parsed = ParsePlugboard(text, fold);
    if (!parsed.alphabet) {
      ZERBIN_CHECK(!parsed.error.empty());
      ZERBIN_CHECK(!permutation);
      continue;
    }
    ZERBIN_CHECK(permutation);
    ZERBIN_CHECK(IsPermutation(*parsed.alphabet));
    ZERBIN_CHECK(Letters(*parsed.alphabet) == first);
    // The machine takes it, and its letter path stays reciprocal.
    Machine m;
    m.setAlphabet(*parsed.alphabet);
    for (char c = 'A'; c <= 'Z'; ++c) {
      const char y = m.MapLetter(c);
      ZERBIN_CHECK(y != c && m.MapLetter(y) == c);
    }
  }
  return 0;
}

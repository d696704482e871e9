// SPDX-License-Identifier: MIT
// The folding automaton of the one-go encipherment: it watches the letters
// produced for letters of the clear text and folds each code group it meets
// back into its character.
#pragma once

#include "core/punctuation.h"

namespace zerbin {

inline constexpr int kFoldStates = 8;

// What one letter does: the next state, or, when the letter completes a
// group, state 0 and the character the group folds into.
struct FoldStep {
  int state = 0;
  char folded = 0;  // 0 when nothing folds

  constexpr bool operator==(const FoldStep&) const = default;
};

// The automaton read literally. A state is the part of a group seen so far;
// a letter not listed leads back to 0. The batch run's fast table is built
// from this function.
// NOLINTNEXTLINE(readability-function-cognitive-complexity): one flat case per state, on purpose
constexpr FoldStep FoldLetterLiteral(int state, char y) {
  switch (state) {
    case 0:  // nothing
      if (y == 'Q') return {4};
      if (y == 'S') return {1};
      break;
    case 1:  // S
      if (y == 'P') return {3};
      if (y == 'Q') return {4};
      if (y == 'S') return {1};
      if (y == 'T') return {2};
      break;
    // 2, 3, 6 and 7 do not restart on Q or S: released messages were folded so.
    case 2:  // S T
      if (y == 'P') return {0, '.'};
      if (y == 'S') return {1};
      break;
    case 3:  // S P
      if (y == 'C') return {0, ' '};
      if (y == 'S') return {1};
      break;
    case 4:  // Q
      if (y == 'P') return {6};
      if (y == 'Q') return {4};
      if (y == 'S') return {5};
      if (y == 'Z') return {7};
      break;
    case 5:  // Q S
      if (y == 'L') return {0, '?'};
      if (y == 'P') return {3};
      if (y == 'Q') return {4};
      if (y == 'S') return {1};
      if (y == 'T') return {2};
      break;
    case 6:  // Q P
      if (y == 'F') return {0, '\''};
      if (y == 'Q') return {4};
      break;
    case 7:  // Q Z
      if (y >= 'A' && y <= 'J') return {0, static_cast<char>('0' + (y - 'A'))};
      if (y == 'Q') return {4};
      break;
  }
  return {0};
}

// Every code group, fed to the automaton at rest, folds on its last letter
// into its own character, and not before.
constexpr bool EveryCodeFoldsBack() {
  for (const auto& entry : PunctuationCodes) {
    const FoldStep first = FoldLetterLiteral(0, entry.code[0]);
    const FoldStep second = FoldLetterLiteral(first.state, entry.code[1]);
    const FoldStep third = FoldLetterLiteral(second.state, entry.code[2]);
    if (first.folded || second.folded || third.folded != entry.clear) return false;
  }
  return true;
}
static_assert(EveryCodeFoldsBack());

}  // namespace zerbin

// SPDX-License-Identifier: MIT
#include "cli/transport.h"

#include <array>
#include <cstdint>

#include "core/fold_automaton.h"
#include "core/punctuation.h"
#include "core/wiring.h"

namespace zerbin::cli {

namespace {

// The automaton's next state for each state and letter; a completed group
// leads back to 0, as in the one-go run.
using NextState = std::array<std::array<std::uint8_t, kLetters>, kFoldStates>;

constexpr NextState MakeNextState() {
  NextState next{};
  for (int state = 0; state < kFoldStates; ++state) {
    for (int y = 0; y < kLetters; ++y) {
      next[state][y] =
          static_cast<std::uint8_t>(FoldLetterLiteral(state, static_cast<char>('A' + y)).state);
    }
  }
  return next;
}
constexpr NextState kNextState = MakeNextState();

}  // namespace

void UnfoldedRun::run(std::string_view clear, std::string& letters) {
  // With an invalid rotor choice CipherAll skips every character.
  if (!machine_.state().rotorsValid) return;
  const LetterTable& table = machine_.letterTable();
  int index = machine_.positionIndex();
  const auto key = [&](int letter) {
    index = index + 1 == kPositions ? 0 : index + 1;
    const char y = table.row(index)[letter];
    letters += y;
    return y;
  };
  for (const char c : clear) {
    if (IsCapital(c) || IsLower(c)) {
      const char y = key((c & 0x1F) - 1);
      // Only the letters of clear letters move the automaton: the one-go run
      // never folds a code group's own letters.
      state_ = kNextState[state_][y - 'A'];
    } else if (const auto code = CodeFor(c)) {
      for (const char letter : *code) key(letter - 'A');
    }
  }
  machine_.setPositionIndex(index);
}

void Groups::append(std::string_view letters, std::string& out) {
  for (const char c : letters) {
    if (!IsCapital(c)) continue;
    if (inGroup_ == group_) {
      inGroup_ = 0;
      if (++groupsInLine_ == kGroupsPerLine) {
        groupsInLine_ = 0;
        out += '\n';
      } else {
        out += ' ';
      }
    }
    out += c;
    ++inGroup_;
  }
}

std::string_view KeepLetters(char* data, std::size_t size) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (IsCapital(data[i]) || IsLower(data[i])) data[kept++] = data[i];
  }
  return {data, kept};
}

}  // namespace zerbin::cli

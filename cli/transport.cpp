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

// For each clear byte, its keys (letter indexes) in the low bytes and their
// count in the top byte: 1 for a letter of either case, 3 for a character
// with a code, 0 for a byte the machine skips.
constexpr std::array<std::uint32_t, 256> MakeKeys() {
  std::array<std::uint32_t, 256> keys{};
  for (int byte = 0; byte < 256; ++byte) {
    const std::string_view letters = MachineLettersOf(ToCapital(static_cast<char>(byte)));
    std::uint32_t w = static_cast<std::uint32_t>(letters.size()) << 24;
    for (std::size_t j = 0; j < letters.size(); ++j) {
      w |= static_cast<std::uint32_t>(letters[j] - 'A') << (8 * j);
    }
    keys[byte] = w;
  }
  return keys;
}
constexpr std::array<std::uint32_t, 256> kKeys = MakeKeys();

}  // namespace

void UnfoldedRun::run(std::string_view clear, std::string& letters) {
  // With an invalid rotor choice CipherAll skips every character.
  if (!machine_.state().rotorsValid) return;
  const LetterTable& table = machine_.letterTable();
  int index = machine_.positionIndex();
  const std::size_t start = letters.size();
  letters.resize(start + 3 * clear.size());
  char* out = letters.data() + start;
  for (const char c : clear) {
    std::uint32_t w = kKeys[static_cast<unsigned char>(c)];
    const std::uint32_t count = w >> 24;
    for (std::uint32_t k = 0; k < count; ++k, w >>= 8) {
      index = index + 1 == kPositions ? 0 : index + 1;
      *out++ = table.row(index)[w & 0xFF];
    }
    // Only the letters of clear letters move the automaton: the one-go run
    // never folds a code group's own letters.
    if (count == 1) state_ = kNextState[state_][out[-1] - 'A'];
  }
  letters.resize(static_cast<std::size_t>(out - letters.data()));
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

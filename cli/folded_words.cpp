// SPDX-License-Identifier: MIT
#include "cli/folded_words.h"

#include <algorithm>
#include <array>

#include "core/fold_automaton.h"
#include "core/punctuation.h"
#include "core/wiring.h"

namespace zerbin::cli {

namespace {

constexpr std::size_t kShownAtMost = 20;
constexpr std::size_t kLongestShown = 40;  // characters of a word the note shows

// What a clear byte does to the receiver's automaton. The receiver deciphers
// the letters the sender's keys gave: each clear letter, and each character
// as the letters of its code, and its automaton sees them all.
struct Step {
  std::uint8_t state = 0;
  char gained = 0;    // a character folded where the sender typed no such character
  bool lost = false;  // a character with a code that does not fold back
};

constexpr Step LetterStep(int state, char capital) {
  const FoldStep step = FoldLetterLiteral(state, capital);
  return {static_cast<std::uint8_t>(step.state), step.folded, false};
}

// A character's code group must fold back into it on its last letter, and
// fold nowhere else.
constexpr Step GroupStep(int state, char c, const CodeGroup& code) {
  Step result;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const FoldStep step = FoldLetterLiteral(state, code[i]);
    state = step.state;
    if (!step.folded) continue;
    if (i + 1 == code.size() && step.folded == c) return {static_cast<std::uint8_t>(state)};
    result.gained = step.folded;
  }
  result.state = static_cast<std::uint8_t>(state);
  result.lost = true;
  return result;
}

using StepTable = std::array<std::array<Step, 256>, kFoldStates>;

// Bytes without a code, line breaks included, never reach the machine.
constexpr StepTable MakeSteps() {
  StepTable steps{};
  for (int state = 0; state < kFoldStates; ++state) {
    for (int c = 0; c < 256; ++c) steps[state][c].state = static_cast<std::uint8_t>(state);
    for (int y = 0; y < kLetters; ++y) {
      const Step step = LetterStep(state, static_cast<char>('A' + y));
      steps[state]['A' + y] = step;
      steps[state]['a' + y] = step;
    }
    for (const auto& entry : PunctuationCodes) {
      steps[state][static_cast<unsigned char>(entry.clear)] =
          GroupStep(state, entry.clear, entry.code);
    }
  }
  return steps;
}
constexpr StepTable kSteps = MakeSteps();

// After every code group the automaton is at rest, folded or not, so what
// happens in one word never reaches into the next.
constexpr bool EveryGroupEndsAtRest() {
  for (int state = 0; state < kFoldStates; ++state) {
    for (const auto& entry : PunctuationCodes) {
      if (kSteps[state][static_cast<unsigned char>(entry.clear)].state != 0) return false;
    }
  }
  return true;
}
static_assert(EveryGroupEndsAtRest());

}  // namespace

void FoldedWords::changed(char c) {
  if (changes_.find(c) == std::string::npos) changes_ += c;
}

// The word's characters as the machine carries them, as far as the note
// shows them.
void FoldedWords::keep(std::string_view piece) {
  for (const char c : piece) {
    const char machine = ToCapital(c);
    if (MachineLettersOf(machine).empty()) continue;
    if (word_.size() == kLongestShown) {
      wordCut_ = true;
      return;
    }
    word_ += machine;
  }
}

void FoldedWords::endWord(std::string_view piece) {
  if (!changes_.empty()) {
    keep(piece);
    ++count_;
    std::string entry = word_ + (wordCut_ ? "..." : "") + " (" + changes_ + ")";
    if (!more_ && std::find(shown_.begin(), shown_.end(), entry) == shown_.end()) {
      if (shown_.size() < kShownAtMost) {
        shown_.push_back(std::move(entry));
      } else {
        more_ = true;
      }
    }
  }
  word_.clear();
  wordCut_ = false;
  changes_.clear();
}

void FoldedWords::scan(std::string_view clear) {
  int state = state_;
  std::size_t wordFrom = 0;  // where the present word's part of this piece starts
  for (std::size_t i = 0; i < clear.size(); ++i) {
    const char c = clear[i];
    const Step step = kSteps[state][static_cast<unsigned char>(c)];
    state = step.state;
    if (step.gained) [[unlikely]] {
      changed(step.gained);
    }
    if (step.lost) [[unlikely]] {
      changed(c);
    }
    // A space ends the word before it; a space that does not fold back is
    // that word's doing.
    if (c == ' ') {
      endWord(clear.substr(wordFrom, i - wordFrom));
      wordFrom = i + 1;
    }
  }
  state_ = state;
  // Words are short: the part still open is kept only as far as it is shown.
  keep(clear.substr(wordFrom));
}

void FoldedWords::finish() {
  endWord({});
}

std::string FoldedWords::note() const {
  if (count_ == 0) return {};
  std::string line = "zerbin-cli: note: " + std::to_string(count_) +
                     (count_ == 1 ? " word holds" : " words hold") +
                     " the letters of a code and will read differently when deciphered: ";
  for (std::size_t i = 0; i < shown_.size(); ++i) line += (i ? ", " : "") + shown_[i];
  if (more_) line += ", ...";
  return line + '\n';
}

}  // namespace zerbin::cli

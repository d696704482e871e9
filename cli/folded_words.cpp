// SPDX-License-Identifier: MIT
#include "cli/folded_words.h"

#include <algorithm>

#include "core/fold_automaton.h"
#include "core/punctuation.h"

namespace zerbin::cli {

namespace {

constexpr std::size_t kShownAtMost = 20;
constexpr std::size_t kLongestShown = 40;  // characters of a word the note shows

}  // namespace

// The receiver deciphers the letters the sender's keys gave: the clear
// letters, and each character as the letters of its code. Its automaton sees
// them all, and after every code group it is back at rest, folded or not, so
// what happens in one word never reaches into the next.
void FoldedWords::changed(char c) {
  if (changes_.find(c) == std::string::npos) changes_ += c;
}

void FoldedWords::letter(char capital) {
  if (word_.size() < kLongestShown) {
    word_ += capital;
  } else {
    wordCut_ = true;
  }
  const FoldStep step = FoldLetterLiteral(state_, capital);
  state_ = step.state;
  if (step.folded) changed(step.folded);  // a fold where the sender typed letters
}

void FoldedWords::coded(char c) {
  if (c != ' ') {
    if (word_.size() < kLongestShown) {
      word_ += c;
    } else {
      wordCut_ = true;
    }
  }
  const auto code = *CodeFor(c);
  bool back = false;  // the group folds back into c on its last letter, and only there
  for (std::size_t i = 0; i < code.size(); ++i) {
    const FoldStep step = FoldLetterLiteral(state_, code[i]);
    state_ = step.state;
    if (step.folded) {
      back = i + 1 == code.size() && step.folded == c;
      if (!back) changed(step.folded);
    }
  }
  if (!back) changed(c);
  // A space ends the word before it: a space that does not fold back is that
  // word's doing.
  if (c == ' ') endWord();
}

void FoldedWords::endWord() {
  if (!changes_.empty()) {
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
  for (const char c : clear) {
    if (IsCapital(c)) {
      letter(c);
    } else if (IsLower(c)) {
      letter(static_cast<char>(c - 32));
    } else if (CodeFor(c)) {
      coded(c);
    }
  }
}

void FoldedWords::finish() {
  endWord();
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

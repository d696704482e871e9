// SPDX-License-Identifier: MIT
// The words of a clear text that the receiver's machine will fold: deciphering
// folds every code group it meets among the letters, so a word that holds a
// code's letters (POSTPONE holds S T P) reads differently (PO.ONE), and so
// does a word whose last letters keep the character after it from folding
// back (FIRST? comes back as FIRSTQSL). For the note zerbin-cli writes after
// enciphering.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zerbin::cli {

class FoldedWords {
 public:
  // The clear text, in pieces of any size, then its end.
  void scan(std::string_view clear);
  void finish();

  // The words whose decipherment differs from them, as the machine carries
  // them (capitals, the characters that have a code), each with the
  // characters that turn up or go: "POSTPONE (.)".
  const std::vector<std::string>& shown() const { return shown_; }
  std::uint64_t count() const { return count_; }

  // "zerbin-cli: note: 2 words hold the letters of a code and will read
  // differently when deciphered: POSTPONE (.), WASPCOLONY ( )" and a
  // newline; empty when no word does.
  std::string note() const;

 private:
  void changed(char c);
  void keep(std::string_view piece);
  void endWord(std::string_view piece);

  // A word is the text between two spaces as the machine carries it: line
  // breaks and characters without a code do not part words, since they do
  // not reach the machine.
  int state_ = 0;         // the receiver's folding automaton
  std::string word_;      // the present word's first characters, before this piece
  bool wordCut_ = false;  // the present word is longer than word_
  std::string changes_;   // characters its decipherment gains or loses
  std::uint64_t count_ = 0;
  std::vector<std::string> shown_;  // the first different ones, in order
  bool more_ = false;               // more different ones than are shown
};

}  // namespace zerbin::cli

// SPDX-License-Identifier: MIT
// A message sent as letters and read back: the letters the machine gives in a
// one-go run, the groups they are written in, and the letters read out of a
// received text. Free of the process's streams, so tests and fuzz targets can
// call it directly; the property that holds is that KeepLetters of what
// Groups writes gives back the letters exactly.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/machine.h"

namespace zerbin::cli {

// The one-go run of Message::CipherAll without its folding: each key of the
// clear text (a letter of either case, or the three letters of a character's
// code; other bytes are skipped) gives the letter the machine produces. The
// rotors move as in CipherAll, and the fold state follows CipherAll's, so the
// state reported after either run is the same.
class UnfoldedRun {
 public:
  explicit UnfoldedRun(Machine& machine) : machine_(machine) {}

  // Appends the machine's letters for `clear` to `letters`.
  void run(std::string_view clear, std::string& letters);
  // The folding automaton's state a CipherAll of the same text would end in.
  int foldState() const { return state_; }

 private:
  Machine& machine_;
  int state_ = 0;
};

// Letters in groups of `group`, ten groups a line, written piece by piece.
class Groups {
 public:
  explicit Groups(int group) : group_(group) {}

  // Appends the capitals of `letters` in groups to `out`; any other byte is
  // left out.
  void append(std::string_view letters, std::string& out);

 private:
  int group_;
  int inGroup_ = 0;       // letters in the group being written
  int groupsInLine_ = 0;  // groups finished on the present line
};

inline constexpr int kGroupsPerLine = 10;

// Drops every byte that is not a letter of either case, in place; returns
// what is left. This is how a received text in groups is read back.
std::string_view KeepLetters(char* data, std::size_t size);

}  // namespace zerbin::cli

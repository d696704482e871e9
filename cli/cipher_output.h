// SPDX-License-Identifier: MIT
// The cipher text on its way out: as it comes, or in groups of letters.
#pragma once

#include <string>
#include <string_view>

namespace zerbin::cli {

class CipherOutput {
 public:
  // group: letters per group, 0 for the cipher text as it comes.
  explicit CipherOutput(int group) : group_(group) {}

  // Writes the next part of the cipher text; false after reporting an error.
  bool write(std::string_view cipher);
  // Ends the text with a newline.
  bool finish();

 private:
  void putLetter(char letter);

  int group_;
  int inGroup_ = 0;       // letters in the group being written
  int groupsInLine_ = 0;  // groups finished on the present line
  std::string buffer_;
};

}  // namespace zerbin::cli

// SPDX-License-Identifier: MIT
// The cipher text on its way out to standard output: as it comes, or in
// groups of letters.
#pragma once

#include <string>
#include <string_view>

#include "cli/program.h"
#include "cli/transport.h"

namespace zerbin::cli {

class CipherOutput {
 public:
  // group: letters per group, 0 for the cipher text as it comes.
  CipherOutput(const Program& program, int group)
      : program_(program), grouped_(group != 0), groups_(group) {}

  // Writes the next part of the cipher text; in groups, only its letters.
  // False after reporting an error.
  bool write(std::string_view cipher);
  // Ends the text with a newline.
  bool finish();

 private:
  const Program& program_;
  bool grouped_;
  Groups groups_;
  std::string buffer_;
};

}  // namespace zerbin::cli

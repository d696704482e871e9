// SPDX-License-Identifier: MIT
// The FILE operands of a command-line program, read as one input: "-" is
// standard input, and a file that cannot be read, or a folder, is reported
// with its name and the system's reason.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/program.h"

namespace zerbin::cli {

// The FILE operands in order as one stream; "-" is standard input, and no
// operand at all means standard input.
class Input {
 public:
  Input(const Program& program, std::vector<std::string> files);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Checks every operand before anything is read or written: it can be
  // found, is not a folder, and is not the file standard output goes to.
  // Reports the first problem and returns false.
  bool check() const;
  // Whether standard input is read and is a terminal.
  bool readsTerminal() const;

  // Reads the next piece into buffer: the number of bytes, 0 after the last
  // file, -1 after reporting an error.
  ssize_t read(std::vector<char>& buffer);

 private:
  std::string name(std::size_t index) const;  // as error messages show it

  const Program& program_;
  std::vector<std::string> files_;
  std::size_t next_ = 0;  // the operand after the one open
  int fd_ = -1;           // the open one, -1 between files
  std::size_t open_ = 0;  // which operand fd_ reads
  bool owned_ = false;    // fd_ was opened here
};

}  // namespace zerbin::cli

// SPDX-License-Identifier: MIT
// What every Zerbin command-line program says the same way: its name before
// each message, output that goes out whole or says why not, and the version.
#pragma once

#include <string>
#include <string_view>

#include "core/quote.h"

namespace zerbin::cli {

// A value from the command line or a file name as a message shows it.
using zerbin::Quoted;

class Program {
 public:
  explicit Program(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  // "NAME: error: message" on standard error.
  void error(std::string_view message) const;
  // A usage error: the message, then "Try 'NAME --help' for more
  // information."; returns the usage exit status, 2.
  int usageError(std::string_view message) const;
  // Input that cannot be used, though the command line is right: the
  // message alone (--help would not help); returns the same status, 2.
  int inputError(std::string_view message) const;

  // Writes everything to fd or reports why not and returns false (a closed
  // pipe ends the program by SIGPIPE before that, unless the signal is
  // blocked; if it is, the broken pipe is not reported).
  bool writeAll(int fd, std::string_view data) const;
  // Writes text to standard output as the whole answer of --help or
  // --version: the exit status, 0 or 1.
  int answer(std::string_view text) const;

  // "NAME (Zerbin) VERSION" and the copyright and licence lines, in the form
  // of the GNU tools.
  std::string versionText() const;

 private:
  std::string name_;
};

inline constexpr int kUsageStatus = 2;

}  // namespace zerbin::cli

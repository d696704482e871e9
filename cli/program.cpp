// SPDX-License-Identifier: MIT
#include "cli/program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/version.h"

namespace zerbin::cli {

void Program::error(std::string_view message) const {
  // Unchecked: a program whose standard error is gone has no one to tell.
  writeAll(STDERR_FILENO, name_ + ": error: " + std::string(message) + "\n");
}

int Program::usageError(std::string_view message) const {
  error(message);
  writeAll(STDERR_FILENO, "Try '" + name_ + " --help' for more information.\n");
  return kUsageStatus;
}

int Program::inputError(std::string_view message) const {
  error(message);
  return kUsageStatus;
}

bool Program::writeAll(int fd, std::string_view data) const {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      // A reader that went away is no error to report, as for any filter;
      // a standard error that fails cannot take the report.
      if (errno != EPIPE && fd != STDERR_FILENO) {
        error(std::string("cannot write standard output: ") + std::strerror(errno));
      }
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

int Program::answer(std::string_view text) const {
  return writeAll(STDOUT_FILENO, text) ? 0 : 1;
}

std::string Program::versionText() const {
  return name_ + " (Zerbin) " + std::string(kVersion) +
         "\n"
         "Copyright (c) the Zerbin authors.\n"
         "License: MIT <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace zerbin::cli

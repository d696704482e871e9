// SPDX-License-Identifier: MIT
// What zerbin's command line asks for before any window is made: --help and
// --version are answered without a display, and an option that neither the
// program nor Qt knows is a usage error.
#pragma once

#include <string>

namespace zerbin::app {

struct Request {
  enum class Kind { kRun, kHelp, kVersion, kUsageError };
  Kind kind = Kind::kRun;
  std::string error;  // for kUsageError
};

// Reads argv as QApplication will: Qt's own options (-platform xcb,
// -style Fusion, --reverse ...) are left to it.
Request ReadArguments(int argc, char** argv);

extern const char* const kUsage;

}  // namespace zerbin::app

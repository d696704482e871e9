// SPDX-License-Identifier: MIT
// The command line of zerbin-cli, parsed into one struct.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/plugboard.h"
#include "core/quote.h"
#include "core/settings.h"
#include "core/wiring.h"

namespace zerbin::cli {

struct Options {
  MachineSettings settings;  // -r, -p, -b; I,II,III AAA and no pairs by default
  bool keys = false;
  bool lettersOnly = false;
  int group = 0;  // letters per group of the output; 0: no groups
  bool quiet = false;
  bool state = false;
  bool showWiring = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> files;  // read in order as one input; empty or "-": standard input
};

// The longest group -g takes.
inline constexpr int kLongestGroup = 999;

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // set when options is empty
};

ParseResult ParseOptions(int argc, char** argv);

// A value from the command line or a file name as an error message shows it.
using zerbin::Quoted;

extern const char* const kUsage;

}  // namespace zerbin::cli

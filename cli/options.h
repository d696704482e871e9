// SPDX-License-Identifier: MIT
// The command line of zerbin-cli, parsed into one struct.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/plugboard.h"
#include "core/wiring.h"

namespace zerbin::cli {

struct Options {
  std::array<int, kSlots> rotors{0, 1, 2};     // I,II,III
  std::array<int, kSlots> positions{0, 0, 0};  // AAA
  Alphabet plugboard = InitialAlphabet();
  bool keys = false;
  bool state = false;
  bool showWiring = false;
  bool help = false;
  bool version = false;
};

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // set when options is empty
};

ParseResult ParseOptions(int argc, char** argv);

extern const char* const kUsage;

}  // namespace zerbin::cli

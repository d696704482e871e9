// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include <getopt.h>

#include <string_view>

namespace zerbin::cli {

const char* const kUsage =
    "usage: zerbin-cli [options] < input > output\n"
    "\n"
    "Enciphers (or, with the same settings, deciphers) standard input in one go and\n"
    "writes the cipher text and a newline to standard output.\n"
    "\n"
    "options:\n"
    "  -r, --rotors LIST        three different rotors, left to right [I,II,III]\n"
    "                           (labels I, II, III, IV, V separated by commas)\n"
    "  -p, --positions XYZ      start positions of the left, middle and right rotor [AAA]\n"
    "  -b, --plugboard ALPHA    plugboard: 26 letters, a permutation of A to Z\n"
    "                           [ABCDEFGHIJKLMNOPQRSTUVWXYZ]\n"
    "  -k, --keys               treat the input as key presses into the clear pane\n"
    "                           (byte 8 is Backspace)\n"
    "      --state              write the final positions and fold state to standard error\n"
    "      --show-wiring        print the rotor and reflector wiring and exit\n"
    "  -h, --help               print this help and exit\n"
    "      --version            print the version and exit\n";

namespace {

enum LongOnly { kState = 256, kShowWiring, kVersion };

std::optional<int> RotorIndex(std::string_view label) {
  for (int t = 0; t < kRotorTypes; ++t) {
    if (RotorLabels[t] == label) return t;
  }
  return std::nullopt;
}

std::string ParseRotors(std::string_view text, std::array<int, kSlots>& rotors) {
  std::array<int, kSlots> found{};
  int count = 0;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    const std::string_view label =
        text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
    if (count == kSlots) return "--rotors takes exactly three rotors, e.g. II,I,V";
    const auto index = RotorIndex(label);
    if (!index) {
      return "unknown rotor '" + std::string(label) + "' in --rotors (known: I, II, III, IV, V)";
    }
    for (int i = 0; i < count; ++i) {
      if (found[i] == *index) {
        return "rotor " + std::string(label) + " is chosen twice; the three rotors must differ";
      }
    }
    found[count++] = *index;
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  if (count != kSlots) return "--rotors takes exactly three rotors, e.g. II,I,V";
  rotors = found;
  return {};
}

std::string ParsePositions(std::string_view text, std::array<int, kSlots>& positions) {
  if (text.size() != kSlots) return "--positions takes three letters, e.g. KQZ";
  for (int i = 0; i < kSlots; ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c < 'A' || c > 'Z') return "--positions takes three letters, e.g. KQZ";
    positions[i] = c - 'A';
  }
  return {};
}

}  // namespace

ParseResult ParseOptions(int argc, char** argv) {
  static const option kLong[] = {
      {"rotors", required_argument, nullptr, 'r'},
      {"positions", required_argument, nullptr, 'p'},
      {"plugboard", required_argument, nullptr, 'b'},
      {"keys", no_argument, nullptr, 'k'},
      {"state", no_argument, nullptr, kState},
      {"show-wiring", no_argument, nullptr, kShowWiring},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };
  ParseResult result;
  Options options;
  opterr = 0;  // errors are reported here, in one format
  optind = 1;
  auto fail = [&result](std::string message) {
    result.error = std::move(message);
    return result;
  };
  int c;
  while ((c = getopt_long(argc, argv, ":r:p:b:kh", kLong, nullptr)) != -1) {
    std::string error;
    switch (c) {
      case 'r':
        error = ParseRotors(optarg, options.rotors);
        break;
      case 'p':
        error = ParsePositions(optarg, options.positions);
        break;
      case 'b': {
        const std::string_view text = optarg;
        if (text.size() != 26) {
          error = "--plugboard takes 26 letters, a permutation of A to Z";
          break;
        }
        auto parsed = ParsePlugboard(text, /*foldLowerCase=*/true);
        if (!parsed.alphabet) {
          error = "--plugboard is not a permutation of A to Z: " + parsed.error;
        } else {
          options.plugboard = *parsed.alphabet;
        }
        break;
      }
      case 'k':
        options.keys = true;
        break;
      case kState:
        options.state = true;
        break;
      case kShowWiring:
        options.showWiring = true;
        break;
      case 'h':
        options.help = true;
        break;
      case kVersion:
        options.version = true;
        break;
      case ':':
        return fail(std::string("option ") + argv[optind - 1] + " needs a value");
      default:
        if (optopt == 0) return fail(std::string("unknown option ") + argv[optind - 1]);
        // A long option given a value it does not take: optopt is its code,
        // which for the long-only ones is no character at all.
        for (const option& o : kLong) {
          if (o.name && o.val == optopt) {
            return fail(std::string("option --") + o.name + " takes no value");
          }
        }
        return fail(std::string("unknown option -") + static_cast<char>(optopt));
    }
    if (!error.empty()) return fail(error);
  }
  if (optind < argc) {
    return fail(std::string("unexpected argument '") + argv[optind] +
                "'; the input is read from standard input");
  }
  result.options = options;
  return result;
}

}  // namespace zerbin::cli

// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include <getopt.h>

#include <array>
#include <string_view>

namespace zerbin::cli {

// Turns the argument list into an Options value or a single error text. ParseOptions loops over
// getopt_long, hands each value to a parser that answers with an empty string on success, and
// stops at the first error. When getopt_long refuses an argument, Refusal works out the message
// from optopt and the argument itself. The help text, the kLong table and the short option string
// describe the same options separately, so a change to one has to be made in the others.
const char* const kUsage =
    "Usage: zerbin-cli [OPTION]... [FILE]...\n"
    "Encipher FILEs, read in order as one input, with a three-rotor cipher machine\n"
    "and write the cipher text and a newline to standard output. The same settings\n"
    "decipher. With no FILE, or when FILE is -, read standard input.\n"
    "\n"
    "The input is enciphered in one go, as one press of CipherAll in the window:\n"
    "lower case counts as capitals; space, full stop, question mark, apostrophe\n"
    "and the digits travel as three-letter code groups and are folded back when\n"
    "deciphering; other characters have no code and are skipped, and a note on\n"
    "standard error says which.\n"
    "\n"
    "Machine settings:\n"
    "  -r, --rotors=LIST        three different rotors, left to right [I,II,III]\n"
    "                           (labels I, II, III, IV, V separated by commas)\n"
    "  -p, --positions=XYZ      start positions of the three rotors, left to right\n"
    "                           [AAA]\n"
    "  -b, --plugboard=ALPHA    plugboard: 26 letters, a permutation of A to Z\n"
    "                           [ABCDEFGHIJKLMNOPQRSTUVWXYZ]\n"
    "\n"
    "Input and output:\n"
    "  -l, --letters-only       ignore every byte that is not a letter, as when\n"
    "                           deciphering a cipher text received in groups\n"
    "  -g, --group=N            write the cipher text in groups of N letters, ten\n"
    "                           groups a line: the letters the machine gives, none\n"
    "                           folded into a character, so that -l reads back\n"
    "                           exactly what the machine produced\n"
    "  -k, --keys               replay the input as key presses into the clear pane:\n"
    "                           UTF-8, one character one key, byte 8 is Backspace,\n"
    "                           other control characters except line breaks ignored\n"
    "  -q, --quiet              no notes about skipped characters or words that\n"
    "                           will read differently, no hint at a terminal\n"
    "      --state              write the final positions and fold state to standard\n"
    "                           error\n"
    "      --show-wiring        print the rotor and reflector wiring and exit\n"
    "  -h, --help               print this help and exit\n"
    "      --version            print the version and exit\n"
    "\n"
    "Exchanging a message:\n"
    "  zerbin-cli -g 5 -r II,I,V -p KQZ < letter.txt > cipher.txt\n"
    "  zerbin-cli -l -r II,I,V -p KQZ < cipher.txt\n"
    "\n"
    "Exit status:\n"
    "  0  the input was enciphered and written\n"
    "  1  a file or stream could not be read or written, or an input file is also\n"
    "     the output\n"
    "  2  bad options\n"
    "A closed output pipe ends zerbin-cli quietly by the SIGPIPE signal, as it ends\n"
    "cat.\n"
    "\n"
    "Report problems on the Zerbin issue tracker:\n"
    "<https://github.com/zerbin/zerbin/issues>\n";

namespace {

// The codes start above every character value, so in the switch and in optopt they cannot be
// mistaken for a short option.
enum LongOnly { kState = 256, kShowWiring, kVersion };

// getopt_long reads the table up to the entry of nulls at its end.
constexpr auto kLong = std::to_array<option>({
    {"rotors", required_argument, nullptr, 'r'},
    {"positions", required_argument, nullptr, 'p'},
    {"plugboard", required_argument, nullptr, 'b'},
    {"keys", no_argument, nullptr, 'k'},
    {"letters-only", no_argument, nullptr, 'l'},
    {"group", required_argument, nullptr, 'g'},
    {"quiet", no_argument, nullptr, 'q'},
    {"state", no_argument, nullptr, kState},
    {"show-wiring", no_argument, nullptr, kShowWiring},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
});

// Returns the error text, or an empty string once group is set; on an error group keeps its old
// value.
std::string ParseGroup(std::string_view text, int& group) {
  int value = 0;
  for (const char c : text) {
    // Testing value before it grows keeps it at 9999 or less, so a long row of digits cannot
    // overflow. "10000" stops at its fifth digit, when value is already 1000; "1000" gets through
    // the loop and is refused below.
    if (c < '0' || c > '9' || value > kLongestGroup) {
      value = -1;
      break;
    }
    value = value * 10 + (c - '0');
  }
  // Empty text leaves value at 0 and needs no digit to fail. A typed 0 is refused as well, because
  // group 0 means no groups at all.
  if (text.empty() || value < 1 || value > kLongestGroup) {
    return "--group takes a number of letters from 1 to " + std::to_string(kLongestGroup) +
           ", not " + Quoted(text);
  }
  group = value;
  return {};
}

// An unknown long option `arg`, or an abbreviation that fits several.
std::string UnknownLongOption(std::string_view arg) {
  const std::size_t equals = arg.find('=');
  // The name lies between the two dashes and any equals sign: "--p=AAA" has the sign at index 3,
  // so one character is taken, "p".
  const std::string_view name =
      arg.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
  std::string candidates;
  int count = 0;
  for (const option& o : kLong) {
    // The closing entry has a null name, which must not reach string_view.
    if (o.name && std::string_view(o.name).starts_with(name)) {
      candidates += (count++ ? ", --" : "--") + std::string(o.name);
    }
  }
  // "--p" fits --positions and --plugboard and gets both listed. A single fit never comes here, as
  // getopt_long accepts it as an abbreviation.
  if (count > 1) return "option " + Quoted(arg) + " is ambiguous; it could be " + candidates;
  return "unknown option " + Quoted(arg);
}

// Why getopt_long refused argument `arg`, which optopt tells.
std::string Refusal(std::string_view arg) {
  // getopt_long sets optopt to 0 for a long option that it does not know or finds ambiguous.
  if (optopt == 0) return UnknownLongOption(arg);
  // A long option given a value it does not take: optopt is its code,
  // which for the long-only ones is no character at all.
  for (const option& o : kLong) {
    // For "--quiet=1" optopt is 'q', which finds the name quiet. An unknown short option matches
    // no entry, since every valid short letter is already in the option string.
    if (o.name && o.val == optopt) return std::string("option --") + o.name + " takes no value";
  }
  // Built from optopt, not from arg: in a cluster such as "-kx" only the x is at fault, and arg
  // may still be the argument before it.
  return "unknown option " + Quoted(std::string("-") + static_cast<char>(optopt));
}

}  // namespace

// Uses the global variables of getopt, so two calls must not overlap. --help and --version are
// only noted here; a bad option after them still makes the whole parse fail.
ParseResult ParseOptions(int argc, char** argv) {
  ParseResult result;
  Options options;
  opterr = 0;  // errors are reported here, in one format
  optind = 0;  // 0, not 1: glibc then also forgets a cluster a refusal left unread
  // Leaves result.options empty, which is how the caller tells a failure.
  auto fail = [&result](std::string message) {
    result.error = std::move(message);
    return result;
  };
  int c;
  // The leading colon makes getopt_long return ':' for a missing value, apart from the '?' of
  // other refusals.
  while ((c = getopt_long(argc, argv, ":r:p:b:klg:qh", kLong.data(), nullptr)) != -1) {
    std::string error;
    switch (c) {
      case 'r':
        error = ParseRotorList(optarg, options.settings.rotors);
        break;
      case 'p':
        error = ParsePositionLetters(optarg, options.settings.positions);
        break;
      case 'b':
        error = ParsePlugboardLetters(optarg, options.settings.plugboard);
        break;
      case 'k':
        options.keys = true;
        break;
      case 'l':
        options.lettersOnly = true;
        break;
      case 'g':
        error = ParseGroup(optarg, options.group);
        break;
      case 'q':
        options.quiet = true;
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
        // A value can only be missing at the end of the command line, so the argument just before
        // optind is the one to name. A final "-kr" is shown whole.
        return fail("option " + Quoted(argv[optind - 1]) + " needs a value");
      default:
        return fail(Refusal(argv[optind - 1]));
    }
    if (!error.empty()) return fail(error);
  }
  // getopt_long normally moves the operands behind the options, so those from optind on are the
  // files, in the order they were given. The list may be empty.
  options.files.assign(argv + optind, argv + argc);
  result.options = options;
  return result;
}

}  // namespace zerbin::cli

// SPDX-License-Identifier: MIT
// zerbin-find: recovers the rotors, start positions and plugboard of a
// cipher text written by zerbin-cli or the window.
#include <getopt.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/input.h"
#include "cli/program.h"
#include "core/machine.h"
#include "core/message.h"
#include "search/cipher_text.h"
#include "search/find.h"
#include "search/pass_mark.h"
#include "search/rivals.h"

namespace {

using zerbin::cli::Program;
using zerbin::cli::Quoted;

// The help; the shortest lengths come from the pass mark, which sets them.
std::string Usage() {
  using zerbin::search::PassMark;
  using zerbin::search::Plan;
  const std::string alone = std::to_string(PassMark::Shortest(Plan::kCipherText));
  const std::string crib = std::to_string(PassMark::Shortest(Plan::kCrib));
  return "Usage: zerbin-find [OPTION]... [FILE]\n"
         "Search for the rotors, start positions and plugboard of a cipher text read\n"
         "from FILE, grouped or not, as zerbin-cli writes it. With no FILE, or when FILE\n"
         "is -, read standard input. On success print the settings as zerbin-cli options\n"
         "on one line, then the deciphered message.\n"
         "\n"
         "Reads at most 16 MiB. A message too short to tell from chance (under " +
         alone + "\n" + "letters, or under " + crib +
         " besides the crib's) exits 3 at once.\n"
         "\n"
         "Options:\n"
         "  -c, --crib=TEXT          clear text known to be in the message (typed as in\n"
         "                           the window: spaces, full stops, digits ... as codes)\n"
         "  -a, --at=N               the crib starts at cipher letter N (from 0; a folded\n"
         "                           character counts as its three letters) [anywhere]\n"
         "  -t, --threads=N          threads to search with, 1 to 1024 [every core]\n"
         "  -s, --seed=N             seed of the random restarts, 0 to 2^62 [1]\n"
         "  -T, --time-limit=SECS    give up after this many seconds: more than 0, at\n"
         "                           most 10000000, fractions allowed [300]\n"
         "      --shard=K/N          search only part K of N near-equal parts of the\n"
         "                           rotor settings (1 <= K <= N <= 10000), so that N\n"
         "                           machines share a search; exits 3 when the answer\n"
         "                           is not in this part [1/1]\n"
         "  -q, --quiet              no progress bar\n"
         "  -h, --help               print this help and exit\n"
         "      --version            print the version and exit\n"
         "\n"
         "Examples:\n"
         "  zerbin-cli -g 5 -r II,I,V -p KQZ letter.txt > cipher.txt\n"
         "  zerbin-find --crib 'MEET ANNA' --at 0 cipher.txt\n"
         "  zerbin-find -q --time-limit 600 cipher.txt\n"
         "\n"
         "Exit status:\n"
         "  0  settings found and printed\n"
         "  1  a file or stream could not be read or written\n"
         "  2  bad options or unusable input (no letters, a character without a code,\n"
         "     a crib that does not fit)\n"
         "  3  nothing convincing was found (with --shard, in this part)\n"
         "  4  settings found and printed, but not sure of every letter: other\n"
         "     plugboards score nearly as well and read some letters otherwise (each\n"
         "     on standard error, with what it reads)\n"
         "\n"
         "Report problems on the Zerbin issue tracker:\n"
         "<https://github.com/zerbin/zerbin/issues>\n";
}

bool ParseNumber(const char* text, long long low, long long high, long long& value) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  value = v;
  return true;
}

// "K/N", 1 <= K <= N <= kMaxShards.
bool ParseShard(const char* text, zerbin::search::Shard& shard) {
  const char* slash = std::strchr(text, '/');
  if (!slash) return false;
  long long index = 0;
  long long count = 0;
  if (!ParseNumber(std::string(text, slash).c_str(), 1, zerbin::search::kMaxShards, index) ||
      !ParseNumber(slash + 1, 1, zerbin::search::kMaxShards, count) || index > count)
    return false;
  shard = {static_cast<int>(index), static_cast<int>(count)};
  return true;
}

// One bar for the whole search: how far it is through its plan (which never
// goes back), the stage it is in, and, once the rate is known, how long it
// can still take at most: the rest of the plan at the rate so far, or the
// time limit's remainder if that comes first. It stops earlier when it finds.
class ProgressBar {
 public:
  ProgressBar(bool on, double timeLimit) : on_(on), timeLimit_(timeLimit) {}
  ~ProgressBar() { Clear(); }
  void Clear() {
    if (on_ && drawn_) std::fputs("\r\033[K", stderr);
    drawn_ = false;
  }
  void Show(const zerbin::search::Progress& p) {
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    fraction_ = std::max(fraction_, std::min(1.0, p.fraction));
    if (p.stage == stage_ && drawn_ && now - last_ < std::chrono::milliseconds(200)) return;
    stage_ = p.stage;
    last_ = now;
    const double spent = std::chrono::duration<double>(now - begin_).count();
    constexpr int kWidth = 30;
    const int filled = static_cast<int>(fraction_ * kWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kWidth, '.');
    std::array<char, 48> left{};
    if (spent >= 2 && fraction_ >= 0.01) {
      double most = spent / fraction_ * (1 - fraction_);
      if (timeLimit_ > 0) most = std::min(most, std::max(0.0, timeLimit_ - spent));
      std::snprintf(left.data(), left.size(), ", at most %.0f s left", std::ceil(most));
    }
    std::fprintf(stderr, "\r\033[K[%s] %3d%% %s%s", bar.c_str(), static_cast<int>(fraction_ * 100),
                 stage_.c_str(), left.data());
    std::fflush(stderr);
    drawn_ = true;
  }

 private:
  bool on_;
  double timeLimit_;
  bool drawn_ = false;
  double fraction_ = 0;
  std::string stage_;
  std::chrono::steady_clock::time_point begin_ = std::chrono::steady_clock::now(), last_;
};

// The cipher text, up to the cap; refused (nullopt, with the reason) when
// the input is longer, before the rest is read.
constexpr std::size_t kInputCap = std::size_t{16} << 20;

// The whole input; nullopt after reporting a read error (status 1) or an
// input past kInputCap, refused before the rest is read (status 2).
std::optional<std::string> ReadCapped(zerbin::cli::Input& in, const Program& program, int& status) {
  std::string input;
  std::vector<char> buffer(1 << 16);
  while (true) {
    const ssize_t n = in.read(buffer);
    if (n < 0) {
      status = 1;
      return std::nullopt;
    }
    if (n == 0) return input;
    input.append(buffer.data(), static_cast<std::size_t>(n));
    if (input.size() > kInputCap) {
      status =
          program.inputError("the cipher text is longer than 16 MiB, more than zerbin-find reads");
      return std::nullopt;
    }
  }
}

enum LongOnly { kVersion = 256, kShard };

// getopt_long reads the table up to the entry of nulls at its end.
constexpr auto kLong = std::to_array<option>({
    {"crib", required_argument, nullptr, 'c'},
    {"at", required_argument, nullptr, 'a'},
    {"threads", required_argument, nullptr, 't'},
    {"seed", required_argument, nullptr, 's'},
    {"time-limit", required_argument, nullptr, 'T'},
    {"shard", required_argument, nullptr, kShard},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
});

// What the command line asks for.
struct Request {
  zerbin::search::FindOptions options;
  std::optional<std::string> crib;
  long long at = -1;
  bool quiet = false;
};

// Takes `value`, the value of option `opt`, into `request`; the usage error
// when it is no value the option takes.
std::optional<std::string> TakeValue(int opt, const char* value, Request& request) {
  long long v = 0;
  switch (opt) {
    case 'c':
      request.crib = value;
      return std::nullopt;
    case 'a':
      if (ParseNumber(value, 0, 1LL << 40, request.at)) return std::nullopt;
      return "--at takes a cipher letter number from 0, not " + Quoted(value);
    case 't':
      if (!ParseNumber(value, 1, 1024, v))
        return "--threads takes a number from 1 to 1024, not " + Quoted(value);
      request.options.threads = static_cast<int>(v);
      return std::nullopt;
    case 's':
      if (!ParseNumber(value, 0, (1LL << 62), v))
        return "--seed takes a number from 0 to 2^62, not " + Quoted(value);
      request.options.seed = static_cast<std::uint64_t>(v);
      return std::nullopt;
    case 'T': {
      char* end = nullptr;
      const double secs = std::strtod(value, &end);
      if (*value == '\0' || *end != '\0' || !(secs > 0) || secs > 1e7)
        return "--time-limit takes a number of seconds above 0, at most 10000000, not " +
               Quoted(value);
      request.options.timeLimit = secs;
      return std::nullopt;
    }
    case kShard:
      if (ParseShard(value, request.options.shard)) return std::nullopt;
      return "--shard takes K/N, part K of N (1 <= K <= N <= " +
             std::to_string(zerbin::search::kMaxShards) + "), not " + Quoted(value);
  }
  return std::nullopt;  // an option without a value
}

// Takes the crib's machine letters into `options`; the error when it can be
// no crib whatever the message.
std::optional<std::string> TakeCrib(const std::string& crib, zerbin::search::FindOptions& options) {
  auto expanded = zerbin::search::ExpandClear(crib);
  if (expanded.bad) {
    const auto byte = static_cast<unsigned char>(*expanded.bad);
    return byte >= 32 && byte < 127
               ? "the crib holds '" + std::string(1, *expanded.bad) + "', which has no code"
               : "the crib holds the byte " + std::to_string(byte) + ", which has no code";
  }
  if (expanded.letters.empty()) return "the crib is empty";
  options.crib = std::move(expanded.letters);
  return std::nullopt;
}

// Reads the options into `request`; the exit status when the program ends
// here: after --help or --version, or on a usage error.
std::optional<int> ParseCommandLine(int argc, char** argv, const Program& program,
                                    Request& request) {
  opterr = 0;
  int opt;
  while ((opt = getopt_long(argc, argv, ":c:a:t:s:T:qh", kLong.data(), nullptr)) != -1) {
    switch (opt) {
      case 'c':
      case 'a':
      case 't':
      case 's':
      case 'T':
      case kShard:
        if (auto error = TakeValue(opt, optarg, request)) return program.usageError(*error);
        break;
      case 'q':
        request.quiet = true;
        break;
      case 'h':
        return program.answer(Usage());
      case kVersion:
        return program.answer(program.versionText());
      case ':':
        return program.usageError("option " + Quoted(argv[optind - 1]) + " needs a value");
      default:
        return program.usageError("unknown option " +
                                  Quoted(optopt > 0 && optopt < 256
                                             ? std::string("-") + static_cast<char>(optopt)
                                             : std::string(argv[optind - 1])));
    }
  }
  if (argc - optind > 1) return program.usageError("at most one input file");
  if (request.at >= 0 && !request.crib) return program.usageError("--at needs --crib");
  if (request.crib) {
    if (const auto error = TakeCrib(*request.crib, request.options))
      return program.usageError(*error);
  }
  return std::nullopt;
}

// Places the crib TakeCrib took (at `at`, when that is 0 or more) in this
// cipher text; the error when it cannot stand there.
std::optional<std::string> PlaceCrib(long long at, const zerbin::search::CipherText& cipher,
                                     zerbin::search::FindOptions& options) {
  const auto n = static_cast<long long>(cipher.letters.size());
  const auto length = static_cast<long long>(options.crib.size());
  if (length > n)
    return "the crib (" + std::to_string(length) + " letters) is longer than the cipher text (" +
           std::to_string(n) + " letters)";
  if (at >= 0 && at + length > n) {
    return "--at " + std::to_string(at) + ": the crib's " + std::to_string(length) +
           " letters run past the end of the cipher text (" + std::to_string(n) + " letters)";
  }
  options.at = static_cast<int>(at);
  options.folded = cipher.folded;
  return std::nullopt;
}

// Says on standard error why nothing was found, for exit status 3.
void ReportNothingFound(const zerbin::search::FindResult& result,
                        const zerbin::search::FindOptions& options, std::size_t letters) {
  const std::string where = options.shard.count > 1
                                ? " in shard " + std::to_string(options.shard.index) + "/" +
                                      std::to_string(options.shard.count)
                                : "";
  if (result.lettersNeeded > 0) {
    std::fprintf(stderr,
                 "zerbin-find: nothing found: the message is too short to be sure (%lld "
                 "letters; about %d would do)\n",
                 static_cast<long long>(letters), result.lettersNeeded);
  } else if (result.scored) {
    std::fprintf(
        stderr,
        "zerbin-find: nothing convincing found%s (%s; best %.2f per quadgram, needed %.2f)\n",
        where.c_str(), result.limit.c_str(), result.scorePerQuadgram, result.threshold);
  } else {
    std::fprintf(stderr, "zerbin-find: nothing convincing found%s (%s)\n", where.c_str(),
                 result.limit.c_str());
  }
}

// An answer the search is not sure of: its close rivals on standard error,
// closest first, each as its settings and the part it reads otherwise than
// `answer`, the decipherment printed.
void ReportRivals(const std::vector<zerbin::search::Rival>& rivals, const std::string& cipherText,
                  const std::string& answer) {
  const std::size_t letters = zerbin::search::UnsureLetters(rivals);
  const bool one = letters == 1;
  std::fprintf(stderr,
               "zerbin-find: not sure of %zu letter%s: other plugboards score nearly as well and "
               "read %s otherwise:\n",
               letters, one ? "" : "s", one ? "it" : "them");
  constexpr std::size_t kShown = 5;
  for (std::size_t r = 0; r < std::min(rivals.size(), kShown); ++r) {
    zerbin::Machine machine;
    machine.applySettings(rivals[r].settings.machineSettings());
    zerbin::Message message(machine);
    message.CipherAll(cipherText);
    const auto [first, second] = rivals[r].swapped;
    std::fprintf(stderr, "  the images of %c and %c swapped: %s\n    %s\n", 'A' + first,
                 'A' + second, rivals[r].settings.options().c_str(),
                 zerbin::search::DifferingPart(answer, message.cipherString()).c_str());
  }
  if (rivals.size() > kShown) std::fprintf(stderr, "  and %zu more\n", rivals.size() - kShown);
}

}  // namespace

int main(int argc, char** argv) {
  const Program program("zerbin-find");
  Request request;
  zerbin::search::FindOptions& options = request.options;
  options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  options.timeLimit = 300;
  if (const auto status = ParseCommandLine(argc, argv, program, request)) return *status;

  // A file that cannot be read is an I/O error (1), not bad usage.
  zerbin::cli::Input in(program, {optind < argc ? argv[optind] : "-"});
  if (!in.check()) return 1;
  int status = 0;
  std::optional<std::string> input = ReadCapped(in, program, status);
  if (!input) return status;

  const auto cipher = zerbin::search::ReadCipherText(*input);
  input.reset();
  // What is wrong with the input, or with the crib in it, is no fault of
  // the command line: no hint to read the help.
  if (cipher.letters.empty()) return program.inputError(cipher.error);
  if (request.crib) {
    if (const auto error = PlaceCrib(request.at, cipher, options))
      return program.inputError(*error);
  }

  ProgressBar bar(!request.quiet && ::isatty(STDERR_FILENO), options.timeLimit);
  options.progress = [&bar](const zerbin::search::Progress& p) { bar.Show(p); };
  const auto result = zerbin::search::Find(cipher.letters, options);
  bar.Clear();
  if (!result.found) {
    ReportNothingFound(result, options, cipher.letters.size());
    return 3;
  }

  zerbin::Machine machine;
  machine.applySettings(result.settings.machineSettings());
  zerbin::Message message(machine);
  message.CipherAll(cipher.text);
  std::string out = result.settings.options() + "\n" + message.cipherString() + "\n";
  if (!program.writeAll(STDOUT_FILENO, out)) return 1;
  if (result.rivals.empty()) return 0;
  ReportRivals(result.rivals, cipher.text, message.cipherString());
  return 4;
}

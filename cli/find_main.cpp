// SPDX-License-Identifier: MIT
// zerbin-find: recovers the rotors, start positions and plugboard of a
// cipher text written by zerbin-cli or the window.
#include <getopt.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "core/machine.h"
#include "core/message.h"
#include "core/version.h"
#include "search/cipher_text.h"
#include "search/find.h"

namespace {

constexpr const char* kUsage =
    "usage: zerbin-find [options] [FILE]\n"
    "\n"
    "Reads a cipher text (from FILE or standard input, grouped or not, as zerbin-cli\n"
    "writes it) and searches for the rotors, start positions and plugboard that\n"
    "produced it. On success prints the settings as zerbin-cli options and the\n"
    "deciphered message, and exits 0; exits 3 when nothing convincing was found.\n"
    "\n"
    "Reads at most 16 MiB. A message too short to tell from chance (under 50\n"
    "letters, or under 70 besides the crib's) exits 3 at once.\n"
    "\n"
    "options:\n"
    "  -c, --crib TEXT          clear text known to be in the message (typed as in\n"
    "                           the window: spaces, full stops, digits ... as codes)\n"
    "  -a, --at N               the crib starts at cipher letter N (from 0; a folded\n"
    "                           character counts as its three letters) [anywhere]\n"
    "  -t, --threads N          threads to search with, 1 to 1024 [every core]\n"
    "  -s, --seed N             seed of the random restarts, 0 to 2^62 [1]\n"
    "  -T, --time-limit SECS    give up after this many seconds, more than 0 and\n"
    "                           at most 10000000 (decimals allowed) [300]\n"
    "      --shard K/N          search only part K of N near-equal parts of the\n"
    "                           rotor settings (1 <= K <= N <= 10000), so that N\n"
    "                           machines share a search; exits 3 when the answer\n"
    "                           is not in this part [1/1]\n"
    "  -q, --quiet              no progress bar\n"
    "  -h, --help               print this help and exit\n"
    "      --version            print the version and exit\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "zerbin-find: error: %s\n", message.c_str());
  std::fputs("Try 'zerbin-find --help' for more information.\n", stderr);
  return 2;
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
    char left[48] = "";
    if (spent >= 2 && fraction_ >= 0.01) {
      double most = spent / fraction_ * (1 - fraction_);
      if (timeLimit_ > 0) most = std::min(most, std::max(0.0, timeLimit_ - spent));
      std::snprintf(left, sizeof left, ", at most %.0f s left", std::ceil(most));
    }
    std::fprintf(stderr, "\r\033[K[%s] %3d%% %s%s", bar.c_str(), static_cast<int>(fraction_ * 100),
                 stage_.c_str(), left);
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

std::optional<std::string> ReadCapped(std::istream& in, std::string& error) {
  std::string input;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    input.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (input.size() > kInputCap) {
      error = "the cipher text is longer than 16 MiB, more than zerbin-find reads";
      return std::nullopt;
    }
  }
  if (in.bad()) {
    error = std::string("cannot read the cipher text: ") + std::strerror(errno);
    return std::nullopt;
  }
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  enum { kVersion = 256, kShard };
  static const option kLong[] = {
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
  };
  zerbin::search::FindOptions options;
  options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  options.timeLimit = 300;
  std::string crib;
  bool haveCrib = false;
  long long at = -1;
  bool quiet = false;
  opterr = 0;
  int opt;
  while ((opt = getopt_long(argc, argv, ":c:a:t:s:T:qh", kLong, nullptr)) != -1) {
    long long v = 0;
    switch (opt) {
      case 'c':
        crib = optarg;
        haveCrib = true;
        break;
      case 'a':
        if (!ParseNumber(optarg, 0, 1LL << 40, at))
          return Fail("--at takes a cipher letter number from 0, not '" + std::string(optarg) +
                      "'");
        break;
      case 't':
        if (!ParseNumber(optarg, 1, 1024, v))
          return Fail("--threads takes a number from 1 to 1024, not '" + std::string(optarg) + "'");
        options.threads = static_cast<int>(v);
        break;
      case 's':
        if (!ParseNumber(optarg, 0, (1LL << 62), v))
          return Fail("--seed takes a non-negative number, not '" + std::string(optarg) + "'");
        options.seed = static_cast<std::uint64_t>(v);
        break;
      case 'T': {
        char* end = nullptr;
        const double secs = std::strtod(optarg, &end);
        if (*optarg == '\0' || *end != '\0' || !(secs > 0) || secs > 1e7)
          return Fail("--time-limit takes a positive number of seconds, not '" +
                      std::string(optarg) + "'");
        options.timeLimit = secs;
        break;
      }
      case kShard:
        if (!ParseShard(optarg, options.shard))
          return Fail("--shard takes K/N, part K of N (1 <= K <= N <= " +
                      std::to_string(zerbin::search::kMaxShards) + "), not '" +
                      std::string(optarg) + "'");
        break;
      case 'q':
        quiet = true;
        break;
      case 'h':
        std::fputs(kUsage, stdout);
        return 0;
      case kVersion:
        std::printf("zerbin-find %s\n", zerbin::kVersionShort);
        return 0;
      case ':':
        return Fail(std::string("option ") +
                    (optopt ? std::string("-") + static_cast<char>(optopt)
                            : std::string(argv[optind - 1])) +
                    " needs a value");
      default:
        return Fail(std::string("unknown option ") +
                    (optopt ? std::string("-") + static_cast<char>(optopt)
                            : std::string(argv[optind - 1])));
    }
  }
  if (argc - optind > 1) return Fail("at most one input file");
  if (at >= 0 && !haveCrib) return Fail("--at needs --crib");

  std::optional<std::string> input;
  std::string readError;
  if (optind < argc) {
    std::ifstream file(argv[optind], std::ios::binary);
    if (!file)
      return Fail(std::string("cannot read ") + argv[optind] + ": " + std::strerror(errno));
    input = ReadCapped(file, readError);
  } else {
    input = ReadCapped(std::cin, readError);
  }
  if (!input) return Fail(readError);

  const auto cipher = zerbin::search::ReadCipherText(*input);
  input.reset();
  if (cipher.letters.empty()) return Fail(cipher.error);
  if (haveCrib) {
    const auto expanded = zerbin::search::ExpandClear(crib);
    if (expanded.bad) {
      const auto byte = static_cast<unsigned char>(*expanded.bad);
      return Fail(byte >= 32 && byte < 127
                      ? "the crib holds '" + std::string(1, *expanded.bad) + "', which has no code"
                      : "the crib holds the byte " + std::to_string(byte) + ", which has no code");
    }
    if (expanded.letters.empty()) return Fail("the crib is empty");
    const long long n = static_cast<long long>(cipher.letters.size());
    const long long length = static_cast<long long>(expanded.letters.size());
    if (length > n)
      return Fail("the crib (" + std::to_string(length) +
                  " letters) is longer than the cipher text (" + std::to_string(n) + " letters)");
    if (at >= 0 && at + length > n) {
      return Fail("--at " + std::to_string(at) + ": the crib's " + std::to_string(length) +
                  " letters run past the end of the cipher text (" + std::to_string(n) +
                  " letters)");
    }
    options.crib = expanded.letters;
    options.at = static_cast<int>(at);
    options.folded = cipher.folded;
  }

  ProgressBar bar(!quiet && ::isatty(STDERR_FILENO), options.timeLimit);
  options.progress = [&bar](const zerbin::search::Progress& p) { bar.Show(p); };
  const auto result = zerbin::search::Find(cipher.letters, options);
  bar.Clear();
  if (!result.found) {
    const std::string where = options.shard.count > 1
                                  ? " in shard " + std::to_string(options.shard.index) + "/" +
                                        std::to_string(options.shard.count)
                                  : "";
    const long long letters = static_cast<long long>(cipher.letters.size());
    if (result.lettersNeeded > 0) {
      std::fprintf(stderr,
                   "zerbin-find: nothing found: the message is too short to be sure (%lld "
                   "letters; about %d would do)\n",
                   letters, result.lettersNeeded);
    } else if (result.scored) {
      std::fprintf(
          stderr,
          "zerbin-find: nothing convincing found%s (%s; best %.2f per quadgram, needed %.2f)\n",
          where.c_str(), result.limit.c_str(), result.scorePerQuadgram, result.threshold);
    } else {
      std::fprintf(stderr, "zerbin-find: nothing convincing found%s (%s)\n", where.c_str(),
                   result.limit.c_str());
    }
    return 3;
  }

  zerbin::Machine machine;
  machine.applySettings(result.settings.machineSettings());
  zerbin::Message message(machine);
  message.CipherAll(cipher.text);
  std::string out = result.settings.options() + "\n" + message.cipherString() + "\n";
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "zerbin-find: error: cannot write standard output: %s\n",
                 std::strerror(errno));
    return 1;
  }
  return 0;
}

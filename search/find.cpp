// SPDX-License-Identifier: MIT
// Find picks the stage for the options: the crib search (crib_search) or the
// search from the cipher text alone (text_search); both climb plugboards
// (climb) over the shared context (context), on threads (parallel), within
// the time budget (deadline); an answer is then weighed against its close
// rivals (rivals).
#include "search/find.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "core/machine.h"
#include "search/context.h"
#include "search/crib_search.h"
#include "search/pass_mark.h"
#include "search/rivals.h"
#include "search/text_search.h"

namespace zerbin::search {

namespace {

// Every rotor order, in the order of the types' labels: each slot takes the
// lowest type not yet used, then the next, like counting.
constexpr std::array<std::array<int, kSlots>, kRotorOrders> kOrders = [] {
  std::array<std::array<int, kSlots>, kRotorOrders> orders{};
  std::array<int, kSlots> slot{};
  int count = 0;
  for (int code = 0; count < kRotorOrders; ++code) {
    int rest = code;
    bool distinct = true;
    for (int s = kSlots - 1; s >= 0; --s) {
      slot[s] = rest % kRotorTypes;
      rest /= kRotorTypes;
    }
    for (int a = 0; a < kSlots; ++a) {
      for (int b = a + 1; b < kSlots; ++b) distinct = distinct && slot[a] != slot[b];
    }
    if (distinct) orders[count++] = slot;
  }
  return orders;
}();

}  // namespace

std::array<int, kSlots> RotorOrder(int index) {
  if (index < 0 || index >= kRotorOrders)
    throw std::out_of_range("rotor order " + std::to_string(index) + " of " +
                            std::to_string(kRotorOrders));
  return kOrders[static_cast<std::size_t>(index)];
}

Alphabet Settings::alphabet() const {
  Alphabet a = InitialAlphabet();
  for (int i = 0; i < kLetters; ++i) a[i] = static_cast<char>('A' + plug[i]);
  return a;
}

std::string Settings::options() const {
  return FormatSettings(machineSettings());
}

MachineSettings Settings::machineSettings() const {
  return {.rotors = rotors, .positions = positions(), .plugboard = alphabet()};
}

MachineLetters Decipher(const Settings& settings, const MachineLetters& cipher) {
  Machine machine;
  machine.applySettings(settings.machineSettings());
  MachineLetters out;
  out.reserve(cipher.size());
  for (const auto c : cipher)
    out.push_back(
        static_cast<std::uint8_t>(machine.EncipherLetter(static_cast<char>('A' + c)) - 'A'));
  return out;
}

namespace {

// A stretch of a long message that the search reads, and the crib's place in it.
struct Window {
  int first = 0;
  int length = 0;
};

// The windows the search reads, in turn: the whole message when it is short
// enough; else the window around the crib's known place, the first window
// without a crib, or, for a crib anywhere, windows that between them hold
// every place the crib can stand.
std::vector<Window> Windows(int n, const FindOptions& options) {
  if (n <= kSearchWindow) return {{0, n}};
  if (options.crib.empty()) return {{0, kSearchWindow}};
  const int length = static_cast<int>(options.crib.size());
  if (options.at >= 0) {
    const int first = std::clamp(options.at + length / 2 - kSearchWindow / 2, 0, n - kSearchWindow);
    return {{first, kSearchWindow}};
  }
  std::vector<Window> windows;
  for (int first = 0;; first += kSearchWindow - length + 1) {
    windows.push_back({std::min(first, n - kSearchWindow), kSearchWindow});
    if (first + kSearchWindow >= n) break;
  }
  return windows;
}

// The decipherment holds the crib at `at`, but for folded letters; with
// at < 0, anywhere. Checked through the core's machine, apart from the
// search's own tables.
int CribPlace(const MachineLetters& clear, const FindOptions& options, int at) {
  const auto& crib = options.crib;
  auto holdsAt = [&](std::size_t place) {
    if (place + crib.size() > clear.size()) return false;
    for (std::size_t j = 0; j < crib.size(); ++j) {
      const std::size_t k = place + j;
      const bool folded = k < options.folded.size() && options.folded[k];
      if (!folded && clear[k] != crib[j]) return false;
    }
    return true;
  };
  if (at >= 0) return holdsAt(static_cast<std::size_t>(at)) ? at : -1;
  for (std::size_t place = 0; place + crib.size() <= clear.size(); ++place) {
    if (holdsAt(place)) return static_cast<int>(place);
  }
  return -1;
}

// With a crib, the cipher text alone is searched as well, judged by its own
// pass mark, and its answer counts when it holds the crib (at its place, or
// where the decipherment holds it): a glance first, which finds a clear
// message at once, then the crib search, and once the crib search's first
// round over the places that test most (at one place, its second round) has
// found nothing and left hits unclimbed, the whole search over the cipher
// text alone, within half the time left. A crib that closes few cycles ranks
// its hits poorly, and the cipher text alone then often does better.
class CribAndCipherText {
 public:
  CribAndCipherText(const MachineLetters& cipher, const FindOptions& options,
                    const Deadline& deadline)
      : cipher_(cipher), options_(options), deadline_(deadline) {
    alone_.crib.clear();
    alone_.at = -1;
    alone_.progress = nullptr;  // the glance is over in a moment
  }

  FindResult Run() {
    const bool alone = options_.glance &&
                       static_cast<int>(cipher_.size()) >= PassMark::Shortest(Plan::kCipherText);
    if (alone && Try(GlanceAtCipherText)) return answer_;
    SearchContext context(cipher_, options_, deadline_, tables_);
    // One bar, never going back: while the cipher text alone is searched,
    // the bar stays where the crib search left it and names the stage, so
    // that a long turn does not look like a hang.
    if (options_.progress) {
      alone_.progress = [this, &context](const Progress& p) {
        options_.progress({"cipher text alone: " + p.stage, context.Reported()});
      };
    }
    FindResult r = alone
                       ? SearchWithCrib(context, [&] { return Try(SearchCipherText, kAloneShare); })
                       : SearchWithCrib(context);
    if (answer_.found) return answer_;
    r.settingsTried = context.settingsTried;  // the same settings again count once
    r.lettersTried = letters_ + context.lettersTried;
    return r;
  }

 private:
  // The whole search over the cipher text alone may take at most this share
  // of the time left, so that the crib's later rounds keep the rest: at a
  // known place, a crib that closes few cycles often needs them, and in a
  // short message the cipher text alone mostly finds nothing after a long
  // search.
  static constexpr double kAloneShare = 0.5;

  // Runs a search over the cipher text alone, within `share` of the time
  // left; true when its answer holds the crib.
  bool Try(FindResult (*search)(SearchContext&), double share = 1) {
    const Deadline deadline(deadline_, share);
    SearchContext context(cipher_, alone_, deadline, tables_);
    FindResult r = search(context);
    letters_ += context.lettersTried;
    if (!r.found) return false;
    r.cribAt = CribPlace(Decipher(r.settings, cipher_), options_, options_.at);
    if (r.cribAt < 0) return false;
    r.settingsTried = context.settingsTried;
    r.lettersTried = letters_;
    answer_ = r;
    return true;
  }

  const MachineLetters& cipher_;
  const FindOptions& options_;
  FindOptions alone_ = options_;
  const Deadline& deadline_;
  // The rotor orders' tables, built once for all three searches.
  std::shared_ptr<OrderTables> tables_ =
      std::make_shared<OrderTables>(static_cast<int>(cipher_.size()));
  std::uint64_t letters_ = 0;
  FindResult answer_;
};

FindResult SearchWindow(const MachineLetters& cipher, const Window& w, const FindOptions& options,
                        const Deadline& deadline) {
  if (w.first == 0 && w.length == static_cast<int>(cipher.size())) {
    if (!options.crib.empty()) return CribAndCipherText(cipher, options, deadline).Run();
    SearchContext context(cipher, options, deadline);
    FindResult r = SearchCipherText(context);
    r.settingsTried = context.settingsTried;
    r.lettersTried = context.lettersTried;
    return r;
  }
  const MachineLetters part(cipher.begin() + w.first, cipher.begin() + w.first + w.length);
  FindOptions local = options;
  if (options.at >= 0) local.at = options.at - w.first;
  local.folded.clear();
  for (int k = w.first;
       k < w.first + w.length && static_cast<std::size_t>(k) < options.folded.size(); ++k)
    local.folded.push_back(options.folded[static_cast<std::size_t>(k)]);
  // The window's first letter is the message's letter w.first: its start
  // is the message's start that many keys on.
  local.firstStart = (options.firstStart + w.first) % kPositions;
  local.progress = options.progress;
  FindResult r = SearchWindow(part, {0, w.length}, local, deadline);
  r.settings.start = ((r.settings.start - w.first) % kPositions + kPositions) % kPositions;
  if (r.cribAt >= 0) r.cribAt += w.first;
  return r;
}

}  // namespace

FindResult Find(const MachineLetters& cipher, const FindOptions& options) {
  const auto begin = std::chrono::steady_clock::now();
  const Deadline deadline(options.timeLimit, options.stop);
  const Plan plan = options.crib.empty() ? Plan::kCipherText : Plan::kCrib;
  const int n = static_cast<int>(cipher.size());
  const int cribLength = static_cast<int>(options.crib.size());
  FindResult result;
  if (n - cribLength < PassMark::Shortest(plan)) {
    result.lettersNeeded = PassMark::Enough(plan) + cribLength;
    result.limit = "the message is too short to be sure";
    return result;
  }
  for (const Window& w : Windows(n, options)) {
    FindResult r = SearchWindow(cipher, w, options, deadline);
    r.settingsTried += result.settingsTried;
    r.lettersTried += result.lettersTried;
    if (!result.scored ||
        (r.scored && r.scorePerQuadgram - r.threshold > result.scorePerQuadgram - result.threshold))
      result = r;
    else {
      result.settingsTried = r.settingsTried;
      result.lettersTried = r.lettersTried;
      if (!r.limit.empty()) result.limit = r.limit;
    }
    if (result.found || deadline.passed()) break;
  }
  if (result.found && !options.crib.empty()) {
    result.cribAt = CribPlace(Decipher(result.settings, cipher), options, result.cribAt);
    if (result.cribAt < 0) {
      result.found = false;
      result.limit = "the best decipherment does not hold the crib";
    }
  }
  if (result.found) result.rivals = CloseRivals(cipher, result.settings, options, result.cribAt);
  if (!result.found && options.stop != nullptr && options.stop->load())
    result.limit = FindResult::kStopped;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return result;
}

}  // namespace zerbin::search

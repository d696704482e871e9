// SPDX-License-Identifier: MIT
// Each rival is weighed over the keys it can change alone, found 64 at a time
// in a loop the compiler vectorises, and only the quadgrams round the letters
// it changes are scored again. A swap changes some 15% of a message's
// letters, so weighing all 325 over millions of letters would take seconds
// (10 s for 16 million): a long message is weighed first over its first
// kPrefix letters, and over the whole only for the swaps that come near
// there. Found in a message of 16 million letters of English, the answer's
// rivals take some 0.3 s.
#include "search/rivals.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/letter_table.h"
#include "search/english.h"
#include "search/parallel.h"

namespace zerbin::search {

namespace {

constexpr int kPairs = kLetters * (kLetters - 1) / 2;
// A long message's first letters, over which every swap is weighed; a swap
// that comes within kPrefixSlack of close there is weighed over the whole.
constexpr int kPrefix = 1 << 16;
constexpr double kPrefixSlack = 50;

struct Weight {
  double gap = 0;
  std::vector<int> letters;  // the keys read otherwise
};

class Weighing {
 public:
  Weighing(const MachineLetters& cipher, const Settings& found, const FindOptions& options,
           int cribAt)
      : cipher_(cipher),
        clear_(Decipher(found, cipher)),
        found_(found),
        options_(options),
        cribAt_(cribAt),
        rotors_(Types(found), InitialAlphabet()),
        quad_(English::Get().quadgrams()) {}

  // The found settings with the images of i and j swapped.
  Settings Swapped(int i, int j) const {
    Settings s = found_;
    std::swap(s.plug[i], s.plug[j]);
    return s;
  }

  // How the rival (the found settings with the images of i and j swapped)
  // reads the first `keys` keys: nothing when it reads them alike or breaks
  // the crib. `alt` holds the found letters of those keys on entry and on
  // return.
  std::optional<Weight> Weigh(const Settings& rival, int i, int j, int keys,
                              MachineLetters& alt) const {
    std::array<std::uint8_t, kLetters> back{};
    for (int x = 0; x < kLetters; ++x) back[rival.plug[x]] = static_cast<std::uint8_t>(x);
    Weight w;
    bool holds = true;
    // Swapping the images of i and j changes a key's letter only where the
    // key or its letter is i or j: any other key enters the rotors as before,
    // and what comes back is read through the swap only when it is the
    // image of i or j.
    const auto a = static_cast<std::uint8_t>(i);
    const auto b = static_cast<std::uint8_t>(j);
    for (int base = 0; base < keys && holds; base += 64) {
      const int end = std::min(keys, base + 64);
      std::uint64_t hits = 0;
      for (int k = base; k < end; ++k) {
        const std::uint8_t c = cipher_[k];
        const std::uint8_t p = clear_[k];
        hits |= static_cast<std::uint64_t>((c == a) | (c == b) | (p == a) | (p == b)) << (k - base);
      }
      for (; hits != 0 && holds; hits &= hits - 1) {
        const int k = base + std::countr_zero(hits);
        const std::uint8_t letter = back[static_cast<std::size_t>(
            rotors_.row((found_.start + 1 + k) % kPositions)[rival.plug[cipher_[k]]] - 'A')];
        if (letter == clear_[k]) continue;
        holds = CribHolds(k);
        w.letters.push_back(k);
        alt[k] = letter;
      }
    }
    // The quadgrams that hold a changed letter, each once.
    int next = 0;  // the first quadgram not yet scored, by its first key
    for (const int k : w.letters) {
      for (int q = std::max({next, k - 3, 0}); q <= std::min(k, keys - 4); ++q)
        w.gap += Quadgram(&clear_[q]) - Quadgram(&alt[q]);
      next = std::max(next, k + 1);
    }
    for (const int k : w.letters) alt[k] = clear_[k];
    if (!holds || w.letters.empty()) return std::nullopt;
    return w;
  }

  const MachineLetters& clear() const { return clear_; }

 private:
  static std::array<std::int8_t, kSlots> Types(const Settings& s) {
    std::array<std::int8_t, kSlots> types{};
    for (int slot = 0; slot < kSlots; ++slot)
      types[slot] = static_cast<std::int8_t>(s.rotors[slot]);
    return types;
  }

  double Quadgram(const std::uint8_t* l) const {
    return static_cast<double>(quad_[((l[0] * 26 + l[1]) * 26 + l[2]) * 26 + l[3]]);
  }

  bool CribHolds(int k) const {
    if (options_.crib.empty() || cribAt_ < 0) return true;
    const bool inCrib = k >= cribAt_ && k < cribAt_ + static_cast<int>(options_.crib.size());
    const bool folded = static_cast<std::size_t>(k) < options_.folded.size() &&
                        options_.folded[static_cast<std::size_t>(k)];
    return !inCrib || folded;
  }

  const MachineLetters& cipher_;
  const MachineLetters clear_;
  const Settings& found_;
  const FindOptions& options_;
  int cribAt_;
  // The rotors' own letter for every position and letter in, plugboard aside.
  const LetterTable rotors_;
  const float* quad_;
};

}  // namespace

std::vector<Rival> CloseRivals(const MachineLetters& cipher, const Settings& found,
                               const FindOptions& options, int cribAt, double within) {
  const int n = static_cast<int>(cipher.size());
  if (n < 4) return {};
  const Weighing weighing(cipher, found, options, cribAt);
  const int prefix = std::min(n, kPrefix);
  std::array<std::pair<int, int>, kPairs> pairs{};
  for (int i = 0, p = 0; i < kLetters; ++i) {
    for (int j = i + 1; j < kLetters; ++j) pairs[static_cast<std::size_t>(p++)] = {i, j};
  }
  std::array<std::optional<Weight>, kPairs> weights;
  ParallelFor(kPairs, std::max(1, options.threads), nullptr, [&](int p) {
    const auto [i, j] = pairs[static_cast<std::size_t>(p)];
    MachineLetters alt(weighing.clear().begin(), weighing.clear().begin() + prefix);
    weights[static_cast<std::size_t>(p)] =
        weighing.Weigh(weighing.Swapped(i, j), i, j, prefix, alt);
  });
  std::vector<Rival> rivals;
  MachineLetters whole;
  for (int p = 0; p < kPairs; ++p) {
    const auto [i, j] = pairs[static_cast<std::size_t>(p)];
    auto& w = weights[static_cast<std::size_t>(p)];
    if (w && prefix < n && w->gap < within + kPrefixSlack) {
      if (whole.empty()) whole = weighing.clear();
      w = weighing.Weigh(weighing.Swapped(i, j), i, j, n, whole);
    }
    if (w && w->gap < within)
      rivals.push_back({weighing.Swapped(i, j), w->gap, std::move(w->letters), {i, j}});
  }
  std::ranges::stable_sort(rivals, {}, &Rival::gap);
  return rivals;
}

std::size_t UnsureLetters(const std::vector<Rival>& rivals) {
  std::vector<int> letters;
  for (const auto& rival : rivals)
    letters.insert(letters.end(), rival.letters.begin(), rival.letters.end());
  std::sort(letters.begin(), letters.end());
  return static_cast<std::size_t>(
      std::distance(letters.begin(), std::unique(letters.begin(), letters.end())));
}

std::string DifferingPart(const std::string& answer, const std::string& rival, int context) {
  if (answer == rival) return {};
  const std::size_t shorter = std::min(answer.size(), rival.size());
  std::size_t head = 0;
  while (head < shorter && answer[head] == rival[head]) ++head;
  std::size_t tail = 0;  // alike at the end, apart from the head
  while (tail < shorter - head &&
         answer[answer.size() - 1 - tail] == rival[rival.size() - 1 - tail])
    ++tail;
  const auto margin = static_cast<std::size_t>(std::max(context, 0));
  const std::size_t first = head > margin ? head - margin : 0;
  const std::size_t end = std::min(rival.size(), rival.size() - tail + margin);
  // Differences far apart: the stretch round the first and round the last.
  const std::size_t most = 4 * margin + 40;
  const std::string part = end - first <= most ? rival.substr(first, end - first)
                                               : rival.substr(first, most / 2) + "..." +
                                                     rival.substr(end - most / 2, most / 2);
  return (first > 0 ? "..." : "") + part + (end < rival.size() ? "..." : "");
}

}  // namespace zerbin::search

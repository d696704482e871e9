// SPDX-License-Identifier: MIT
// How often an answer has a close rival (search/rivals.h), per length: the
// measurement kCloseRivalGap is set by.
//
// Each trial enciphers a passage under random settings (plugboards of 0, 5,
// 10 and 13 pairs and any permutation, in turn) and takes a crib of 12
// letters from a random place, as a search that climbs to the best plugboard
// near the true one would find it. Then:
//   beaten: a rival of the true settings that holds the crib scores higher,
//     so that the search's answer is that rival, a wrong one; "caught" when
//     the true settings are a close rival of it, so that zerbin-find says it
//     is not sure, and "missed" when they score too far below it;
//   unsure: the true settings score highest, but a rival lies close: a right
//     answer that zerbin-find is not sure of;
//   below the mark: the true settings' own decipherment scores below the pass
//     mark (search/pass_mark.h), so that no search finds them: what any
//     search misses at that length.
// Also the quantiles of the nearest rival's gap over the trials.
//
//   zerbin_rival_gaps /usr/share/common-licenses/GPL-3 [TRIALS] [LENGTH...]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/passages.h"
#include "search/english.h"
#include "search/find.h"
#include "search/pass_mark.h"
#include "search/rivals.h"

namespace {

using namespace zerbin::search;
using zerbin::kLetters;
using zerbin::kPositions;

constexpr int kCrib = 12;

Settings RandomSettings(std::mt19937_64& rng, int trial) {
  Settings s;
  s.rotors = RotorOrder(static_cast<int>(rng() % kRotorOrders));
  s.start = static_cast<int>(rng() % kPositions);
  for (int i = 0; i < kLetters; ++i) s.plug[i] = static_cast<std::uint8_t>(i);
  std::array<std::uint8_t, kLetters> order = s.plug;
  std::shuffle(order.begin(), order.end(), rng);
  constexpr std::array<int, 5> kPairs{0, 5, 10, 13, -1};  // -1: any permutation
  const int pairs = kPairs[static_cast<std::size_t>(trial) % kPairs.size()];
  if (pairs < 0) {
    s.plug = order;
  } else {
    for (std::size_t p = 0; p < static_cast<std::size_t>(pairs); ++p)
      std::swap(s.plug[order[2 * p]], s.plug[order[2 * p + 1]]);
  }
  return s;
}

// As the search judges a decipherment with a crib at `at`: the quadgrams
// not wholly inside the crib (all of them less those of the crib alone),
// against the mark for the letters outside it.
bool BelowTheMark(const MachineLetters& clear, int at) {
  const English& english = English::Get();
  const int n = static_cast<int>(clear.size());
  const double score = english.Score(clear.data(), n) - english.Score(clear.data() + at, kCrib);
  return score / (n - kCrib) < PassMark::PerQuadgram(n - kCrib, Plan::kCrib);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zerbin_rival_gaps TEXT [TRIALS] [LENGTH...]\n");
    return 2;
  }
  const std::string text = zerbin::bench::Typed(argv[1]);
  const int trials = argc > 2 ? std::atoi(argv[2]) : 1000;
  std::vector<int> lengths;
  for (int a = 3; a < argc; ++a) lengths.push_back(std::atoi(argv[a]));
  if (lengths.empty()) lengths = {100, 150, 200, 400};
  std::mt19937_64 rng(20270103);
  std::printf("%7s %7s %16s %16s %14s %14s  nearest rival's gap: 5%%, 25%%, 50%%\n", "letters",
              "trials", "beaten caught", "beaten missed", "right unsure", "below the mark");
  for (const int n : lengths) {
    int caught = 0;
    int missed = 0;
    int unsure = 0;
    int below = 0;
    std::vector<double> nearest;
    for (int t = 0; t < trials; ++t) {
      const Settings truth = RandomSettings(rng, t);
      const MachineLetters cipher = Decipher(truth, zerbin::bench::Passage(text, n, rng));
      FindOptions options;
      const int at = static_cast<int>(rng() % static_cast<unsigned>(n - kCrib + 1));
      const MachineLetters clear = Decipher(truth, cipher);
      options.crib.assign(clear.begin() + at, clear.begin() + at + kCrib);
      below += BelowTheMark(clear, at) ? 1 : 0;
      const auto rivals = CloseRivals(cipher, truth, options, at, 1e9);
      if (rivals.empty()) continue;
      const double gap = rivals.front().gap;
      nearest.push_back(gap);
      if (gap < 0) {
        ++(-gap < kCloseRivalGap ? caught : missed);
      } else if (gap < kCloseRivalGap) {
        ++unsure;
      }
    }
    std::sort(nearest.begin(), nearest.end());
    auto quantile = [&](double q) {
      const auto last = static_cast<double>(nearest.size() - 1);
      return nearest.empty() ? 0.0 : nearest[static_cast<std::size_t>(q * last)];
    };
    auto share = [&](int count) { return 100.0 * count / trials; };
    std::printf(
        "%7d %7d %8d (%4.1f%%) %8d (%4.1f%%) %6d (%4.1f%%) %6d (%4.1f%%)  %.1f, %.1f, %.1f\n", n,
        trials, caught, share(caught), missed, share(missed), unsure, share(unsure), below,
        share(below), quantile(0.05), quantile(0.25), quantile(0.5));
  }
  return 0;
}

// SPDX-License-Identifier: MIT
// How high the search's own climbs score on meaningless input, per length:
// the measurement zerbin-find's pass mark (search/pass_mark.cpp) is fitted to.
//
// For each length, many trials: a meaningless cipher text (random letters, or
// a held-out passage enciphered under random settings and then searched
// under other random settings), one random rotor setting, its plugboard
// climbed as the cipher-text-only search climbs a candidate (coincidence
// climb over pairs, then quadgrams with eight restarts). Trials go in blocks
// of kBlock; the block maxima are fitted with a Gumbel law (method of
// moments), whose location and scale extrapolate to the maximum over any
// number of candidates. Also prints quantiles of the true decipherment's
// score for held-out English of the same length.
//
//   zerbin_find_null bench/data/heldout.txt [TRIALS] [LENGTH...]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/passages.h"
#include "search/cipher_text.h"
#include "search/climb.h"
#include "search/english.h"
#include "search/find.h"
#include "search/order_table.h"

namespace {

using namespace zerbin::search;
using zerbin::kLetters;
using zerbin::kPositions;
using zerbin::bench::Passage;
using zerbin::bench::Typed;

constexpr int kBlock = 10;

Settings RandomSettings(std::mt19937_64& rng) {
  Settings s;
  s.rotors = RotorOrder(static_cast<int>(rng() % kRotorOrders));
  s.start = static_cast<int>(rng() % kPositions);
  s.plug = Identity();
  std::shuffle(s.plug.begin(), s.plug.end(), rng);
  return s;
}

double Quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * (v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zerbin_find_null HELDOUT [TRIALS] [LENGTH...]\n");
    return 2;
  }
  const std::string text = Typed(argv[1]);
  const int trials = argc > 2 ? std::atoi(argv[2]) : 200;
  std::vector<int> lengths;
  for (int i = 3; i < argc; ++i) lengths.push_back(std::atoi(argv[i]));
  if (lengths.empty()) lengths = {8, 12, 16, 20, 25, 30, 40, 50, 60, 80, 100, 150, 200, 300};
  const English& english = English::Get();
  std::printf(
      "# length trials mean sd gumbel_mu gumbel_beta max english_q01 english_q10 english_q50\n");
  std::mt19937_64 rng(2026);
  for (const int n : lengths) {
    const int quads = std::max(1, n - 3);
    // Long texts: fewer trials, the score hardly varies there.
    const int count = n >= 2000 ? std::max(kBlock * 4, trials / 4) : trials;
    std::vector<double> scores;
    for (int t = 0; t < count; ++t) {
      MachineLetters cipher(static_cast<std::size_t>(n));
      if (t % 2 == 0) {
        for (auto& c : cipher) c = static_cast<std::uint8_t>(rng() % kLetters);
      } else {
        cipher = Decipher(RandomSettings(rng), Passage(text, n, rng));
      }
      const Settings tried = RandomSettings(rng);
      const OrderTable table(tried.rotors, n + 2);
      const std::uint8_t* rows = table.row(tried.start + 1);
      Plug plug = Identity();
      IocClimbPairs(rows, std::min(n, 2000), cipher.data(), plug);
      Climber climber(rows, cipher.data(), n);
      scores.push_back(climber.ClimbWithRestarts(plug, 0, 8, rng) / quads);
    }
    std::vector<double> maxima;
    for (std::size_t b = 0; b + kBlock <= scores.size(); b += kBlock)
      maxima.push_back(*std::max_element(scores.begin() + b, scores.begin() + b + kBlock));
    auto meanSd = [](const std::vector<double>& v) {
      const double mean = std::accumulate(v.begin(), v.end(), 0.0) / v.size();
      double ss = 0;
      for (const double x : v) ss += (x - mean) * (x - mean);
      return std::pair{mean, std::sqrt(ss / (v.size() - 1))};
    };
    const auto [mean, sd] = meanSd(scores);
    const auto [bmean, bsd] = meanSd(maxima);
    const double beta = bsd * std::sqrt(6.0) / M_PI;
    const double mu = bmean - 0.5772156649 * beta;
    std::vector<double> englishScores;
    for (int t = 0; t < 200; ++t) {
      const MachineLetters clear = Passage(text, n, rng);
      englishScores.push_back(english.Score(clear.data(), n) / quads);
    }
    std::printf("%d %d %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f\n", n, count, mean, sd, mu, beta,
                *std::max_element(scores.begin(), scores.end()), Quantile(englishScores, 0.01),
                Quantile(englishScores, 0.10), Quantile(englishScores, 0.50));
    std::fflush(stdout);
  }
  return 0;
}

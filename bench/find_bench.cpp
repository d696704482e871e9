// SPDX-License-Identifier: MIT
// Raw speed of zerbin-find's stages, one thread: settings tried per second by
// the crib's deductions, by the coincidence ranking, by the coincidence
// climbs and by the plugboard screening of the cipher-text-only search, and
// letters per second through the plugboard climb's scoring.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "search/climb.h"
#include "search/crib_menu.h"
#include "search/english.h"
#include "search/find.h"
#include "search/order_table.h"

namespace {

using zerbin::kPositions;
using namespace zerbin::search;

MachineLetters RandomLetters(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  MachineLetters v(n);
  for (auto& x : v) x = static_cast<std::uint8_t>(rng() % 26);
  return v;
}

// One rotor order, every start: the crib's 26 guesses and their deductions.
void BM_CribDeductions(benchmark::State& state) {
  const OrderTable table(RotorOrder(7), 64);
  const MachineLetters crib = RandomLetters(20, 1);
  MachineLetters cipher = RandomLetters(20, 2);
  for (std::size_t j = 0; j < crib.size(); ++j) {
    if (cipher[j] == crib[j]) cipher[j] = static_cast<std::uint8_t>((cipher[j] + 1) % 26);
  }
  const CribMenu menu(crib, cipher.data(), 0);
  std::vector<CribHit> hits;
  for (auto _ : state) {
    hits.clear();
    if (state.range(0)) {
      menu.SolveRange(table.row(0), 0, kPositions, hits, 1u << 20);
    } else {
      menu.SolveRangeScalar(table.row(0), 0, kPositions, hits, 1u << 20);
    }
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["settings/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kPositions, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CribDeductions)->Arg(0)->Arg(1)->ArgName("vector")->Unit(benchmark::kMillisecond);

// The cipher-text-only ranking: a histogram of 400 letters per start.
void BM_CoincidenceRanking(benchmark::State& state) {
  const int n = 400;
  const OrderTable table(RotorOrder(7), n + 2);
  const MachineLetters cipher = RandomLetters(n, 3);
  std::vector<int> offsets(n);
  for (int k = 0; k < n; ++k) offsets[k] = 26 * (k + 1) + cipher[k];
  for (auto _ : state) {
    std::int64_t best = 0;
    for (int s = 0; s < kPositions; ++s) {
      int hist[26] = {};
      const std::uint8_t* base = table.row(s);
      for (const int o : offsets) ++hist[base[o]];
      std::int64_t score = 0;
      for (const int h : hist) score += h * (h - 1);
      best = std::max(best, score);
    }
    benchmark::DoNotOptimize(best);
  }
  state.counters["settings/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kPositions, benchmark::Counter::kIsRate);
  state.counters["letters/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kPositions * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CoincidenceRanking)->Unit(benchmark::kMillisecond);

// One trial plugboard of the climb: decipher 400 letters and score quadgrams.
void BM_ClimbScore(benchmark::State& state) {
  const int n = 400;
  const OrderTable table(RotorOrder(7), n + 2);
  const MachineLetters cipher = RandomLetters(n, 4);
  const English& english = English::Get();
  std::array<std::uint8_t, 26> plug{}, inv{};
  for (int i = 0; i < 26; ++i) plug[i] = inv[i] = static_cast<std::uint8_t>(i);
  std::vector<std::uint8_t> out(n);
  const std::uint8_t* rows = table.row(1234);
  for (auto _ : state) {
    for (int k = 0; k < n; ++k) out[k] = inv[rows[26 * k + plug[cipher[k]]]];
    benchmark::DoNotOptimize(english.Score(out.data(), n));
  }
  state.counters["letters/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClimbScore);

// The coincidence climbs over one setting's plugboard, 200 letters: pairs
// from the straight plugboard (0), pairs from a built one (1), any
// permutation from a built one (2).
void BM_CoincidenceClimb(benchmark::State& state) {
  const int n = 200;
  const int kind = static_cast<int>(state.range(0));
  const int starts = 512;
  const OrderTable table(RotorOrder(7), n + 2);
  const MachineLetters cipher = RandomLetters(n, 6);
  for (auto _ : state) {
    for (int s = 0; s < starts; ++s) {
      Plug plug = Identity();
      const std::uint8_t* rows = table.row(s);
      benchmark::DoNotOptimize(kind == 0
                                   ? IocClimbPairs(rows, n, cipher.data(), plug)
                                   : IocBuildAndClimb(rows, n, cipher.data(), plug, kind == 1));
    }
  }
  state.counters["settings/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * starts, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CoincidenceClimb)->DenseRange(0, 2)->ArgName("kind")->Unit(benchmark::kMillisecond);

// Cipher text only, past the ranking: 4,096 settings of one rotor order, each
// screened by both coincidence climbs (pairs, any permutation) and the best
// few of each chunk climbed on quadgrams. Random letters, so none is found.
void BM_CipherOnlyScreening(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const MachineLetters cipher = RandomLetters(static_cast<std::size_t>(n), 5);
  FindOptions options;
  options.orders = {7};
  options.startCount = 4096;
  options.threads = 1;
  for (auto _ : state) benchmark::DoNotOptimize(Find(cipher, options).found);
  state.counters["settings/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * options.startCount, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CipherOnlyScreening)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->ArgName("letters")
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

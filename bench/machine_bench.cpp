// SPDX-License-Identifier: MIT
// Letters per second through the letter path and the one-go run.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "core/message.h"

namespace {

using zerbin::Machine;
using zerbin::Message;

void Setup(Machine& m) {
  m.setRotorType(0, 1);
  m.setRotorType(1, 0);
  m.setRotorType(2, 4);
  m.SwapPair(0, 1);
  m.SwapPair(4, 17);
}

std::string Capitals(std::size_t n) {
  std::mt19937 rng(7);
  std::string s(n, 'A');
  for (char& c : s) c = static_cast<char>('A' + rng() % 26);
  return s;
}

std::string Prose(std::size_t n) {
  static const char* const kWords[] = {"the ",   "quick ", "brown ",  "fox ",   "jumps. ",
                                       "over ",  "the ",   "lazy ",   "dog ",   "at 10 ",
                                       "isn't ", "it? ",   "Zerbin ", "1984. ", "and "};
  std::mt19937 rng(11);
  std::string s;
  while (s.size() < n) s += kWords[rng() % 15];
  s.resize(n);
  return s;
}

// The whole run read literally: step, then map with the searching way back.
void BM_BatchLiteral(benchmark::State& state) {
  const std::string text = Capitals(static_cast<std::size_t>(state.range(0)));
  Machine m;
  Setup(m);
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (char c : text) {
      m.StepRotors();
      out += zerbin::MapLetterLiteral(m.state(), m.alphabet(), c);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BatchLiteral)->Arg(1 << 20);

// One key press of the window: step, notify, map through inverse tables.
void BM_EncipherLetter(benchmark::State& state) {
  Machine m;
  Setup(m);
  char c = 'A';
  for (auto _ : state) {
    c = static_cast<char>('A' + (m.EncipherLetter(c) - 'A' + 1) % 26);
    benchmark::DoNotOptimize(c);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncipherLetter);

template <std::string (*Make)(std::size_t)>
void BM_CipherAll(benchmark::State& state) {
  const std::string text = Make(static_cast<std::size_t>(state.range(0)));
  Machine m;
  Setup(m);
  Message msg(m);
  msg.CipherAll("A");  // the table is built outside the timing
  for (auto _ : state) {
    msg.ClearAll();
    msg.CipherAll(text);
    benchmark::DoNotOptimize(msg.cipherString().data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CipherAll<Capitals>)->Name("BM_CipherAll/capitals")->Arg(1 << 20);
BENCHMARK(BM_CipherAll<Prose>)->Name("BM_CipherAll/prose")->Arg(1 << 20);

// A change of settings between runs: the next run rebuilds the letter table.
void BM_SettingsChange(benchmark::State& state) {
  Machine m;
  Setup(m);
  Message msg(m);
  int i = 0;
  for (auto _ : state) {
    m.SwapPair(2 + i % 20, 3 + i % 20);
    ++i;
    msg.CipherAll("A");
    benchmark::DoNotOptimize(msg.cipherString().data());
  }
}
BENCHMARK(BM_SettingsChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

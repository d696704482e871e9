// SPDX-License-Identifier: MIT
// Work shared out over threads, and the seeds of the random restarts. The
// outcome never depends on which thread ran what: every item writes its own
// slot, and its random numbers come from the item, not from the thread.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace zerbin::search {

// A well-mixed 64-bit hash (splitmix64's finaliser), for seeding per item.
constexpr std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Runs fn(item) for items 0..count-1 on `threads` threads. The calling thread
// works too, and calls tick(fraction done) between its items when given one,
// and once more when all are done: on a busy machine the other threads may
// have run every item, and the stage would never be reported.
template <typename Fn>
void ParallelFor(int count, int threads, const std::function<void(double)>& tick, Fn fn) {
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  auto worker = [&](bool report) {
    for (int i = next++; i < count; i = next++) {
      fn(i);
      ++done;
      if (report) tick(static_cast<double>(done) / count);
    }
  };
  std::vector<std::thread> pool;
  const int n = std::max(1, std::min(threads, count));
  for (int t = 1; t < n; ++t) pool.emplace_back(worker, false);
  worker(static_cast<bool>(tick));
  for (auto& t : pool) t.join();
  if (tick) tick(1.0);
}

}  // namespace zerbin::search

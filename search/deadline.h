// SPDX-License-Identifier: MIT
// The search's time budget, decided here and nowhere else. Every loop that
// may run long asks passed(), which costs one clock read; once the limit is
// reached every thread sees it at its next check and winds up with what it has.
#pragma once

#include <atomic>
#include <chrono>

namespace zerbin::search {

class Deadline {
 public:
  // Why a search that ran out of time found nothing.
  static constexpr const char* kReached = "time limit reached";

  // `seconds` <= 0: no limit. `stop`, when given and set (from any thread),
  // ends the search as the limit does.
  explicit Deadline(double seconds, const std::atomic<bool>* stop = nullptr);
  // A share (0..1) of the time `whole` has left, for one step of a search:
  // it ends then, or when `whole` is stopped. Without a limit, none.
  Deadline(const Deadline& whole, double share);

  bool passed() const;
  double secondsLeft() const;  // a large number without a limit

 private:
  using Clock = std::chrono::steady_clock;
  bool none_ = true;
  const std::atomic<bool>* stop_ = nullptr;
  Clock::time_point end_;
  mutable std::atomic<bool> passed_{false};
};

}  // namespace zerbin::search

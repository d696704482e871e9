// SPDX-License-Identifier: MIT
#include "search/deadline.h"

namespace zerbin::search {

Deadline::Deadline(double seconds, const std::atomic<bool>* stop) : stop_(stop) {
  if (seconds > 0) {
    none_ = false;
    end_ = Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  }
}

// The copy takes over the stop flag's pointer but starts its own `passed_` at false.
Deadline::Deadline(const Deadline& whole, double share)
    : none_(whole.none_), stop_(whole.stop_), end_(whole.end_) {
  if (!none_) {
    const Clock::time_point now = Clock::now();
    // With 10 s left and a share of 0.5 it ends in 5 s; an end already past is kept.
    if (end_ > now) end_ = now + std::chrono::duration_cast<Clock::duration>((end_ - now) * share);
  }
}

bool Deadline::passed() const {
  // Asked before `none_`, so a search without a limit can still be stopped.
  if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) return true;
  if (none_) return false;
  if (passed_.load(std::memory_order_relaxed)) return true;
  if (Clock::now() < end_) return false;
  // Later calls from any thread then return without reading the clock.
  passed_.store(true, std::memory_order_relaxed);
  return true;
}

// Negative once the end is past; the stop flag plays no part.
double Deadline::secondsLeft() const {
  if (none_) return 1e30;
  return std::chrono::duration<double>(end_ - Clock::now()).count();
}

}  // namespace zerbin::search

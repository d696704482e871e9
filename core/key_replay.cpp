// SPDX-License-Identifier: MIT
#include "core/key_replay.h"

namespace zerbin {

std::optional<char> KeyReplay::last() const {
  if (clear_.empty()) return std::nullopt;
  return clear_.back();
}

void KeyReplay::press(char key) {
  const char typed = message_.ClearTextKeyPress(key, last());
  if (typed != kBackspace) {
    clear_.push_back(typed);
  } else if (!clear_.empty()) {
    clear_.pop_back();
  }
}

}  // namespace zerbin

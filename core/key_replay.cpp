// SPDX-License-Identifier: MIT
#include "core/key_replay.h"

namespace zerbin {

// Passes each key to the message along with the last character of the clear text as it stood
// before the key, then applies what the message returns to that text. Keys decoded from UTF-8 take
// the same path through press.
std::optional<char> KeyReplay::last() const {
  if (clear_.empty()) return std::nullopt;
  return clear_.back();
}

void KeyReplay::press(char key) {
  const auto code = static_cast<unsigned char>(key);
  const bool control = code < 0x20 || code == 0x7F;
  if (control && key != kBackspace && key != '\r' && key != '\n') return;
  const char typed = message_.ClearTextKeyPress(key, last());
  if (typed == kBackspace) {
    if (!clear_.empty()) clear_.pop_back();
  } else if (typed == '\r') {
    clear_.push_back('\n');
  } else {
    clear_.push_back(code >= 0x80 ? kForeignChar : typed);
  }
}

void KeyReplay::type(std::string_view bytes) {
  const auto key = [this](char32_t c) { press(c < 0x80 ? static_cast<char>(c) : kForeignChar); };
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    // While a sequence is pending, even an ASCII byte goes through the reader, or it would
    // overtake the earlier bytes.
    if (b < 0x80 && !reader_.pending()) {
      press(byte);
    } else {
      reader_.push(b, key);
    }
  }
}

void KeyReplay::finish() {
  reader_.finish([this](char32_t) { press(kForeignChar); });
}

}  // namespace zerbin

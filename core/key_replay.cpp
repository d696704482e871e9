// SPDX-License-Identifier: MIT
#include "core/key_replay.h"

namespace zerbin {

namespace {

// The length of the UTF-8 sequence `lead` begins, 0 when no valid one can.
int SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether `next` may follow `lead` as its second byte: overlong forms,
// surrogates and code points past U+10FFFF are not valid UTF-8.
bool ValidSecond(unsigned char lead, unsigned char next) {
  switch (lead) {
    case 0xE0:
      return next >= 0xA0 && next <= 0xBF;
    case 0xED:
      return next >= 0x80 && next <= 0x9F;
    case 0xF0:
      return next >= 0x90 && next <= 0xBF;
    case 0xF4:
      return next >= 0x80 && next <= 0x8F;
    default:
      return next >= 0x80 && next <= 0xBF;
  }
}

}  // namespace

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
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    if (b < 0x80 && pendingLength_ == 0) {
      press(byte);
    } else {
      typeByte(b);
    }
  }
}

void KeyReplay::typeByte(unsigned char byte) {
  if (pendingLength_ > 0) {
    const bool continues =
        pendingLength_ == 1 ? ValidSecond(lead_, byte) : byte >= 0x80 && byte <= 0xBF;
    if (continues) {
      if (++pendingLength_ == pendingNeeds_) {
        pendingLength_ = 0;
        press(kForeignChar);
      }
      return;
    }
    flushPending();  // cut short; this byte starts afresh
  }
  if (byte < 0x80) return press(static_cast<char>(byte));
  pendingNeeds_ = SequenceLength(byte);
  if (pendingNeeds_ == 0) return press(kForeignChar);
  lead_ = byte;
  pendingLength_ = 1;
}

void KeyReplay::flushPending() {
  const int count = pendingLength_;
  pendingLength_ = 0;
  for (int i = 0; i < count; ++i) press(kForeignChar);
}

void KeyReplay::finish() {
  flushPending();
}

}  // namespace zerbin

// SPDX-License-Identifier: MIT
// UTF-8 read as it arrives, in pieces of any size. Each character comes out
// whole: a valid sequence as its code point, and a byte that is no part of a
// valid sequence as one Latin-1 character (its own value), so every byte
// stream reads as some text.
#pragma once

#include <array>

namespace zerbin {

class Utf8Reader {
 public:
  // Takes one byte; calls onChar(char32_t) for every character it completes
  // (none, one, or the cut bytes of a sequence and then this one).
  template <class OnChar>
  void push(unsigned char byte, OnChar&& onChar) {
    if (length_ > 0) {
      const bool continues = length_ == 1 ? ValidSecond(lead_, byte) : byte >= 0x80 && byte <= 0xBF;
      if (continues) {
        code_ = (code_ << 6) | (byte & 0x3F);
        bytes_[length_] = byte;
        if (++length_ == needs_) {
          length_ = 0;
          onChar(code_);
        }
        return;
      }
      finish(onChar);  // cut short; this byte starts afresh
    }
    if (byte < 0x80) return onChar(static_cast<char32_t>(byte));
    needs_ = SequenceLength(byte);
    if (needs_ == 0) return onChar(static_cast<char32_t>(byte));
    lead_ = bytes_[0] = byte;
    code_ = byte & (0x7F >> needs_);
    length_ = 1;
  }

  // Whether a sequence is begun and not complete.
  bool pending() const { return length_ > 0; }

  // The end of the text: the bytes of an unfinished sequence come out as one
  // character each.
  template <class OnChar>
  void finish(OnChar&& onChar) {
    const int count = length_;
    length_ = 0;
    for (int i = 0; i < count; ++i) onChar(static_cast<char32_t>(bytes_[i]));
  }

 private:
  // The length of the sequence `lead` begins, 0 when no valid one can.
  static int SequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
  }

  // Whether `next` may follow `lead`: overlong forms, surrogates and code
  // points past U+10FFFF are not valid UTF-8.
  static bool ValidSecond(unsigned char lead, unsigned char next) {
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

  std::array<unsigned char, 4> bytes_{};
  unsigned char lead_ = 0;
  char32_t code_ = 0;
  int length_ = 0;  // bytes of the sequence so far
  int needs_ = 0;   // bytes its lead announces
};

}  // namespace zerbin

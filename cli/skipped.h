// SPDX-License-Identifier: MIT
// The characters of the input that the machine cannot carry, for the note
// zerbin-cli writes after the run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8_reader.h"

namespace zerbin::cli {

class SkippedCharacters {
 public:
  // keys: the input is key presses, where Backspace is no skipped character.
  explicit SkippedCharacters(bool keys);

  // The input read as UTF-8, in pieces of any size, then its end.
  void scan(std::string_view bytes);
  void finish();

  // "zerbin-cli: note: 2 characters have no code and were skipped: , é" and
  // a newline; empty when nothing was skipped. Line breaks are not counted.
  std::string note() const;

 private:
  void add(char32_t c);

  // Bytes the machine takes or the note leaves out: ASCII only.
  std::array<bool, 256> carried_{};
  Utf8Reader reader_;
  std::uint64_t count_ = 0;
  std::vector<char32_t> shown_;  // the first different ones, in order
  bool more_ = false;            // more different ones than are shown
};

}  // namespace zerbin::cli

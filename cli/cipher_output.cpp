// SPDX-License-Identifier: MIT
#include "cli/cipher_output.h"

#include <unistd.h>

#include <algorithm>

#include "cli/options.h"
#include "cli/streams.h"
#include "core/punctuation.h"

namespace zerbin::cli {

void CipherOutput::putLetter(char letter) {
  if (inGroup_ == group_) {
    inGroup_ = 0;
    if (++groupsInLine_ == kGroupsPerLine) {
      groupsInLine_ = 0;
      buffer_ += '\n';
    } else {
      buffer_ += ' ';
    }
  }
  buffer_ += letter;
  ++inGroup_;
}

bool CipherOutput::write(std::string_view cipher) {
  if (group_ == 0) return WriteAll(STDOUT_FILENO, cipher);
  // A folded character goes out as the letters of its code group: the
  // receiver's machine turns the character into those same letters, so
  // reading only the letters back loses nothing.
  // Slice by slice, so the buffer stays small however much comes at once.
  constexpr std::size_t kSlice = 1 << 16;
  while (!cipher.empty()) {
    buffer_.clear();
    for (const char c : cipher.substr(0, kSlice)) {
      if (IsCapital(c)) {
        putLetter(c);
      } else if (const auto code = CodeFor(c)) {
        for (const char letter : *code) putLetter(letter);
      }
    }
    if (!WriteAll(STDOUT_FILENO, buffer_)) return false;
    cipher.remove_prefix(std::min(kSlice, cipher.size()));
  }
  return true;
}

bool CipherOutput::finish() {
  return WriteAll(STDOUT_FILENO, "\n");
}

}  // namespace zerbin::cli

// SPDX-License-Identifier: MIT
#include "cli/cipher_output.h"

#include <unistd.h>

#include <algorithm>

namespace zerbin::cli {

bool CipherOutput::write(std::string_view cipher) {
  if (!grouped_) return program_.writeAll(STDOUT_FILENO, cipher);
  // Slice by slice, so the buffer stays small however much comes at once.
  constexpr std::size_t kSlice = 1 << 16;
  while (!cipher.empty()) {
    buffer_.clear();
    groups_.append(cipher.substr(0, kSlice), buffer_);
    if (!program_.writeAll(STDOUT_FILENO, buffer_)) return false;
    cipher.remove_prefix(std::min(kSlice, cipher.size()));
  }
  return true;
}

bool CipherOutput::finish() {
  return program_.writeAll(STDOUT_FILENO, "\n");
}

}  // namespace zerbin::cli

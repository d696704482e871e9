// SPDX-License-Identifier: MIT
#include "core/quote.h"

namespace zerbin {

// Cuts the value to length first and escapes it afterwards, so the limit counts bytes of the value
// and the escaped text may be longer.
std::string Quoted(std::string_view value) {
  constexpr std::size_t kMost = 40;  // bytes of the value shown
  std::string_view shown = value;
  if (shown.size() > kMost) {
    shown = shown.substr(0, kMost);
    // Never end in the middle of a UTF-8 sequence.
    while (!shown.empty() && (static_cast<unsigned char>(value[shown.size()]) & 0xC0) == 0x80) {
      // With a three-byte character at offsets 38 to 40, the cut moves from 40 back to 38 and
      // drops it whole.
      shown.remove_suffix(1);
    }
  }
  std::string quoted = "'";
  for (const char c : shown) {
    const auto code = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
    if (code >= 0x20 && code != 0x7F) {
      quoted += c;
      continue;
    }
    constexpr std::string_view kHex = "0123456789abcdef";
    switch (c) {
      case '\n':
        quoted += "\\n";
        break;
      case '\t':
        quoted += "\\t";
        break;
      case '\r':
        quoted += "\\r";
        break;
      default:
        quoted += "\\x";
        quoted += kHex[code >> 4];
        quoted += kHex[code & 0xF];
    }
  }
  quoted += '\'';
  if (shown.size() < value.size()) quoted += "...";
  return quoted;
}

}  // namespace zerbin

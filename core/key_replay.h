// SPDX-License-Identifier: MIT
// Key presses into the clear pane without a window. The clear text is kept
// here, one byte per character, and every key goes through the message's key
// handler before the text takes it, so the Backspace rule sees the last
// character exactly as the window's pane would show it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/message.h"
#include "core/utf8_reader.h"

namespace zerbin {

// The byte that stands in the clear text for any character outside ASCII:
// to the Backspace rule it is neither a capital nor a character with a code.
inline constexpr char kForeignChar = '\x80';

class KeyReplay {
 public:
  explicit KeyReplay(Message& message) : message_(message) {}

  // One key press: an ASCII character, kBackspace, or kForeignChar (any byte
  // from 0x80 up) for a character outside ASCII. As in the pane, a line break
  // ('\r' or '\n') enters as '\n', and the other control characters enter
  // nothing and never reach the key handler.
  void press(char key);

  // Text typed in, read as UTF-8: each character is one key press, and a byte
  // that is no part of a valid sequence counts as one (Latin-1) character. A
  // sequence cut at the end waits for the next call.
  void type(std::string_view bytes);
  // The end of typing: the bytes of a sequence left unfinished count one
  // character each.
  void finish();

  // The clear text, one byte per character (kForeignChar outside ASCII).
  const std::string& clearText() const { return clear_; }
  std::optional<char> last() const;
  // The clear text taken away without Backspace, as a cut does.
  void clear() { clear_.clear(); }

 private:
  Message& message_;
  std::string clear_;
  Utf8Reader reader_;
};

}  // namespace zerbin

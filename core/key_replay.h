// SPDX-License-Identifier: MIT
// Key presses into the clear pane without a window. The clear text is kept
// here, one byte per character, and every key goes through the message's key
// handler before the text takes it, so the Backspace rule sees the last
// character exactly as the window's pane would show it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/message.h"

namespace zerbin {

class KeyReplay {
 public:
  explicit KeyReplay(Message& message) : message_(message) {}

  // One key press: an ASCII character, kBackspace, or any byte from 0x80 up
  // standing for a character outside ASCII.
  void press(char key);

  // The clear text, one byte per character (a character outside ASCII is a
  // byte from 0x80 up).
  const std::string& clearText() const { return clear_; }
  std::optional<char> last() const;
  // The clear text taken away without Backspace, as a cut does.
  void clear() { clear_.clear(); }

 private:
  Message& message_;
  std::string clear_;
};

}  // namespace zerbin

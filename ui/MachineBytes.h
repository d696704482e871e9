// SPDX-License-Identifier: MIT
// Text from a window as the core reads it: one byte per UTF-16 unit, and
// kForeignChar for each unit outside ASCII, which the machine skips as it
// skips every character without a letter or a code.
#pragma once

#include <QChar>
#include <QString>
#include <string>

#include "core/key_replay.h"

namespace zerbin::ui {

inline char MachineByte(QChar c) {
  return c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : kForeignChar;
}

inline std::string MachineBytes(const QString& text) {
  std::string bytes(static_cast<std::size_t>(text.size()), kForeignChar);
  for (qsizetype i = 0; i < text.size(); ++i) {
    bytes[static_cast<std::size_t>(i)] = MachineByte(text[i]);
  }
  return bytes;
}

}  // namespace zerbin::ui

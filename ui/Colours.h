// SPDX-License-Identifier: MIT
// The named colours the windows use.
#pragma once

#include <QColor>

namespace zerbin::ui {

inline QColor clLime() {
  return {0x00, 0xFF, 0x00};
}
inline QColor clRed() {
  return {0xFF, 0x00, 0x00};
}
inline QColor clYellow() {
  return {0xFF, 0xFF, 0x00};
}

}  // namespace zerbin::ui

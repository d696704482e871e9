// SPDX-License-Identifier: MIT
#include "ui/Startup.h"

namespace zerbin::ui {

ZerbinWindows CreateWindows() {
  ZerbinWindows windows;
  windows.main = std::make_unique<TZerbin>();
  windows.letters = std::make_unique<TLetters>(windows.main->machine(), windows.main.get());
  windows.aboutme = std::make_unique<TAboutme>(windows.main.get());
  windows.main->setSecondaryWindows(windows.letters.get(), windows.aboutme.get());
  return windows;
}

}  // namespace zerbin::ui

// SPDX-License-Identifier: MIT
// The program's three windows, created once in a fixed order.
#pragma once

#include <memory>

#include "ui/Info.h"
#include "ui/Lett.h"
#include "ui/Main.h"

namespace zerbin::ui {

struct ZerbinWindows {
  // Destroyed in reverse order: the plugboard window observes the machine
  // that the main window owns. The secondary windows are the main window's
  // children (so they open over it), and leave it when destroyed first.
  std::unique_ptr<TZerbin> main;
  std::unique_ptr<TLetters> letters;
  std::unique_ptr<TAboutme> aboutme;
};

// The main window first, then the plugboard window (which shows the main
// window's alphabet), then the About box; the two secondary windows hidden.
// Needs the application object.
ZerbinWindows CreateWindows();

}  // namespace zerbin::ui

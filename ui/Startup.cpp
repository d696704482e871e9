// SPDX-License-Identifier: MIT
#include "ui/Startup.h"

#include "ui/FindSettings.h"
#include "ui/LetterPath.h"

namespace zerbin::ui {

ZerbinWindows::ZerbinWindows()
    : letters_(new TLetters(machine_, &main_)), aboutme_(new TAboutme(&main_)) {
  main_.setSecondaryWindows(letters_, aboutme_);
  // Made now, hidden, so it has followed the machine when first shown.
  main_.setPathWindow(addWindow<TLetterPath>());
  main_.setFindWindow(addWindow<TFindSettings>());
}

}  // namespace zerbin::ui

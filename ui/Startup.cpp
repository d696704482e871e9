// SPDX-License-Identifier: MIT
#include "ui/Startup.h"

#include "ui/FindSettings.h"
#include "ui/LetterPath.h"

namespace zerbin::ui {

ZerbinWindows::ZerbinWindows()
    : machine_(std::make_unique<Machine>()), message_(std::make_unique<Message>(*machine_)) {
  main_ = std::make_unique<TZerbin>(*machine_, *message_);
  letters_ = std::make_unique<TLetters>(*machine_, main_.get());
  aboutme_ = std::make_unique<TAboutme>(main_.get());
  main_->setSecondaryWindows(letters_.get(), aboutme_.get());
  // Made now, hidden, so it has followed the machine when first shown.
  main_->setPathWindow(&addWindow<TLetterPath>());
  main_->setFindWindow(&addWindow<TFindSettings>());
}

// The windows observe the machine and the message, so they go first, the
// latest made first; each secondary window leaves the main window as it goes.
ZerbinWindows::~ZerbinWindows() {
  while (!moreWindows_.empty()) moreWindows_.pop_back();
  aboutme_.reset();
  letters_.reset();
  main_.reset();
  message_.reset();
  machine_.reset();
}

}  // namespace zerbin::ui

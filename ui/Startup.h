// SPDX-License-Identifier: MIT
// The program: the one machine, its message, and the windows over them.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "core/machine.h"
#include "core/message.h"
#include "ui/Info.h"
#include "ui/Lett.h"
#include "ui/Main.h"

namespace zerbin::ui {

// Owns the machine and the message and creates the windows in a fixed order:
// the main window first, then the plugboard window, then the About box, the
// two secondary windows hidden. The windows hold references to the machine
// and the message and never own them. Needs the application object.
class ZerbinWindows {
 public:
  ZerbinWindows();
  ~ZerbinWindows();
  ZerbinWindows(const ZerbinWindows&) = delete;
  ZerbinWindows& operator=(const ZerbinWindows&) = delete;

  Machine& machine() { return *machine_; }
  Message& message() { return *message_; }
  TZerbin& main() { return *main_; }
  TLetters& letters() { return *letters_; }
  TAboutme& aboutme() { return *aboutme_; }

  // A further window over the same machine and message, made with
  // `Window(Machine&, Message&, QWidget* parent)` as a hidden child of the
  // main window; it is destroyed with the others, before the machine.
  template <class Window>
  Window& addWindow() {
    auto window = std::make_unique<Window>(*machine_, *message_, main_.get());
    Window& made = *window;
    moreWindows_.push_back(std::move(window));
    return made;
  }

 private:
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Message> message_;
  std::unique_ptr<TZerbin> main_;
  std::unique_ptr<TLetters> letters_;
  std::unique_ptr<TAboutme> aboutme_;
  std::vector<std::unique_ptr<QWidget>> moreWindows_;
};

}  // namespace zerbin::ui

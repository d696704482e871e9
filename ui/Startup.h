// SPDX-License-Identifier: MIT
// The program: the one machine, its message, and the windows over them.
#pragma once

#include "core/machine.h"
#include "core/message.h"
#include "ui/Info.h"
#include "ui/Lett.h"
#include "ui/Main.h"

namespace zerbin::ui {

// Owns the machine, the message and the main window, and creates the windows
// in a fixed order: the main window first, then the plugboard window, then
// the About box, the letter-path and the Find settings windows, all hidden.
// The windows hold references to the machine and the message and never own
// them. Needs the application object.
//
// Every window has one owner, and the order of destruction follows from the
// declarations below, not from a list of resets: the main window goes first,
// then the message, then the machine. The secondary windows stay Qt children
// of the main window, as that makes it their transient parent (they stay
// over it, and the dialogs open centred on it); so the main window alone owns
// them and deletes them as it goes, and this object only points at them. The
// main window is a plain member, so nothing else may delete it (no Qt parent,
// no WA_DeleteOnClose). Its children are deleted after its own part is gone;
// that is safe as long as no secondary window calls the main window while it
// goes: they leave the machine and the message, which are still here, and
// the Find window's worker, stopped and joined as it goes, reports only to
// the Find window.
class ZerbinWindows {
 public:
  ZerbinWindows();
  ZerbinWindows(const ZerbinWindows&) = delete;
  ZerbinWindows& operator=(const ZerbinWindows&) = delete;

  Machine& machine() { return machine_; }
  Message& message() { return message_; }
  TZerbin& main() { return main_; }
  TLetters& letters() { return *letters_; }
  TAboutme& aboutme() { return *aboutme_; }

 private:
  // A further window over the machine and the message, made with
  // `Window(Machine&, Message&, QWidget* parent)` as a hidden child of the
  // main window, which owns it.
  template <class Window>
  Window* addWindow() {
    return new Window(machine_, message_, &main_);
  }

  Machine machine_;
  Message message_{machine_};
  TZerbin main_{machine_, message_};
  // Owned by the main window.
  TLetters* letters_ = nullptr;
  TAboutme* aboutme_ = nullptr;
};

}  // namespace zerbin::ui

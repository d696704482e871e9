// SPDX-License-Identifier: MIT
// Starting without a usable display: one line naming it, and exit status 1.
#pragma once

#include <string>

namespace zerbin::app {

// The line printed when the windowing platform cannot be started, naming the
// display or displays it would have opened, from the "-platform" argument,
// QT_QPA_PLATFORM, WAYLAND_DISPLAY, XDG_SESSION_TYPE and DISPLAY.
std::string NoDisplayLine(int argc, char** argv);

// Held while the application object is made. Qt reports a display it cannot
// open with a few warnings and then a fatal message that aborts the program;
// meanwhile the warnings are held back, and the fatal message becomes `line`
// on standard error and exit status 1. Once the application object stands,
// the held warnings go out as usual.
class DisplayGuard {
 public:
  explicit DisplayGuard(std::string line);
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;
};

}  // namespace zerbin::app

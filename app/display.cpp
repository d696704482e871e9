// SPDX-License-Identifier: MIT
#include "app/display.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

namespace zerbin::app {

namespace {

// Builds the one-line message for a display that cannot be opened, and swaps Qt's message handler
// while the application object is made. The guard's constructor stores the line and installs the
// handler, which queues ordinary messages and ends the process with that line on a fatal one; the
// destructor restores the former handler and replays the queue. Environment variables are read so
// that unset and empty look the same.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// The display one platform plugin opens, as the message names it.
std::string DisplayOf(std::string_view platform) {
  // A prefix test, so that variants such as "wayland-egl" count too.
  if (platform.starts_with("wayland")) {
    const std::string name = Env("WAYLAND_DISPLAY");
    return "the Wayland display " + Quoted(name.empty() ? "wayland-0" : name);
  }
  if (platform == "xcb") {
    const std::string name = Env("DISPLAY");
    return name.empty() ? "an X display (DISPLAY is not set)" : "the X display " + Quoted(name);
  }
  return "a display for the " + Quoted(std::string(platform)) + " platform";
}

// Owns copies, since the context's pointers need not outlive the handler call.
struct Held {
  QtMsgType type;
  QByteArray category;
  QString text;
};

// Guards the three variables below, which messages from other threads may reach. They hold one
// guard's state, so guards must not overlap.
std::mutex gMutex;
QtMessageHandler gPrevious = nullptr;
std::vector<Held> gHeld;
std::string gLine;

void HoldOrLeave(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const std::lock_guard lock(gMutex);
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", gLine.c_str());
    // _Exit need not flush stdio buffers.
    std::fflush(stderr);
    // The application object is half made: nothing may run its clean-up.
    std::_Exit(1);
  }
  gHeld.push_back({type, QByteArray(context.category), text});
}

}  // namespace

std::string NoDisplayLine(int argc, char** argv) {
  std::string platforms = Env("QT_QPA_PLATFORM");
  // Stops one short of the end because a value must follow; the last -platform wins over earlier
  // ones and over the environment.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
      platforms = argv[i + 1];
    }
  }
  if (platforms.empty()) {
    // What Qt picks by itself: Wayland first in a Wayland session, then X.
    const bool wayland = !Env("WAYLAND_DISPLAY").empty() || Env("XDG_SESSION_TYPE") == "wayland";
    platforms = wayland ? "wayland;xcb" : "xcb";
  }
  std::string names;
  std::string_view rest = platforms;
  // "wayland;xcb:x" yields "wayland", then "xcb" with ":x" cut off, joined by " or ".
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    std::string_view platform = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    platform = platform.substr(0, platform.find(':'));  // drop the plugin's options
    if (platform.empty()) continue;
    names += (names.empty() ? "" : " or ") + DisplayOf(platform);
  }
  // A list such as ";" leaves no names, so the X display is named.
  return "zerbin: cannot open " + (names.empty() ? DisplayOf("xcb") : names);
}

DisplayGuard::DisplayGuard(std::string line) {
  const std::lock_guard lock(gMutex);
  // Set before the handler goes in, which may need it at once.
  gLine = std::move(line);
  gPrevious = qInstallMessageHandler(HoldOrLeave);
}

DisplayGuard::~DisplayGuard() {
  // Restored before locking: a message logged during the replay would otherwise enter HoldOrLeave
  // and wait on the mutex already held here.
  qInstallMessageHandler(gPrevious);
  const std::lock_guard lock(gMutex);
  for (const Held& held : gHeld) {
    const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
    gPrevious(held.type, context, held.text);
  }
  gHeld.clear();
}

}  // namespace zerbin::app

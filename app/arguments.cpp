// SPDX-License-Identifier: MIT
#include "app/arguments.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/quote.h"

namespace zerbin::app {

// Checks the command line before any Qt application object exists and sorts it into a request:
// run, help, version or usage error. The scan goes left to right and stops at the first argument
// that settles the answer. Names Qt would consume are looked up in two tables, one for options
// followed by a value and one for options that stand alone, so that a value is skipped and not
// judged as an option. Nothing is removed from argv, which leaves Qt's options in place for
// QApplication to read.
const char* const kUsage =
    "Usage: zerbin [OPTION]... [QT-OPTION]...\n"
    "Simulate a three-rotor cipher machine with a reflector and a plugboard in a\n"
    "window: choose three of the five rotors and their start positions, pair\n"
    "letters on the plugboard, and type a message; it is enciphered key by key.\n"
    "The same settings decipher.\n"
    "\n"
    "Options:\n"
    "  -h, --help               print this help and exit\n"
    "      --version            print the version and exit\n"
    "\n"
    "Qt's own options are taken too, for example:\n"
    "  -platform NAME           the windowing platform (xcb, wayland, offscreen)\n"
    "  -style NAME              the widget style (Fusion, Windows)\n"
    "  -reverse                 lay the window out from right to left\n"
    "\n"
    "Examples:\n"
    "  zerbin\n"
    "  zerbin -platform xcb\n"
    "\n"
    "Exit status:\n"
    "  0  the window was closed, or the help or version was printed\n"
    "  1  no usable display, or standard output could not be written\n"
    "  2  bad options\n"
    "\n"
    "For the machine without a window, see zerbin-cli(1).\n"
    "Report problems on the Zerbin issue tracker:\n"
    "<https://github.com/zerbin/zerbin/issues>\n";

namespace {

// The options QGuiApplication and QApplication read themselves, as Qt's
// documentation lists them (with one dash or two).
constexpr std::array<std::string_view, 24> kQtWithValue{"platform",
                                                        "platformpluginpath",
                                                        "platformtheme",
                                                        "plugin",
                                                        "qwindowgeometry",
                                                        "qwindowicon",
                                                        "qwindowtitle",
                                                        "session",
                                                        "style",
                                                        "stylesheet",
                                                        "display",
                                                        "geometry",
                                                        "title",
                                                        "name",
                                                        "visual",
                                                        "ncols",
                                                        "cmap",
                                                        "fn",
                                                        "font",
                                                        "bg",
                                                        "background",
                                                        "fg",
                                                        "foreground",
                                                        "btn"};
// These take no value, so the argument after one is judged by itself. A name put in the wrong
// table would make the scan skip a real option or reject a value that starts with a dash.
constexpr std::array<std::string_view, 7> kQtAlone{"reverse", "widgetcount", "nograb", "dograb",
                                                   "sync",    "testability", "button"};

// Matches the whole name, case included; the `auto` parameter lets arrays of different lengths
// share it.
bool In(std::string_view name, const auto& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

Request ReadArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return {Request::Kind::kHelp, {}};
    if (arg == "--version") return {Request::Kind::kVersion, {}};
    // Whatever follows a bare "--" goes unchecked, even "--help", and the request is to run.
    if (arg == "--") break;
    // A lone "-" and an empty argument count as operands too; the size test also makes arg[1]
    // below valid.
    if (arg.size() < 2 || arg[0] != '-') continue;  // operands are Qt's business
    // Both "-style" and "--style" give "style".
    std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
    // The value is part of the same argument here, so a prefix is compared and no further argument
    // is skipped.
    if (name.starts_with("qmljsdebugger=")) continue;
    if (In(name, kQtWithValue)) {
      // With "zerbin -platform", argc is 2 and i is 1, so no value is left to take.
      if (i + 1 == argc) {
        return {Request::Kind::kUsageError, "option " + Quoted(arg) + " needs a value"};
      }
      // The value is passed over unread: in "-style --help" the second word is the style's value
      // and no help is printed.
      ++i;
      continue;
    }
    if (In(name, kQtAlone)) continue;
    return {Request::Kind::kUsageError, "unknown option " + Quoted(arg)};
  }
  // A default Request has kind kRun and an empty error.
  return {};
}

}  // namespace zerbin::app

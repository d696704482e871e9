// SPDX-License-Identifier: MIT
// Zerbin: a three-rotor cipher machine on the desktop.
#include <QApplication>

#include "core/version.h"
#include "ui/Pictures.h"
#include "ui/Startup.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zerbin"));
  QApplication::setApplicationVersion(QLatin1String(zerbin::kVersion));
  QGuiApplication::setDesktopFileName(QStringLiteral("zerbin"));
  QApplication::setWindowIcon(zerbin::ui::ProgramIcon());

  zerbin::ui::ZerbinWindows windows;
  windows.main().show();
  return app.exec();
}

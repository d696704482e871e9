// SPDX-License-Identifier: MIT
// Zerbin: a three-rotor cipher machine on the desktop.
#include <QApplication>
#include <memory>

#include "app/arguments.h"
#include "app/display.h"
#include "cli/program.h"
#include "core/version.h"
#include "ui/Pictures.h"
#include "ui/Startup.h"

int main(int argc, char* argv[]) {
  // Answered before Qt starts, so they work without a display.
  const zerbin::cli::Program program("zerbin");
  const zerbin::app::Request request = zerbin::app::ReadArguments(argc, argv);
  switch (request.kind) {
    case zerbin::app::Request::Kind::kHelp:
      return program.answer(zerbin::app::kUsage);
    case zerbin::app::Request::Kind::kVersion:
      return program.answer(program.versionText());
    case zerbin::app::Request::Kind::kUsageError:
      return program.usageError(request.error);
    case zerbin::app::Request::Kind::kRun:
      break;
  }

  // Without a usable display Qt would abort with advice that does not fit;
  // one line naming the display and status 1 say what is wrong.
  auto guard = std::make_unique<zerbin::app::DisplayGuard>(zerbin::app::NoDisplayLine(argc, argv));
  QApplication app(argc, argv);
  guard.reset();
  QApplication::setApplicationName(QStringLiteral("Zerbin"));
  QApplication::setApplicationVersion(QLatin1String(zerbin::kVersion));
  QGuiApplication::setDesktopFileName(QStringLiteral("zerbin"));
  QApplication::setWindowIcon(zerbin::ui::ProgramIcon());

  zerbin::ui::ZerbinWindows windows;
  windows.main().show();
  return app.exec();
}

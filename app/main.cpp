// Zerbin: a three-rotor cipher machine on the desktop.
#include <QApplication>

#include "ui/Pictures.h"
#include "ui/Startup.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zerbin"));
  QApplication::setWindowIcon(zerbin::ui::ProgramIcon());

  const zerbin::ui::ZerbinWindows windows = zerbin::ui::CreateWindows();
  windows.main->show();
  return app.exec();
}

// SPDX-License-Identifier: MIT
#include "ui/Notice.h"

#include <QMessageBox>

namespace zerbin::ui {

Notice WarningBox() {
  return [](QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::warning(parent, title, text);
  };
}

}  // namespace zerbin::ui

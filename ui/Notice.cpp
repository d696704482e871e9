// SPDX-License-Identifier: MIT
#include "ui/Notice.h"

#include <QMessageBox>

namespace zerbin::ui {

Notice WarningBox() {
  return [](QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::warning(parent, title, text);
  };
}

Question QuestionBox() {
  return [](QWidget* parent, const QString& title, const QString& text) {
    // Only a press of Yes gives true. Enter lands on the default No and Escape counts as No, so
    // dismissing the box never confirms anything.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
}

}  // namespace zerbin::ui

// SPDX-License-Identifier: MIT
// The About box: author, date and version.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;

class TAboutme : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutme(QWidget* parent = nullptr);

 private:
  QLabel* addLine(const char* name, QRect geometry, const QString& text);

  QFrame* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
};

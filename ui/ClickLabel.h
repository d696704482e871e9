// SPDX-License-Identifier: MIT
// A label that reports a click of the left mouse button.
#pragma once

#include <QLabel>

namespace zerbin::ui {

class ClickLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  // Reports a click as the mouse does, for the keyboard's way to the label.
  void click() { emit clicked(); }

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace zerbin::ui

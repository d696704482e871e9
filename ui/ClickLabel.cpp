// SPDX-License-Identifier: MIT
#include "ui/ClickLabel.h"

#include <QMouseEvent>

namespace zerbin::ui {

// Turns a left press followed by a left release inside the label into one clicked signal.
void ClickLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  // Emitted last, so that no member is touched after the slots have run.
  if (click) emit clicked();
}

}  // namespace zerbin::ui

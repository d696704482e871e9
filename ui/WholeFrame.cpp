// SPDX-License-Identifier: MIT
#include "ui/WholeFrame.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

namespace zerbin::ui {

namespace {

// Lets the frame paint itself as usual, then fills its four sides.
class WholeFrame : public QObject {
 public:
  explicit WholeFrame(QFrame* frame) : QObject(frame), frame_(frame) {
    frame->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != frame_ || event->type() != QEvent::Paint || painting_) return false;
    painting_ = true;
    QCoreApplication::sendEvent(frame_, event);
    painting_ = false;
    QPainter p(frame_);
    // The colour the style draws frame lines in, on the frame's face.
    const QColor line = frame_->palette().color(QPalette::Window).darker(140);
    const QRect r = frame_->rect();
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), line);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), line);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), line);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), line);
    return true;
  }

 private:
  QFrame* frame_;
  bool painting_ = false;
};

}  // namespace

void KeepFramesWhole(QWidget* window) {
  for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>()) {
    if (area->frameWidth() == 1) new WholeFrame(area);
  }
}

}  // namespace zerbin::ui

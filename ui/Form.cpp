// SPDX-License-Identifier: MIT
#include "ui/Form.h"

#include <QEvent>
#include <QToolButton>
#include <QWidget>

#include "ui/Fonts.h"

namespace zerbin::ui {

namespace {

// Styles draw a button's focus only once the keyboard has moved the focus in
// its window, and Qt forgets that each time the window is shown. Marking it
// again on every showing makes the focus show from the start, so a user
// without a mouse sees where the first key goes as soon as a window opens.
class FocusShownFromTheStart : public QObject {
 public:
  explicit FocusShownFromTheStart(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show)
      window_->setAttribute(Qt::WA_KeyboardFocusChange);
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

void SetUpForm(QWidget* window, const char* name, const QString& caption, QWidget* clientArea,
               QSize clientSize) {
  InstallFontSubstitutes();
  window->setObjectName(QLatin1String(name));
  window->setWindowTitle(caption);
  window->setFont(SansFont(11));
  clientArea->setFixedSize(clientSize);
  QPalette face = clientArea->palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  clientArea->setPalette(face);
  clientArea->setAutoFillBackground(true);
  new FocusShownFromTheStart(window);
}

QToolButton* SpeedButton(QWidget* parent, const char* name, QRect geometry, Picture picture,
                         const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(geometry);
  const int iconSize = geometry.width() >= 25 ? 16 : 12;
  button->setIcon(ButtonPicture(picture, iconSize));
  button->setIconSize(QSize(iconSize, iconSize));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

}  // namespace zerbin::ui

// SPDX-License-Identifier: MIT
#include "ui/Form.h"

#include <QToolButton>
#include <QWidget>

#include "ui/Fonts.h"

namespace zerbin::ui {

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

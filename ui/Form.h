// SPDX-License-Identifier: MIT
// What the three windows share: the form set-up and the speed buttons.
// Controls sit at fixed pixel positions, not in layouts: each window is a
// form drawn to the pixel, and the tests pin that geometry.
#pragma once

#include <QRect>
#include <QString>

#include "ui/Pictures.h"

class QToolButton;
class QWidget;

namespace zerbin::ui {

// Names the window, gives it its caption and the window font, makes
// `clientArea` (the window itself for a dialog) a fixed-size face on the
// button face colour, and has the focus show as soon as the window opens.
void SetUpForm(QWidget* window, const char* name, const QString& caption, QWidget* clientArea,
               QSize clientSize);

// A flat picture button that never takes the keyboard focus; `hint` is the
// short part of its hint, shown as the tooltip.
QToolButton* SpeedButton(QWidget* parent, const char* name, QRect geometry, Picture picture,
                         const QString& hint = {});

}  // namespace zerbin::ui

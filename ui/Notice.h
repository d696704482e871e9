// SPDX-License-Identifier: MIT
// Message boxes go through a replaceable function, so tests can answer them.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zerbin::ui {

using Notice = std::function<void(QWidget* parent, const QString& title, const QString& text)>;

// Shows a modal warning box.
Notice WarningBox();

}  // namespace zerbin::ui

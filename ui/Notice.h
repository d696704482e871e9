// SPDX-License-Identifier: MIT
// Message boxes go through replaceable functions, so tests can answer them.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zerbin::ui {

using Notice = std::function<void(QWidget* parent, const QString& title, const QString& text)>;

// Shows a modal warning box.
Notice WarningBox();

// Asks a yes-or-no question; true for yes.
using Question = std::function<bool(QWidget* parent, const QString& title, const QString& text)>;

// Asks in a modal box whose default answer is No.
Question QuestionBox();

}  // namespace zerbin::ui

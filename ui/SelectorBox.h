// SPDX-License-Identifier: MIT
// The boxes the program writes and the user never edits: a selector's box
// (a rotor's position or type, stepped by the arrows beside it) and the
// rotor check. A screen reader hears a selector box as a spin box with a
// value and the rotor check as a status, not as text to edit.
#pragma once

#include <QLineEdit>
#include <QStringList>
#include <functional>

namespace zerbin::ui {

class SelectorBox : public QLineEdit {
  Q_OBJECT

 public:
  // `values` are what the box can show, in the order its Up arrow steps.
  explicit SelectorBox(QStringList values, QWidget* parent = nullptr);

  const QStringList& values() const { return values_; }
  // The index of the shown text in values(), -1 for any other text.
  int value() const { return static_cast<int>(values_.indexOf(text())); }

  // How a value asked for by a screen reader is reached: the window steps the
  // arrows, so that the same handlers run as for a click.
  void setStepper(std::function<void(int value)> stepper) { stepper_ = std::move(stepper); }
  void stepTo(int value);

 private:
  QStringList values_;
  std::function<void(int)> stepper_;
};

class StatusBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit StatusBox(QWidget* parent = nullptr);
};

}  // namespace zerbin::ui

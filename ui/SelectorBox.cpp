// SPDX-License-Identifier: MIT
#include "ui/SelectorBox.h"

#include <QAccessible>
#include <QAccessibleValueChangeEvent>
#include <QAccessibleWidget>
#include <utility>

namespace zerbin::ui {

namespace {

// A spin box with a value: the value is the index of the text shown, the
// text is what a reader speaks, and setting a value steps the arrows.
class SelectorBoxAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SelectorBoxAccessible(SelectorBox* box) : QAccessibleWidget(box, QAccessible::SpinBox) {}

  // Qt finds the value methods only through this cast. The static_cast must come before the
  // conversion to void*, because the value interface is a second base at another address.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return box()->text();
    return QAccessibleWidget::text(t);
  }

  // This is -1, below the minimum, while the box shows a text that is not in its list.
  QVariant currentValue() const override { return box()->value(); }
  // Goes through the stepper instead of writing the text, so an index outside the list is dropped
  // by stepTo.
  void setCurrentValue(const QVariant& value) override { box()->stepTo(value.toInt()); }
  QVariant maximumValue() const override { return box()->values().size() - 1; }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

  QStringList actionNames() const override {
    return QAccessibleWidget::actionNames() << QAccessibleActionInterface::increaseAction()
                                            << QAccessibleActionInterface::decreaseAction();
  }
  // Both directions wrap around. With 26 values, increase at 25 gives 26 % 26 = 0, and decrease at
  // 0 gives 25 % 26 = 25; adding n first keeps the remainder from going negative.
  void doAction(const QString& action) override {
    const int n = static_cast<int>(box()->values().size());
    if (action == QAccessibleActionInterface::increaseAction()) {
      box()->stepTo((box()->value() + 1) % n);
    } else if (action == QAccessibleActionInterface::decreaseAction()) {
      box()->stepTo((box()->value() + n - 1) % n);
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  // The cast holds because Factory builds this object only after qobject_cast has confirmed the
  // type.
  SelectorBox* box() const { return static_cast<SelectorBox*>(widget()); }
};

// A status: its text is read as its value, and nothing in it is editable.
class StatusBoxAccessible : public QAccessibleWidget {
 public:
  explicit StatusBoxAccessible(StatusBox* box) : QAccessibleWidget(box, QAccessible::StatusBar) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return static_cast<QLineEdit*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    return state;
  }
};

// Qt asks with the names of the object's class and then its base classes. Null for a name not
// handled here lets other factories, and Qt's own for QLineEdit, answer.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String(SelectorBox::staticMetaObject.className())) {
    if (auto* box = qobject_cast<SelectorBox*>(object)) return new SelectorBoxAccessible(box);
  }
  if (className == QLatin1String(StatusBox::staticMetaObject.className())) {
    if (auto* box = qobject_cast<StatusBox*>(object)) return new StatusBoxAccessible(box);
  }
  return nullptr;
}

// Both constructors call this, so the factory is in place before a box can be queried; the static
// local registers it once however many boxes exist.
void InstallFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(&Factory);
    return true;
  }();
  Q_UNUSED(installed);
}

// A reader follows the box as it changes.
void AnnounceValue(QLineEdit* box) {
  // textChanged also fires for setText, which is how a read-only box changes. With the box as
  // context, the connection ends when the box is destroyed.
  QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
    QAccessibleValueChangeEvent event(box, text);
    QAccessible::updateAccessibility(&event);
  });
}

}  // namespace

SelectorBox::SelectorBox(QStringList values, QWidget* parent)
    : QLineEdit(parent), values_(std::move(values)) {
  InstallFactory();
  setReadOnly(true);
  AnnounceValue(this);
}

// Does not touch the text itself: the stepper has to bring the box to the value. Before setStepper
// is called, a request does nothing.
void SelectorBox::stepTo(int value) {
  if (value >= 0 && value < values_.size() && stepper_) stepper_(value);
}

StatusBox::StatusBox(QWidget* parent) : QLineEdit(parent) {
  InstallFactory();
  // Blocks typing only; the program can still call setText.
  setReadOnly(true);
  AnnounceValue(this);
}

}  // namespace zerbin::ui

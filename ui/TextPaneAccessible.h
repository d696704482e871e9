// SPDX-License-Identifier: MIT
// What a screen reader sees of a text pane: its text, caret and selection,
// and, for the clear pane, a way to edit it. TextPane installs the factory
// and sends the events that let a reader follow typing and CipherAll.
#pragma once

#include <QAccessibleWidget>

namespace zerbin::ui {

class TextPane;

// Sends a pane's accessibility event. Qt hands events to an update handler
// only while a screen reader is active, so a listener installed here hears
// them on any platform; returns the listener it replaces.
void Announce(QAccessibleEvent& event);
QAccessible::UpdateHandler ListenToPanes(QAccessible::UpdateHandler listener);

class TextPaneAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
 public:
  explicit TextPaneAccessible(TextPane* pane);

  // For QAccessible::installFactory: hands out this interface for a TextPane.
  static QAccessibleInterface* Factory(const QString& className, QObject* object);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text t) const override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleEditableTextInterface: edits as a paste does, past the key handler.
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  TextPane* pane() const;
};

}  // namespace zerbin::ui

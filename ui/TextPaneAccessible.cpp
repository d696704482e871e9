// SPDX-License-Identifier: MIT
#include "ui/TextPaneAccessible.h"

#include <algorithm>
#include <utility>

#include "ui/TextPane.h"

namespace zerbin::ui {

namespace {
// One slot shared by all panes; null while nobody listens.
QAccessible::UpdateHandler listener = nullptr;
}  // namespace

// The listener gets the event first and directly, so it hears it even when Qt has no active reader
// to pass it to.
void Announce(QAccessibleEvent& event) {
  if (listener) listener(&event);
  QAccessible::updateAccessibility(&event);
}

// Hands back the previous handler so a caller can restore it later; passing null stops the
// listening.
QAccessible::UpdateHandler ListenToPanes(QAccessible::UpdateHandler newListener) {
  return std::exchange(listener, newListener);
}

TextPaneAccessible::TextPaneAccessible(TextPane* pane)
    : QAccessibleWidget(pane, QAccessible::EditableText) {}

// Returning null tells Qt that this factory has no interface for the object, so it can ask others.
QAccessibleInterface* TextPaneAccessible::Factory(const QString& className, QObject* object) {
  if (className != QLatin1String(TextPane::staticMetaObject.className())) return nullptr;
  auto* pane = qobject_cast<TextPane*>(object);
  return pane ? new TextPaneAccessible(pane) : nullptr;
}

// The cast holds because the constructor accepts nothing but a TextPane.
TextPane* TextPaneAccessible::pane() const {
  return static_cast<TextPane*>(widget());
}

// Each text interface is a separate base with its own address, so the cast to that base must come
// before the pointer turns into void*. Editing is offered by the read-only flag at the time of the
// call.
void* TextPaneAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface && !pane()->isReadOnly())
    return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextPaneAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.multiLine = true;
  state.selectableText = true;
  state.readOnly = pane()->isReadOnly();
  state.editable = !pane()->isReadOnly();
  return state;
}

QString TextPaneAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return pane()->text();
  return QAccessibleWidget::text(t);
}

void TextPaneAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || !pane()->hasSelection()) return;
  // std::minmax returns references, so both positions need named variables that outlive the call.
  // Caret 3 with anchor 8 and caret 8 with anchor 3 both report 3 to 8.
  const qsizetype caret = pane()->cursorPosition();
  const qsizetype anchor = pane()->anchorPosition();
  const auto [from, to] = std::minmax(caret, anchor);
  *startOffset = static_cast<int>(from);
  *endOffset = static_cast<int>(to);
}

int TextPaneAccessible::selectionCount() const {
  return pane()->hasSelection() ? 1 : 0;
}

// The pane holds a single selection, so adding one replaces it.
void TextPaneAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void TextPaneAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) pane()->setCursorPosition(pane()->cursorPosition());
}

// The first call drops the anchor at the start, the second moves the caret alone; offsets 8 and 3
// leave the anchor at 8 and the caret at 3. An offset inside a grapheme cluster lands on its edge.
void TextPaneAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  pane()->setCursorPosition(startOffset);
  pane()->setCursorPosition(endOffset, true);
}

int TextPaneAccessible::cursorPosition() const {
  return static_cast<int>(pane()->cursorPosition());
}

void TextPaneAccessible::setCursorPosition(int position) {
  pane()->setCursorPosition(position);
}

QString TextPaneAccessible::text(int startOffset, int endOffset) const {
  const QString& text = pane()->text();
  // The end is clamped against the already clamped start, so a reversed range comes out empty: in
  // ten characters, 7 to 3 becomes 7 to 7, and -2 to 50 becomes 0 to 10.
  startOffset = std::clamp(startOffset, 0, static_cast<int>(text.size()));
  endOffset = std::clamp(endOffset, startOffset, static_cast<int>(text.size()));
  return text.mid(startOffset, endOffset - startOffset);
}

int TextPaneAccessible::characterCount() const {
  return static_cast<int>(pane()->length());
}

QRect TextPaneAccessible::characterRect(int offset) const {
  const QRectF rect = pane()->characterRect(offset);
  return {pane()->viewport()->mapToGlobal(rect.topLeft().toPoint()), rect.size().toSize()};
}

int TextPaneAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = pane()->viewport()->mapFromGlobal(point);
  // positionAt answers with the nearest position, so points outside the viewport must be turned
  // away first.
  if (!pane()->viewport()->rect().contains(local)) return -1;
  return static_cast<int>(pane()->positionAt(local));
}

void TextPaneAccessible::scrollToSubstring(int startIndex, int endIndex) {
  // Showing the caret at either end scrolls the pane to it.
  pane()->setCursorPosition(endIndex);
  // Going last, the start is where the caret stays, with the anchor at the end.
  pane()->setCursorPosition(startIndex, true);
}

// The pane has one font and one colour throughout: no attributes.
QString TextPaneAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  // An offset equal to the length still counts, as the caret can stand there: with ten characters,
  // 10 gives 0 to 10 and 11 gives -1 to -1.
  if (offset < 0 || offset > *endOffset) *startOffset = *endOffset = -1;
  return {};
}

void TextPaneAccessible::deleteText(int startOffset, int endOffset) {
  replaceText(startOffset, endOffset, QString());
}

void TextPaneAccessible::insertText(int offset, const QString& text) {
  replaceText(offset, offset, text);
}

// Selects the range, then inserts over it; equal offsets select nothing, which makes it a plain
// insertion. deleteText and insertText rely on the read-only check here.
void TextPaneAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  if (pane()->isReadOnly()) return;
  pane()->setCursorPosition(startOffset);
  pane()->setCursorPosition(endOffset, true);
  pane()->insertText(text);
}

}  // namespace zerbin::ui

// SPDX-License-Identifier: MIT
#include "ui/TextPane.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace zerbin::ui {

namespace {

constexpr int kMargin = 2;

bool Printable(QChar c) {
  return c.unicode() >= 0x20 && c.unicode() != 0x7F;
}

QString WithLineFeeds(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

TextPane::TextPane(QWidget* parent) : QAbstractScrollArea(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  viewport()->setCursor(Qt::IBeamCursor);
  verticalScrollBar()->setSingleStep(1);
  measureFont();
}

void TextPane::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
  viewport()->update();
}

void TextPane::setPlainText(const QString& text) {
  text_ = WithLineFeeds(text);
  caret_ = anchor_ = text_.size();
  relayout(0);
  ensureCaretVisible();
}

void TextPane::clear() {
  text_.clear();
  caret_ = anchor_ = 0;
  relayout(0);
  ensureCaretVisible();
}

void TextPane::replaceTail(qsizetype keep, const QString& tail) {
  keep = std::clamp<qsizetype>(keep, 0, text_.size());
  // A caret at the end follows the new text; a selection is kept where it can be.
  const bool follow = caret_ >= keep && !hasSelection();
  text_.truncate(keep);
  text_.append(tail);
  caret_ = follow ? text_.size() : std::min(caret_, text_.size());
  anchor_ = follow ? caret_ : std::min(anchor_, text_.size());
  relayout(keep);
  ensureCaretVisible();
}

void TextPane::insertText(const QString& text) {
  if (readOnly_) return;
  removeSelection();
  const qsizetype at = caret_;
  text_.insert(at, text);
  caret_ = anchor_ = at + text.size();
  relayout(at);
  ensureCaretVisible();
}

void TextPane::setCursorPosition(qsizetype position, bool keepAnchor) {
  position = std::clamp<qsizetype>(position, 0, text_.size());
  // Never between the two halves of a surrogate pair: step on the way it moves.
  if (splitsPair(position)) position += position > caret_ ? 1 : -1;
  caret_ = position;
  if (!keepAnchor) anchor_ = caret_;
  ensureCaretVisible();
  viewport()->update();
}

QString TextPane::selectedText() const {
  const auto [from, to] = std::minmax(caret_, anchor_);
  return text_.mid(from, to - from);
}

void TextPane::selectAll() {
  anchor_ = 0;
  caret_ = text_.size();
  viewport()->update();
}

void TextPane::copy() {
  if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

void TextPane::cut() {
  if (readOnly_ || !hasSelection()) return;
  copy();
  removeSelection();
  ensureCaretVisible();
}

void TextPane::paste() {
  if (readOnly_) return;
  const QString text = WithLineFeeds(QGuiApplication::clipboard()->text());
  if (!text.isEmpty()) insertText(text);
}

// Layout ---------------------------------------------------------------------

void TextPane::measureFont() {
  const QFontMetrics metrics(font());
  int widest = 1;
  for (char16_t c = 0x20; c < 0x7F; ++c)
    widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
  cellWidth_ = widest;
  rowHeight_ = std::max(1, metrics.lineSpacing());
  ascent_ = metrics.ascent();
}

// Line starts at or before `from` stay valid after an edit at `from`; the
// rest are found again, so typing at the end only looks at the new text.
void TextPane::relayout(qsizetype from) {
  from = std::clamp<qsizetype>(from, 0, text_.size());
  lineStart_.erase(std::upper_bound(lineStart_.begin(), lineStart_.end(), from), lineStart_.end());
  const std::size_t firstLine = lineStart_.size() - 1;
  for (qsizetype i = text_.indexOf(QLatin1Char('\n'), from); i >= 0;
       i = text_.indexOf(QLatin1Char('\n'), i + 1)) {
    lineStart_.push_back(i + 1);
  }
  layoutRows(firstLine);
}

void TextPane::layoutRows(std::size_t firstLine) {
  const auto rowsIn = [this](std::size_t line) {
    const qsizetype length = lineLength(line);
    return length == 0 ? 1 : static_cast<int>((length + columns_ - 1) / columns_);
  };
  lineRow_.resize(lineStart_.size());
  for (std::size_t line = std::max<std::size_t>(firstLine, 1); line < lineStart_.size(); ++line) {
    lineRow_[line] = lineRow_[line - 1] + rowsIn(line - 1);
  }
  lineRow_[0] = 0;
  rows_ = lineRow_.back() + rowsIn(lineStart_.size() - 1);
  updateScrollRange();
  viewport()->update();
}

std::size_t TextPane::lineOf(qsizetype position) const {
  return std::upper_bound(lineStart_.begin(), lineStart_.end(), position) - lineStart_.begin() - 1;
}

qsizetype TextPane::lineLength(std::size_t line) const {
  const qsizetype end = line + 1 < lineStart_.size() ? lineStart_[line + 1] - 1 : text_.size();
  return end - lineStart_[line];
}

// A caret after the last character of a full row stands at that row's end.
TextPane::Cell TextPane::cellOf(qsizetype position) const {
  const std::size_t line = lineOf(position);
  const qsizetype offset = position - lineStart_[line];
  if (offset > 0 && offset == lineLength(line) && offset % columns_ == 0) {
    return {lineRow_[line] + static_cast<int>(offset / columns_) - 1, columns_};
  }
  return {lineRow_[line] + static_cast<int>(offset / columns_),
          static_cast<int>(offset % columns_)};
}

qsizetype TextPane::positionAt(int row, int column) const {
  row = std::clamp(row, 0, rows_ - 1);
  const std::size_t line =
      std::upper_bound(lineRow_.begin(), lineRow_.end(), row) - lineRow_.begin() - 1;
  const qsizetype offset =
      qsizetype(row - lineRow_[line]) * columns_ + std::clamp(column, 0, columns_);
  return lineStart_[line] + std::min(offset, lineLength(line));
}

qsizetype TextPane::positionAt(QPoint point) const {
  const int row = verticalScrollBar()->value() + (point.y() - kMargin) / rowHeight_;
  const int column = (point.x() - kMargin + cellWidth_ / 2) / cellWidth_;
  return positionAt(point.y() < kMargin ? row - 1 : row, column);
}

int TextPane::visibleRows() const {
  return std::max(1, (viewport()->height() - 2 * kMargin) / rowHeight_);
}

void TextPane::updateScrollRange() {
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, std::max(0, rows_ - visibleRows()));
  bar->setPageStep(visibleRows());
}

void TextPane::ensureCaretVisible() {
  QScrollBar* bar = verticalScrollBar();
  const int row = cellOf(caret_).row;
  if (row < bar->value()) {
    bar->setValue(row);
  } else if (row >= bar->value() + visibleRows()) {
    bar->setValue(row - visibleRows() + 1);
  }
  viewport()->update();
}

// Painting -------------------------------------------------------------------

void TextPane::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  const QFontMetrics metrics(font());
  const QPalette& pal = palette();
  const auto [selFrom, selTo] = std::minmax(caret_, anchor_);
  const int first = verticalScrollBar()->value();
  const int last = std::min(rows_ - 1, first + visibleRows());
  std::size_t line =
      std::upper_bound(lineRow_.begin(), lineRow_.end(), first) - lineRow_.begin() - 1;
  for (int row = first; row <= last; ++row) {
    while (line + 1 < lineRow_.size() && lineRow_[line + 1] <= row) ++line;
    const qsizetype offset = qsizetype(row - lineRow_[line]) * columns_;
    const qsizetype start = lineStart_[line] + offset;
    const qsizetype count = std::min<qsizetype>(columns_, lineLength(line) - offset);
    const int y = kMargin + (row - first) * rowHeight_;
    for (qsizetype i = 0; i < count; ++i) {
      const QChar c = text_.at(start + i);
      const int x = kMargin + static_cast<int>(i) * cellWidth_;
      const bool selected = start + i >= selFrom && start + i < selTo;
      if (selected) painter.fillRect(x, y, cellWidth_, rowHeight_, pal.highlight());
      if (!Printable(c)) continue;
      painter.setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
      const double left = x + (cellWidth_ - metrics.horizontalAdvance(c)) / 2.0;
      painter.drawText(QPointF(left, y + ascent_), QString(c));
    }
  }
  if (!readOnly_ && hasFocus()) {
    const Cell cell = cellOf(caret_);
    if (cell.row >= first && cell.row <= last) {
      const int x = kMargin + cell.column * cellWidth_;
      const int y = kMargin + (cell.row - first) * rowHeight_;
      painter.fillRect(x, y, 1, rowHeight_, pal.color(QPalette::Text));
    }
  }
}

void TextPane::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const int columns = std::max(1, (viewport()->width() - 2 * kMargin) / cellWidth_);
  if (columns != columns_) {
    columns_ = columns;
    layoutRows(0);
  }
  updateScrollRange();
}

void TextPane::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    measureFont();
    columns_ = std::max(1, (viewport()->width() - 2 * kMargin) / cellWidth_);
    layoutRows(0);
  }
}

// Keyboard -------------------------------------------------------------------

void TextPane::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::SelectAll) return selectAll();
  if (event == QKeySequence::Copy) return copy();
  if (!readOnly_ && event == QKeySequence::Paste) return paste();
  if (!readOnly_ && event == QKeySequence::Cut) return cut();
  if (moveCaret(event)) return;
  if (readOnly_) return QAbstractScrollArea::keyPressEvent(event);

  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    if (hasSelection()) {
      removeSelection();
    } else if (caret_ < text_.size()) {
      removeRange(caret_, stepForward(caret_));
    }
    ensureCaretVisible();
    return;
  }

  QChar key;
  const QString typed = event->text();
  if (event->key() == Qt::Key_Backspace) {
    key = QLatin1Char('\b');
  } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    key = QLatin1Char('\r');
  } else if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
    return QAbstractScrollArea::keyPressEvent(event);
  } else if (typed.size() == 1 && Printable(typed.front())) {
    key = typed.front();
  } else if (typed.size() > 1) {
    // A composed sequence: each character goes through the filter, as an
    // input method's commit does.
    for (QChar c : typed) applyKey(keyFilter_ ? keyFilter_(c) : c);
    return;
  } else {
    return QAbstractScrollArea::keyPressEvent(event);
  }
  if (keyFilter_) key = keyFilter_(key);
  applyKey(key);
}

void TextPane::applyKey(QChar key) {
  if (key == QLatin1Char('\b')) {
    if (hasSelection()) {
      removeSelection();
    } else if (caret_ > 0) {
      removeRange(stepBack(caret_), caret_);
    }
    ensureCaretVisible();
  } else if (key == QLatin1Char('\r') || key == QLatin1Char('\n')) {
    insertText(QStringLiteral("\n"));
  } else if (Printable(key)) {
    insertText(QString(key));
  }
}

bool TextPane::moveCaret(const QKeyEvent* event) {
  using K = QKeySequence;
  const Cell cell = cellOf(caret_);
  const int page = visibleRows();
  const struct {
    K::StandardKey move;
    K::StandardKey select;
    qsizetype target;
  } moves[] = {
      {K::MoveToNextChar, K::SelectNextChar, stepForward(caret_)},
      {K::MoveToPreviousChar, K::SelectPreviousChar, stepBack(caret_)},
      {K::MoveToNextLine, K::SelectNextLine, positionAt(cell.row + 1, cell.column)},
      {K::MoveToPreviousLine, K::SelectPreviousLine, positionAt(cell.row - 1, cell.column)},
      {K::MoveToNextPage, K::SelectNextPage, positionAt(cell.row + page, cell.column)},
      {K::MoveToPreviousPage, K::SelectPreviousPage, positionAt(cell.row - page, cell.column)},
      {K::MoveToStartOfLine, K::SelectStartOfLine, positionAt(cell.row, 0)},
      {K::MoveToEndOfLine, K::SelectEndOfLine, positionAt(cell.row, columns_)},
      {K::MoveToStartOfDocument, K::SelectStartOfDocument, 0},
      {K::MoveToEndOfDocument, K::SelectEndOfDocument, text_.size()},
  };
  for (const auto& move : moves) {
    const bool select = event->matches(move.select);
    if (select || event->matches(move.move)) {
      setCursorPosition(move.target, select);
      return true;
    }
  }
  return false;
}

// A character outside the Basic Multilingual Plane is two UTF-16 units;
// the caret steps over it, and Backspace and Delete take it whole.
bool TextPane::splitsPair(qsizetype position) const {
  return position > 0 && position < text_.size() && text_[position - 1].isHighSurrogate() &&
         text_[position].isLowSurrogate();
}

qsizetype TextPane::stepBack(qsizetype position) const {
  return splitsPair(position - 1) ? position - 2 : position - 1;
}

qsizetype TextPane::stepForward(qsizetype position) const {
  return splitsPair(position + 1) ? position + 2 : position + 1;
}

void TextPane::removeSelection() {
  if (!hasSelection()) return;
  const auto [from, to] = std::minmax(caret_, anchor_);
  removeRange(from, to);
}

void TextPane::removeRange(qsizetype from, qsizetype to) {
  text_.remove(from, to - from);
  caret_ = anchor_ = from;
  relayout(from);
}

// Committed text goes through the key filter one character at a time, as
// typed keys do, so no input path reaches the pane unseen.
void TextPane::inputMethodEvent(QInputMethodEvent* event) {
  if (!readOnly_) {
    for (QChar c : event->commitString()) applyKey(keyFilter_ ? keyFilter_(c) : c);
  }
  event->accept();
}

QVariant TextPane::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return !readOnly_;
    case Qt::ImCursorRectangle: {
      const Cell cell = cellOf(caret_);
      const int y = kMargin + (cell.row - verticalScrollBar()->value()) * rowHeight_;
      return QRect(kMargin + cell.column * cellWidth_, y, 1, rowHeight_)
          .translated(viewport()->pos());
    }
    case Qt::ImCursorPosition:
      return static_cast<int>(caret_);
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

// Mouse ----------------------------------------------------------------------

void TextPane::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  pressed_ = true;
  setCursorPosition(positionAt(event->position().toPoint()),
                    event->modifiers() & Qt::ShiftModifier);
}

void TextPane::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_) setCursorPosition(positionAt(event->position().toPoint()), true);
}

void TextPane::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
  const bool click = pressed_ && viewport()->rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) emit clicked();
}

void TextPane::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* cutAction = menu.addAction(tr("Cu&t"), this, &TextPane::cut);
  cutAction->setEnabled(!readOnly_ && hasSelection());
  menu.addAction(tr("&Copy"), this, &TextPane::copy)->setEnabled(hasSelection());
  if (!readOnly_) menu.addAction(tr("&Paste"), this, &TextPane::paste);
  menu.addSeparator();
  menu.addAction(tr("Select &All"), this, &TextPane::selectAll);
  menu.exec(event->globalPos());
}

void TextPane::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void TextPane::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace zerbin::ui

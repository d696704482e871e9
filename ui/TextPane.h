// SPDX-License-Identifier: MIT
// A plain-text pane that lays its text out in cells of one width, wrapping
// anywhere. Finding a row, painting the visible rows and editing at the end
// of the text cost the same however long an unbroken line grows, where a
// text document lays out a whole paragraph again after every key.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <functional>
#include <vector>

namespace zerbin::ui {

class TextPane : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // Sees a typed character (Backspace as '\b', Enter as '\r') before the
  // pane applies it, and returns the character the pane applies instead.
  using KeyFilter = std::function<QChar(QChar key)>;

  explicit TextPane(QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  QString toPlainText() const { return text_; }
  qsizetype length() const { return text_.size(); }
  void setPlainText(const QString& text);
  void clear();
  // Keeps the first `keep` characters and appends `tail`.
  void replaceTail(qsizetype keep, const QString& tail);
  // Inserts at the caret, over the selection.
  void insertText(const QString& text);

  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly);
  void setKeyFilter(KeyFilter filter) { keyFilter_ = std::move(filter); }

  qsizetype cursorPosition() const { return caret_; }
  void setCursorPosition(qsizetype position, bool keepAnchor = false);
  bool hasSelection() const { return caret_ != anchor_; }
  QString selectedText() const;

  int columns() const { return columns_; }
  int rowCount() const { return rows_; }

 public slots:
  void selectAll();
  void copy();
  void cut();
  void paste();

 signals:
  // A click of the left mouse button inside the pane.
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  struct Cell {
    int row;
    int column;
  };

  void measureFont();
  void relayout(qsizetype from);
  void layoutRows(std::size_t firstLine);
  std::size_t lineOf(qsizetype position) const;
  qsizetype lineLength(std::size_t line) const;
  Cell cellOf(qsizetype position) const;
  qsizetype positionAt(int row, int column) const;
  qsizetype positionAt(QPoint viewportPoint) const;
  int visibleRows() const;
  void updateScrollRange();
  void ensureCaretVisible();
  void applyKey(QChar key);
  bool moveCaret(const QKeyEvent* event);
  bool splitsPair(qsizetype position) const;
  qsizetype stepBack(qsizetype position) const;
  qsizetype stepForward(qsizetype position) const;
  void removeSelection();
  void removeRange(qsizetype from, qsizetype to);

  QString text_;
  std::vector<qsizetype> lineStart_{0};  // where each line begins; lines end at '\n'
  std::vector<int> lineRow_{0};          // the first row of each line
  int rows_ = 1;
  int columns_ = 1;
  int cellWidth_ = 8;
  int rowHeight_ = 14;
  int ascent_ = 11;
  qsizetype caret_ = 0;
  qsizetype anchor_ = 0;
  bool readOnly_ = false;
  bool pressed_ = false;
  KeyFilter keyFilter_;
};

}  // namespace zerbin::ui

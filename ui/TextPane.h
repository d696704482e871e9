// SPDX-License-Identifier: MIT
// A plain-text pane that lays its text out as a text box does: glyphs at
// their own advances, rows broken at the last space that fits (a word longer
// than a row breaks anywhere), a grapheme cluster as one character on screen.
// It keeps its rows between edits and lays out again only the rows an edit
// can reach, so typing at the end of a long unbroken line (a cipher text is
// one) costs the same however long the line grows, where a text document
// lays out a whole paragraph again after every key.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <array>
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
  qsizetype anchorPosition() const { return anchor_; }
  // A position inside a grapheme cluster moves to the cluster's edge.
  void setCursorPosition(qsizetype position, bool keepAnchor = false);
  bool hasSelection() const { return caret_ != anchor_; }
  QString selectedText() const;

  // The rows as shown: each starts at a cluster boundary; a row that ends a
  // paragraph holds its line break.
  int rowCount() const { return static_cast<int>(rowStart_.size()); }
  qsizetype rowStart(int row) const { return rowStart_[static_cast<std::size_t>(row)]; }
  // The width rows are filled to, in pixels.
  qreal rowWidth() const;

  // The grapheme cluster boundaries next to a position.
  qsizetype nextBoundary(qsizetype position) const;
  qsizetype previousBoundary(qsizetype position) const;
  // Where the character at `position` is drawn, in viewport coordinates.
  QRectF characterRect(qsizetype position) const;
  // The caret position nearest to a point of the viewport.
  qsizetype positionAt(QPoint viewportPoint) const;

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
  struct RowBreak {
    qsizetype next;  // where the following row starts
    bool more;       // whether a row follows
  };
  struct Spot {
    qsizetype position;
    bool rowEnd;  // shown at the end of a wrapped row, not the start of the next
  };

  void measureFont();
  qreal charAdvance(QChar c) const;
  quint32 glyphOf(QChar c) const;
  qreal advance(qsizetype from, qsizetype to) const;
  bool isBreakingSpace(qsizetype from, qsizetype to) const;
  bool startsParagraph(std::size_t row) const;
  qsizetype snapped(qsizetype position, bool forward) const;
  RowBreak layRow(qsizetype start) const;
  void layAll();
  void relayout(qsizetype from, qsizetype removed, qsizetype inserted);
  void layRows(std::size_t first, qsizetype stableFrom, qsizetype delta);
  void replace(qsizetype from, qsizetype removed, const QString& inserted);

  std::size_t rowOf(qsizetype position) const;
  qsizetype rowEnd(std::size_t row) const;
  int caretRow() const;
  qreal xOf(std::size_t row, qsizetype position) const;
  Spot spotAt(int row, qreal x) const;
  QRect caretRect() const;
  int visibleRows() const;
  void updateScrollRange();
  void ensureCaretVisible();
  void moveTo(Spot spot, bool keepAnchor);
  void applyKey(QChar key);
  void applyKeys(const QString& keys);
  bool moveCaret(const QKeyEvent* event);
  void removeSelection();
  void announceCaret();
  void offerSelection();
  QColor focusColour() const;

  QString text_;
  std::vector<qsizetype> rowStart_{0};
  int rowHeight_ = 14;
  int ascent_ = 11;
  qreal spaceAdvance_ = 4;
  std::array<qreal, 256> latinAdvance_{};
  mutable QHash<char16_t, qreal> charAdvance_;
  mutable QHash<QString, qreal> clusterAdvance_;
  QRawFont rawFont_;
  mutable QHash<char16_t, quint32> glyphs_;
  qsizetype caret_ = 0;
  qsizetype anchor_ = 0;
  bool caretAtRowEnd_ = false;
  qreal goalX_ = -1;  // kept while Up and Down move the caret
  bool readOnly_ = false;
  bool pressed_ = false;
  struct {
    qsizetype caret, from, to;
  } announced_{0, 0, 0};  // what a screen reader was last told
  KeyFilter keyFilter_;
};

}  // namespace zerbin::ui

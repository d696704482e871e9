// SPDX-License-Identifier: MIT
#include "ui/TextPane.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <limits>
#include <optional>

#include "ui/Palette.h"
#include "ui/TextPaneAccessible.h"

namespace zerbin::ui {

namespace {

constexpr int kMargin = 2;
// The longest grapheme cluster the pane keeps whole; longer runs of
// combining marks are cut, so no single cluster is measured at any length.
constexpr qsizetype kLongestCluster = 1024;

// What a key or a commit may insert.
bool Printable(QChar c) {
  return c.unicode() >= 0x20 && c.unicode() != 0x7F;
}

// What has a glyph: control characters take the room of a space and show nothing.
bool Drawn(QChar c) {
  return Printable(c) && !(c.unicode() >= 0x80 && c.unicode() < 0xA0);
}

QString WithLineFeeds(QString text) {
  if (!text.contains(QLatin1Char('\r'))) return text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// A character that never joins the one before it nor the one after it into
// a grapheme cluster: a cluster boundary lies between any two of them,
// whatever came earlier. Everything else is left to QTextBoundaryFinder.
bool Simple(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x300) return u != u'\r';
  // Hangul jamo combine into syllables; these three join neighbours although
  // they are letters.
  if ((u >= 0x1100 && u <= 0x11FF) || (u >= 0xA960 && u <= 0xA97F) || (u >= 0xD7B0 && u <= 0xD7FF))
    return false;
  if (u == 0x0D4E || u == 0x0E33 || u == 0x0EB3) return false;
  switch (c.category()) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
    case QChar::Separator_Space:
      return true;
    default:
      return false;
  }
}

// Steps over the grapheme clusters of a text from a cluster boundary. Runs
// of simple characters cost a comparison each; only around other characters
// is a boundary finder run, over the stretch up to the next place where two
// simple characters meet.
class Clusters {
 public:
  Clusters(const QString& text, qsizetype from) : text_(text), at_(from) {}

  // Goes on from another cluster boundary.
  void skipTo(qsizetype boundary) {
    if (boundary == at_) return;
    at_ = boundary;
    found_.clear();
    ahead_ = 0;
  }

  // Moves to the end of the cluster that starts here and returns it.
  qsizetype next() {
    const qsizetype n = text_.size();
    if (at_ >= n) return n;
    if (ahead_ < found_.size()) return at_ = found_[ahead_++];
    if (at_ + 1 == n || (Simple(text_[at_]) && Simple(text_[at_ + 1]))) return ++at_;
    qsizetype end = at_ + 2;
    while (end < n && end - at_ < kLongestCluster &&
           !(Simple(text_[end - 1]) && Simple(text_[end])))
      ++end;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme,
                               QStringView(text_).mid(at_, end - at_));
    found_.clear();
    ahead_ = 0;
    for (qsizetype b = finder.toNextBoundary(); b > 0; b = finder.toNextBoundary())
      found_.push_back(at_ + b);
    if (found_.empty()) found_.push_back(end);
    return at_ = found_[ahead_++];
  }

 private:
  const QString& text_;
  qsizetype at_;
  std::vector<qsizetype> found_;
  std::size_t ahead_ = 0;
};

// A cluster drawn on its own: a lone half of a surrogate pair shows as the
// replacement character.
QString ClusterText(const QString& text, qsizetype at, qsizetype next) {
  return text[at].isSurrogate() && next == at + 1 ? QString(QChar::ReplacementCharacter)
                                                  : text.mid(at, next - at);
}

// The glyphs of the pane's own font, plain [0] and selected [1], each drawn
// in one run in its colour.
void DrawGlyphRuns(QPainter& painter, const QRawFont& font,
                   const std::array<QList<quint32>, 2>& glyphs,
                   const std::array<QList<QPointF>, 2>& positions,
                   const std::array<QColor, 2>& colours) {
  for (std::size_t selected = 0; selected < 2; ++selected) {
    if (glyphs[selected].isEmpty()) continue;
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs[selected]);
    run.setPositions(positions[selected]);
    painter.setPen(colours[selected]);
    painter.drawGlyphRun(QPointF(), run);
  }
}

}  // namespace

TextPane::TextPane(QWidget* parent) : QAbstractScrollArea(parent) {
  static const bool accessible = [] {
    QAccessible::installFactory(&TextPaneAccessible::Factory);
    return true;
  }();
  Q_UNUSED(accessible);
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
  replace(0, text_.size(), WithLineFeeds(text));
  caret_ = anchor_ = text_.size();
  ensureCaretVisible();
}

void TextPane::clear() {
  replace(0, text_.size(), QString());
  caret_ = anchor_ = 0;
  ensureCaretVisible();
}

void TextPane::replaceTail(qsizetype keep, const QString& tail) {
  keep = std::clamp<qsizetype>(keep, 0, text_.size());
  // A caret at the end follows the new text; a selection is kept where it can be.
  const bool follow = caret_ >= keep && !hasSelection();
  replace(keep, text_.size() - keep, tail);
  caret_ = follow ? text_.size() : snapped(std::min(caret_, text_.size()), false);
  anchor_ = follow ? caret_ : snapped(std::min(anchor_, text_.size()), false);
  ensureCaretVisible();
}

void TextPane::insertText(const QString& text) {
  if (readOnly_) return;
  // Text that replaces a selection goes where the selection began, even when
  // taking the selection out leaves that place inside a cluster (a joiner or
  // a mark after it now joins the letter before).
  const qsizetype at = std::min(caret_, anchor_);
  removeSelection();
  replace(at, 0, text);
  caret_ = anchor_ = snapped(at + text.size(), true);
  ensureCaretVisible();
}

void TextPane::setCursorPosition(qsizetype position, bool keepAnchor) {
  position = std::clamp<qsizetype>(position, 0, text_.size());
  moveTo({snapped(position, position > caret_), false}, keepAnchor);
}

// An edit can join what stood apart (a mark after a deleted letter joins the
// one before): the caret keeps out of the middle of a cluster.
qsizetype TextPane::snapped(qsizetype position, bool forward) const {
  const qsizetype start = position < text_.size() ? previousBoundary(position + 1) : position;
  return start != position && forward ? nextBoundary(start) : start;
}

QString TextPane::selectedText() const {
  const auto [from, to] = std::minmax<qsizetype>({caret_, anchor_});
  return text_.mid(from, to - from);
}

void TextPane::selectAll() {
  anchor_ = 0;
  caret_ = text_.size();
  caretAtRowEnd_ = false;
  announceCaret();
  offerSelection();
  viewport()->update();
}

// Selected text becomes the primary selection where the platform has one
// (X11), for a middle click elsewhere to paste.
void TextPane::offerSelection() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (hasSelection() && clipboard->supportsSelection())
    clipboard->setText(selectedText(), QClipboard::Selection);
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

// The one place the text changes.
void TextPane::replace(qsizetype from, qsizetype removed, const QString& inserted) {
  if (removed == 0 && inserted.isEmpty()) return;
  // A screen reader hears a replacement as a removal and an insertion.
  if (removed > 0) {
    QAccessibleTextRemoveEvent event(this, static_cast<int>(from), text_.mid(from, removed));
    Announce(event);
  }
  if (from == 0 && removed == text_.size()) {
    text_ = inserted;  // shares the new text's buffer rather than copying it
  } else {
    text_.replace(from, removed, inserted);
  }
  caretAtRowEnd_ = false;
  goalX_ = -1;
  relayout(from, removed, inserted.size());
  if (!inserted.isEmpty()) {
    QAccessibleTextInsertEvent event(this, static_cast<int>(from), inserted);
    Announce(event);
  }
}

// Tells a screen reader where the caret and the selection went.
void TextPane::announceCaret() {
  if (caret_ != announced_.caret) {
    QAccessibleTextCursorEvent event(this, static_cast<int>(caret_));
    Announce(event);
  }
  const auto [from, to] = std::minmax<qsizetype>({caret_, anchor_});
  if ((from != to || announced_.from != announced_.to) &&
      (from != announced_.from || to != announced_.to)) {
    QAccessibleTextSelectionEvent event(this, static_cast<int>(from), static_cast<int>(to));
    Announce(event);
  }
  announced_ = {caret_, from, to};
}

// Measuring -------------------------------------------------------------------

void TextPane::measureFont() {
  const QFontMetricsF metrics(font());
  spaceAdvance_ = metrics.horizontalAdvance(QLatin1Char(' '));
  for (std::size_t i = 0; i < latinAdvance_.size(); ++i) {
    const QChar c(static_cast<char16_t>(i));
    latinAdvance_[i] = Drawn(c) ? metrics.horizontalAdvance(c) : spaceAdvance_;
  }
  charAdvance_.clear();
  clusterAdvance_.clear();
  rawFont_ = QRawFont::fromFont(font());
  glyphs_.clear();
  rowHeight_ = std::max(1, QFontMetrics(font()).lineSpacing());
  ascent_ = QFontMetrics(font()).ascent();
}

// Control characters take the room of a space and show nothing; a lone half
// of a surrogate pair shows as the replacement character.
qreal TextPane::charAdvance(QChar c) const {
  if (c.unicode() < latinAdvance_.size()) return latinAdvance_[c.unicode()];
  auto found = charAdvance_.constFind(c.unicode());
  if (found != charAdvance_.cend()) return *found;
  const QFontMetricsF metrics(font());
  const qreal advance = c.isSurrogate()
                            ? metrics.horizontalAdvance(QChar(QChar::ReplacementCharacter))
                        : Drawn(c) ? metrics.horizontalAdvance(c)
                                   : spaceAdvance_;
  charAdvance_.insert(c.unicode(), advance);
  return advance;
}

// The glyph of a printable character in the pane's own font; 0 when the
// font has none and a fallback font must draw it.
quint32 TextPane::glyphOf(QChar c) const {
  if (!Drawn(c) || c.isSurrogate()) return 0;
  auto found = glyphs_.constFind(c.unicode());
  if (found != glyphs_.cend()) return *found;
  quint32 glyph = 0;
  int count = 1;
  if (!rawFont_.isValid() || !rawFont_.glyphIndexesForChars(&c, 1, &glyph, &count)) glyph = 0;
  glyphs_.insert(c.unicode(), glyph);
  return glyph;
}

qreal TextPane::advance(qsizetype from, qsizetype to) const {
  if (to == from + 1) return charAdvance(text_[from]);
  const QString cluster = text_.mid(from, to - from);
  auto found = clusterAdvance_.constFind(cluster);
  if (found != clusterAdvance_.cend()) return *found;
  if (clusterAdvance_.size() > 4096) clusterAdvance_.clear();
  const qreal advance = QFontMetricsF(font()).horizontalAdvance(cluster);
  clusterAdvance_.insert(cluster, advance);
  return advance;
}

bool TextPane::isBreakingSpace(qsizetype from, qsizetype to) const {
  if (to != from + 1) return false;
  const QChar c = text_[from];
  if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) return true;
  if (c.unicode() < 0x80) return false;
  // No-break spaces keep their neighbours together.
  return c.category() == QChar::Separator_Space && c.unicode() != 0xA0 && c.unicode() != 0x2007 &&
         c.unicode() != 0x202F;
}

// Layout ----------------------------------------------------------------------

qreal TextPane::rowWidth() const {
  return std::max(1, viewport()->width() - 2 * kMargin);
}

bool TextPane::startsParagraph(std::size_t row) const {
  const qsizetype start = rowStart_[row];
  return start == 0 || text_[start - 1] == QLatin1Char('\n');
}

// Fills one row from `start`: clusters while they fit; a space that does not
// fit hangs at the row's end; a word that does not fit moves to the next row,
// or breaks where it stands when no space precedes it on the row. A row
// always takes at least one cluster.
TextPane::RowBreak TextPane::layRow(qsizetype start) const {
  const qsizetype n = text_.size();
  const QChar* const data = text_.constData();
  const qreal width = rowWidth();
  Clusters clusters(text_, start);
  qreal x = 0;
  qsizetype lastBreak = start;
  for (qsizetype at = start; at < n;) {
    const char16_t u = data[at].unicode();
    if (u == u'\n') return {at + 1, true};
    qsizetype end = at + 1;
    qreal w;
    bool space;
    // Most text is a Latin-1 character with no mark after it: one cluster,
    // measured from the table.
    if (u < latinAdvance_.size() && u != u'\r' && (end == n || data[end].unicode() < 0x300)) {
      w = latinAdvance_[u];
      space = u == u' ' || u == u'\t';
    } else {
      clusters.skipTo(at);
      end = clusters.next();
      w = advance(at, end);
      space = isBreakingSpace(at, end);
    }
    if (space) {
      x += w;
      if (x > width && end < n && data[end] != QLatin1Char('\n')) return {end, true};
      lastBreak = end;
    } else {
      if (at > start && x + w > width) return {lastBreak > start ? lastBreak : at, true};
      x += w;
    }
    at = end;
  }
  return {n, false};
}

void TextPane::layAll() {
  rowStart_.assign(1, 0);
  layRows(0, std::numeric_limits<qsizetype>::max(), 0);
  updateScrollRange();
  viewport()->update();
}

// After text [from, from + removed) became `inserted` characters. A row's
// break depends on the text up to the first cluster two rows on, so the
// rows from two before the edited one (within its paragraph) are laid out
// again, until a row starts where an old one did past the edit: from there
// on the old rows hold, moved by the change in length.
void TextPane::relayout(qsizetype from, qsizetype removed, qsizetype inserted) {
  std::size_t first = rowOf(from);
  for (int i = 0; i < 2 && first > 0 && !startsParagraph(first); ++i) --first;
  layRows(first, from + inserted, inserted - removed);
  updateScrollRange();
  viewport()->update();
}

void TextPane::layRows(std::size_t first, qsizetype stableFrom, qsizetype delta) {
  // The old rows after `first`, in the old text's positions; new rows are
  // laid straight onto the kept ones.
  const auto keptEnd = rowStart_.begin() + static_cast<std::ptrdiff_t>(first) + 1;
  const std::vector<qsizetype> old(keptEnd, rowStart_.end());
  rowStart_.erase(keptEnd, rowStart_.end());
  std::size_t next = 0;
  for (qsizetype start = rowStart_.back();;) {
    const RowBreak row = layRow(start);
    if (!row.more) break;
    start = row.next;
    if (start >= stableFrom) {
      while (next < old.size() && old[next] + delta < start) ++next;
      if (next < old.size() && old[next] + delta == start) {
        for (; next < old.size(); ++next) rowStart_.push_back(old[next] + delta);
        break;
      }
    }
    rowStart_.push_back(start);
  }
}

std::size_t TextPane::rowOf(qsizetype position) const {
  return static_cast<std::size_t>(std::upper_bound(rowStart_.begin(), rowStart_.end(), position) -
                                  rowStart_.begin() - 1);
}

// Where the row's characters end, its line break not counted.
qsizetype TextPane::rowEnd(std::size_t row) const {
  if (row + 1 == rowStart_.size()) return text_.size();
  const qsizetype next = rowStart_[row + 1];
  return text_[next - 1] == QLatin1Char('\n') ? next - 1 : next;
}

qsizetype TextPane::nextBoundary(qsizetype position) const {
  if (position >= text_.size()) return text_.size();
  Clusters clusters(text_, rowStart_[rowOf(position)]);
  qsizetype end = clusters.next();
  while (end <= position) end = clusters.next();
  return end;
}

qsizetype TextPane::previousBoundary(qsizetype position) const {
  if (position <= 0) return 0;
  const qsizetype start = rowStart_[rowOf(position - 1)];
  Clusters clusters(text_, start);
  qsizetype boundary = start;
  for (qsizetype end = clusters.next(); end < position; end = clusters.next()) boundary = end;
  return boundary;
}

// A caret where a wrapped row ends shows at the end of that row when it got
// there from that row (End, a click past its end), else at the next row's start.
int TextPane::caretRow() const {
  std::size_t row = rowOf(caret_);
  if (caretAtRowEnd_ && row > 0 && rowStart_[row] == caret_ && !startsParagraph(row)) --row;
  return static_cast<int>(row);
}

qreal TextPane::xOf(std::size_t row, qsizetype position) const {
  qreal x = 0;
  Clusters clusters(text_, rowStart_[row]);
  for (qsizetype at = rowStart_[row]; at < position;) {
    const qsizetype end = clusters.next();
    x += advance(at, end);
    at = end;
  }
  return x;
}

// The caret position on `row` nearest to `x`; past the row's end, before a
// space the row hangs, or at the end of a row broken inside a word.
TextPane::Spot TextPane::spotAt(int row, qreal x) const {
  const auto r = static_cast<std::size_t>(std::clamp(row, 0, rowCount() - 1));
  const qsizetype end = rowEnd(r);
  Clusters clusters(text_, rowStart_[r]);
  qreal left = 0;
  qsizetype at = rowStart_[r];
  qsizetype last = at;
  while (at < end) {
    const qsizetype next = clusters.next();
    const qreal w = advance(at, next);
    if (x < left + w / 2) return {at, false};
    left += w;
    last = at;
    at = next;
  }
  const bool wrapped = r + 1 < rowStart_.size() && !startsParagraph(r + 1);
  if (!wrapped) return {end, false};
  if (isBreakingSpace(last, end)) return {last, false};
  return {end, true};
}

qsizetype TextPane::positionAt(QPoint point) const {
  const int row = verticalScrollBar()->value() + (point.y() - kMargin) / rowHeight_;
  return spotAt(point.y() < kMargin ? row - 1 : row, point.x() - kMargin).position;
}

QRectF TextPane::characterRect(qsizetype position) const {
  position = std::clamp<qsizetype>(position, 0, text_.size());
  const qsizetype start = position < text_.size() ? previousBoundary(position + 1) : position;
  const std::size_t row = rowOf(start);
  const qreal width = start < text_.size() && text_[start] != QLatin1Char('\n')
                          ? advance(start, nextBoundary(start))
                          : 0;
  const int y = kMargin + (static_cast<int>(row) - verticalScrollBar()->value()) * rowHeight_;
  return {kMargin + xOf(row, start), qreal(y), width, qreal(rowHeight_)};
}

QRect TextPane::caretRect() const {
  const int row = caretRow();
  const int x = kMargin + qRound(xOf(static_cast<std::size_t>(row), caret_));
  const int y = kMargin + (row - verticalScrollBar()->value()) * rowHeight_;
  return {std::min(x, viewport()->width() - 1), y, 1, rowHeight_};
}

int TextPane::visibleRows() const {
  return std::max(1, (viewport()->height() - 2 * kMargin) / rowHeight_);
}

void TextPane::updateScrollRange() {
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, std::max(0, rowCount() - visibleRows()));
  bar->setPageStep(visibleRows());
}

void TextPane::ensureCaretVisible() {
  QScrollBar* bar = verticalScrollBar();
  const int row = caretRow();
  if (row < bar->value()) {
    bar->setValue(row);
  } else if (row >= bar->value() + visibleRows()) {
    bar->setValue(row - visibleRows() + 1);
  }
  announceCaret();
  viewport()->update();
}

// Painting ----------------------------------------------------------------------

// Glyphs of the pane's own font are drawn in two runs (plain and selected)
// at the positions the layout gave them; the few clusters it has no glyph
// for are drawn one by one, so the font's fallbacks show them.
void TextPane::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  const QPalette& pal = palette();
  const std::array<QColor, 2> colours{pal.color(QPalette::Text),
                                      pal.color(QPalette::HighlightedText)};
  std::array<QList<quint32>, 2> glyphs;
  std::array<QList<QPointF>, 2> positions;
  const auto [selFrom, selTo] = std::minmax<qsizetype>({caret_, anchor_});
  const int first = verticalScrollBar()->value();
  const int last = std::min(rowCount() - 1, first + visibleRows());
  for (int row = first; row <= last; ++row) {
    const auto r = static_cast<std::size_t>(row);
    const qsizetype end = rowEnd(r);
    const int y = kMargin + (row - first) * rowHeight_;
    Clusters clusters(text_, rowStart_[r]);
    qreal x = kMargin;
    for (qsizetype at = rowStart_[r]; at < end;) {
      const qsizetype next = clusters.next();
      const qreal w = advance(at, next);
      const bool selected = at >= selFrom && at < selTo;
      if (selected) painter.fillRect(QRectF(x, y, w, rowHeight_), pal.highlight());
      const QChar c = text_[at];
      const quint32 glyph = next == at + 1 ? glyphOf(c) : 0;
      if (glyph != 0) {
        glyphs[selected] << glyph;
        positions[selected] << QPointF(x, y + ascent_);
      } else if (next > at + 1 || Drawn(c)) {
        painter.setPen(colours[selected]);
        painter.drawText(QPointF(x, y + ascent_), ClusterText(text_, at, next));
      }
      x += w;
      at = next;
    }
    // A selected line break shows as a sliver, so a selected empty line shows.
    if (end < text_.size() && end >= selFrom && end < selTo)
      painter.fillRect(QRectF(x, y, spaceAdvance_ / 2, rowHeight_), pal.highlight());
  }
  DrawGlyphRuns(painter, rawFont_, glyphs, positions, colours);
  // With the focus, both panes show the caret (the cipher pane's caret
  // starts a keyboard selection) and a ring inside their frame.
  if (hasFocus()) {
    const QRect caret = caretRect();
    if (caret.intersects(viewport()->rect())) painter.fillRect(caret, pal.color(QPalette::Text));
    painter.setPen(QPen(focusColour(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
  }
}

QColor TextPane::focusColour() const {
  const QPalette& pal = palette();
  return zerbin::ui::FocusRingColour(pal.color(QPalette::Highlight), pal.color(QPalette::Base),
                                     pal.color(QPalette::Text));
}

void TextPane::resizeEvent(QResizeEvent* event) {
  const qreal before = rowWidth();
  QAbstractScrollArea::resizeEvent(event);
  if (rowWidth() != before) layAll();
  updateScrollRange();
}

void TextPane::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    measureFont();
    layAll();
  }
}

// Keyboard ----------------------------------------------------------------------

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
      replace(caret_, nextBoundary(caret_) - caret_, QString());
      caret_ = anchor_ = snapped(caret_, false);
    }
    ensureCaretVisible();
    return;
  }

  QChar key;
  const QString typed = event->text();
  // A key with Ctrl, Alt or Meta is a command, whatever text it carries.
  const bool command =
      event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (event->key() == Qt::Key_Backspace) {
    key = QLatin1Char('\b');
  } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    key = QLatin1Char('\r');
  } else if (!command && typed.size() == 1 && Printable(typed.front())) {
    key = typed.front();
  } else if (!command && typed.size() > 1) {
    // A composed sequence: each character goes through the filter, as an
    // input method's commit does.
    applyKeys(typed);
    return;
  } else {
    return QAbstractScrollArea::keyPressEvent(event);
  }
  if (keyFilter_) key = keyFilter_(key);
  applyKey(key);
}

// Each character goes through the filter, and the characters of one key or
// commit go in one after another. Inserted one at a time, a character before
// a combining mark or a joiner joins the mark's cluster and the caret snaps
// past the mark, so the next character would land after it: the text would
// be split around the mark. So the run keeps its own insertion point, and
// the two halves of a character beyond the BMP (an emoji) go in together.
void TextPane::applyKeys(const QString& keys) {
  bool inRun = false;
  qsizetype next = 0;  // in a run: just after its last character
  const auto insertRun = [&](const QString& piece) {
    if (readOnly_) return;
    if (inRun && !hasSelection()) caret_ = anchor_ = std::min(next, text_.size());
    const qsizetype at = std::min(caret_, anchor_);
    insertText(piece);
    next = at + piece.size();
    inRun = true;
  };
  for (qsizetype i = 0; i < keys.size(); ++i) {
    const QChar key = keyFilter_ ? keyFilter_(keys[i]) : keys[i];
    if (key.isHighSurrogate() && i + 1 < keys.size() && keys[i + 1].isLowSurrogate()) {
      const QChar low = keyFilter_ ? keyFilter_(keys[++i]) : keys[++i];
      if (low.isLowSurrogate()) {
        const std::array<QChar, 2> pair{key, low};
        insertRun(QString(pair.data(), pair.size()));
        continue;
      }
      inRun = false;
      applyKey(key);
      applyKey(low);
      continue;
    }
    if (Printable(key)) {
      insertRun(QString(key));
      continue;
    }
    inRun = false;
    applyKey(key);
  }
}

// Backspace takes the whole cluster before the caret: a letter with its
// combining marks, an emoji of two halves.
void TextPane::applyKey(QChar key) {
  if (key == QLatin1Char('\b')) {
    if (hasSelection()) {
      removeSelection();
    } else if (caret_ > 0) {
      const qsizetype from = previousBoundary(caret_);
      replace(from, caret_ - from, QString());
      caret_ = anchor_ = snapped(from, false);
    }
    ensureCaretVisible();
  } else if (key == QLatin1Char('\r') || key == QLatin1Char('\n')) {
    insertText(QStringLiteral("\n"));
  } else if (Printable(key)) {
    insertText(QString(key));
  }
}

void TextPane::moveTo(Spot spot, bool keepAnchor) {
  caret_ = std::clamp<qsizetype>(spot.position, 0, text_.size());
  caretAtRowEnd_ = spot.rowEnd;
  goalX_ = -1;
  if (!keepAnchor) anchor_ = caret_;
  ensureCaretVisible();
}

bool TextPane::moveCaret(const QKeyEvent* event) {
  using K = QKeySequence;
  const int row = caretRow();
  const int page = visibleRows();
  struct Move {
    K::StandardKey move;
    K::StandardKey select;
    int rows;  // rows up or down, keeping the caret's x; 0 for the others
  };
  static constexpr auto kMoves = std::to_array<Move>({
      {K::MoveToNextChar, K::SelectNextChar, 0},
      {K::MoveToPreviousChar, K::SelectPreviousChar, 0},
      {K::MoveToNextLine, K::SelectNextLine, 1},
      {K::MoveToPreviousLine, K::SelectPreviousLine, -1},
      {K::MoveToNextPage, K::SelectNextPage, 2},
      {K::MoveToPreviousPage, K::SelectPreviousPage, -2},
      {K::MoveToStartOfLine, K::SelectStartOfLine, 0},
      {K::MoveToEndOfLine, K::SelectEndOfLine, 0},
      {K::MoveToStartOfDocument, K::SelectStartOfDocument, 0},
      {K::MoveToEndOfDocument, K::SelectEndOfDocument, 0},
  });
  for (const Move& move : kMoves) {
    const bool select = event->matches(move.select);
    if (!select && !event->matches(move.move)) continue;
    if (move.rows != 0) {
      if (goalX_ < 0) goalX_ = xOf(static_cast<std::size_t>(row), caret_);
      const int rows = move.rows == 2 ? page : move.rows == -2 ? -page : move.rows;
      const qreal goal = goalX_;
      moveTo(spotAt(row + rows, goal), select);
      goalX_ = goal;
      if (select) offerSelection();
      return true;
    }
    goalX_ = -1;
    switch (move.move) {
      case K::MoveToNextChar:
        moveTo({nextBoundary(caret_), false}, select);
        break;
      case K::MoveToPreviousChar:
        moveTo({previousBoundary(caret_), false}, select);
        break;
      case K::MoveToStartOfLine:
        moveTo({rowStart(row), false}, select);
        break;
      case K::MoveToEndOfLine:
        moveTo(spotAt(row, std::numeric_limits<qreal>::max()), select);
        break;
      case K::MoveToStartOfDocument:
        moveTo({0, false}, select);
        break;
      default:
        moveTo({text_.size(), false}, select);
        break;
    }
    if (select) offerSelection();
    return true;
  }
  return false;
}

void TextPane::removeSelection() {
  if (!hasSelection()) return;
  const auto [from, to] = std::minmax<qsizetype>({caret_, anchor_});
  replace(from, to - from, QString());
  caret_ = anchor_ = snapped(from, false);
}

// Committed text goes through the key filter one character at a time, as
// typed keys do, so no input path reaches the pane unseen.
void TextPane::inputMethodEvent(QInputMethodEvent* event) {
  if (!readOnly_) {
    applyKeys(event->commitString());
  }
  event->accept();
}

QVariant TextPane::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return !readOnly_;
    case Qt::ImCursorRectangle:
      return caretRect().translated(viewport()->pos());
    case Qt::ImCursorPosition:
      return static_cast<int>(caret_);
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

// Mouse ------------------------------------------------------------------------

// A middle click pastes the primary selection where it points, as the
// toolbar's Paste does at the caret: past the key handler, and without the
// left click's wiping of both panes.
void TextPane::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const int row = verticalScrollBar()->value() + (point.y() - kMargin) / rowHeight_;
  const Spot spot = spotAt(point.y() < kMargin ? row - 1 : row, point.x() - kMargin);
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (event->button() == Qt::MiddleButton && !readOnly_ && clipboard->supportsSelection()) {
    const QString text = WithLineFeeds(clipboard->text(QClipboard::Selection));
    moveTo(spot, false);
    if (!text.isEmpty()) insertText(text);
    return;
  }
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  pressed_ = true;
  moveTo(spot, event->modifiers() & Qt::ShiftModifier);
}

void TextPane::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return;
  const QPoint point = event->position().toPoint();
  const int row = verticalScrollBar()->value() + (point.y() - kMargin) / rowHeight_;
  moveTo(spotAt(point.y() < kMargin ? row - 1 : row, point.x() - kMargin), true);
}

void TextPane::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
  const bool click = pressed_ && viewport()->rect().contains(event->position().toPoint());
  pressed_ = false;
  offerSelection();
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

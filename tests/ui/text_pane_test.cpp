// SPDX-License-Identifier: MIT
// The text pane: its rows must be those of a text box (glyphs at their own
// advances, breaks at the last space that fits, grapheme clusters whole),
// its incremental layout must agree with laying the same text out from
// scratch, and its keys and clicks must edit as a text box does.
#include <QAccessible>
#include <QClipboard>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTextBoundaryFinder>
#include <cmath>
#include <memory>

#include "program_fixture.h"
#include "ui/TextPaneAccessible.h"

using zerbin::ui::TextPane;

namespace {

// What a screen reader hears: event, pane, position, text.
QStringList* heard = nullptr;

// Installed as the accessibility update handler by screenReaderFollowsThePanes. Events are dropped
// while `heard` is null and when they come from anything but a TextPane, so other widgets in the
// window add nothing to the list.
void Hear(QAccessibleEvent* event) {
  if (!heard || !qobject_cast<TextPane*>(event->object())) return;
  const QString pane = event->object()->objectName();
  // The type decides which event class the cast may assume. Types without a case are dropped, so
  // an edit reported as a single TextUpdated would leave no entry and fail the comparisons.
  switch (event->type()) {
    case QAccessible::TextInserted: {
      const auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
      *heard
          << QStringLiteral("%1 +%2 %3").arg(pane).arg(e->changePosition()).arg(e->textInserted());
      break;
    }
    case QAccessible::TextRemoved: {
      const auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
      *heard
          << QStringLiteral("%1 -%2 %3").arg(pane).arg(e->changePosition()).arg(e->textRemoved());
      break;
    }
    case QAccessible::TextCaretMoved:
      *heard << QStringLiteral("%1 caret %2")
                    .arg(pane)
                    .arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
      break;
    default:
      break;
  }
}

std::vector<qsizetype> Clusters(const QString& text) {
  std::vector<qsizetype> bounds{0};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  // The finder returns -1 once it has passed the last boundary, which ends the loop.
  for (qsizetype b = finder.toNextBoundary(); b > 0; b = finder.toNextBoundary())
    bounds.push_back(b);
  return bounds;
}

// The rows of `text` laid out the slow way: each paragraph split into
// grapheme clusters at once, then filled greedily.
std::vector<qsizetype> ReferenceRows(const QString& text, const QFont& font, qreal width) {
  const QFontMetricsF metrics(font);
  const qreal space = metrics.horizontalAdvance(QLatin1Char(' '));
  // A cluster of several code units is measured whole, so a mark adds no width of its own. Half of
  // a broken surrogate pair counts as the replacement character.
  const auto advance = [&](const QString& cluster) -> qreal {
    if (cluster.size() > 1) return metrics.horizontalAdvance(cluster);
    const QChar c = cluster.front();
    if (c.isSurrogate()) return metrics.horizontalAdvance(QChar(QChar::ReplacementCharacter));
    // Control characters, the tab among them, take the width of one space; there are no tab stops.
    const bool control = c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
    return control ? space : metrics.horizontalAdvance(c);
  };
  // A row may break after these. The three excluded characters are in the same Unicode category
  // but forbid a break. A space that carries a combining mark is a cluster of two units and so
  // does not count as a space.
  const auto isSpace = [](const QString& cluster) {
    return cluster == QLatin1String(" ") || cluster == QLatin1String("\t") ||
           (cluster.size() == 1 && cluster.front().category() == QChar::Separator_Space &&
            cluster.front() != QChar(0xA0) && cluster.front() != QChar(0x2007) &&
            cluster.front() != QChar(0x202F));
  };
  // Even empty text has one row, starting at 0.
  std::vector<qsizetype> rows{0};
  qsizetype paragraphStart = 0;
  const QStringList paragraphs = text.split(QLatin1Char('\n'));
  for (qsizetype p = 0; p < paragraphs.size(); ++p) {
    const QString& paragraph = paragraphs[p];
    const std::vector<qsizetype> bounds = Clusters(paragraph);
    // One less than the number of bounds. An empty paragraph has no clusters, so the filling loop
    // is skipped and its row comes only from the line break before it.
    const std::size_t count = bounds.size() - 1;
    std::size_t first = 0;
    while (first < count) {
      qreal x = 0;
      // While lastBreak equals first, the row has no space to break at. While next equals count,
      // the rest of the paragraph fits.
      std::size_t lastBreak = first;
      std::size_t next = count;
      for (std::size_t j = first; j < count; ++j) {
        const QString cluster = paragraph.mid(bounds[j], bounds[j + 1] - bounds[j]);
        const qreal w = advance(cluster);
        // A space may pass the edge without moving down. With room for "ATTACK", the text "ATTACK
        // AT" overflows at the space, index 6, and the next row starts at 7.
        if (isSpace(cluster)) {
          x += w;
          // A space that overflows at the very end of a paragraph starts no row, as nothing would
          // be left to put on it.
          if (x > width && j + 1 < count) {
            next = j + 1;
            break;
          }
          lastBreak = j + 1;
        } else if (j > first && x + w > width) {
          // Back to the last space, or in front of this cluster if the row has none. "A KKKKKKKKK"
          // with room for four K breaks at 2 after the space, then inside the word at 6 and 10.
          // The test on j keeps a row's first cluster on it even when it is wider than the row;
          // without that, next could equal first and the loop would never end.
          next = lastBreak > first ? lastBreak : j;
          break;
        } else {
          x += w;
        }
      }
      if (next == count) break;
      // bounds turns the cluster index into an offset in the paragraph, and paragraphStart makes
      // that an offset in the whole text.
      rows.push_back(paragraphStart + bounds[next]);
      first = next;
    }
    // The extra one is the line break that split() removed.
    paragraphStart += paragraph.size() + 1;
    // Text ending in a line break splits into a last, empty paragraph, so it gets an empty row at
    // its very end.
    if (p + 1 < paragraphs.size()) rows.push_back(paragraphStart);
  }
  return rows;
}

std::vector<qsizetype> RowsOf(const TextPane& pane) {
  std::vector<qsizetype> rows;
  for (int row = 0; row < pane.rowCount(); ++row) rows.push_back(pane.rowStart(row));
  return rows;
}

// Hanging spaces and line breaks stay with the row they end, so the strings joined together give
// back the whole text.
QStringList RowTexts(const TextPane& pane) {
  QStringList rows;
  for (int row = 0; row < pane.rowCount(); ++row) {
    const qsizetype end = row + 1 < pane.rowCount() ? pane.rowStart(row + 1) : pane.length();
    rows << pane.text().mid(pane.rowStart(row), end - pane.rowStart(row));
  }
  return rows;
}

// Adds up the characters one by one, without kerning, as ReferenceRows does. It measures code
// units, so it suits text without surrogate pairs or combining marks.
qreal Advance(const TextPane& pane, const QString& text) {
  qreal width = 0;
  for (QChar c : text) width += QFontMetricsF(pane.font()).horizontalAdvance(c);
  return width;
}

// Makes the pane's rows `width` pixels wide.
void SetRowWidth(TextPane& pane, qreal width) {
  // The pane is widened or narrowed by what its rows lack, and measured again in case the rows did
  // not follow the widget exactly. After three tries it gives up silently, so a caller that
  // depends on the width has to check rowWidth().
  for (int i = 0; i < 3 && pane.rowWidth() != std::ceil(width); ++i)
    pane.resize(pane.width() + static_cast<int>(std::ceil(width) - pane.rowWidth()), pane.height());
}

}  // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each one and each data
// row, so no text, width or filter carries over. The tests that start the whole program drop pane_
// first and work on the program's own panes.
class TextPaneTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    pane_ = std::make_unique<TextPane>();
    pane_->resize(163, 300);
    pane_->show();
    // Keys, clicks and grabs in the tests need a window that is really on the screen. If this
    // fails, Qt Test does not run the test itself.
    QVERIFY(QTest::qWaitForWindowExposed(pane_.get()));
  }
  // This also destroys any key filter, whose lambda refers to locals of the test that has just
  // returned. It does no harm when a test has already reset the pane.
  void cleanup() { pane_.reset(); }

  void rowsBreakAsInATextBox_data();
  void rowsBreakAsInATextBox();
  void glyphsTakeTheirOwnAdvances();
  void incrementalLayoutMatchesFreshLayout();
  void replaceTailFollowsTheEnd();
  void arrowsMoveByRows();
  void endStaysOnAWrappedRow();
  void clustersAreOneCharacter();
  void editingKeys();
  void keyFilterSeesKeysBeforeTheyApply();
  void readOnlyPaneOnlySelectsAndCopies();
  void mouse();
  void screenReaderFollowsThePanes();
  void focusIsShown_data();
  void focusIsShown();
  void middleClickPastesTheSelection();

 private:
  std::unique_ptr<TextPane> pane_;
};

// The row width is given as sample text, not as pixels, so the cases do not depend on the exact
// size of the font.
void TextPaneTest::rowsBreakAsInATextBox_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("fits");  // the widest text a row holds
  QTest::addColumn<QStringList>("rows");
  QTest::newRow("empty") << ""
                         << "MMMM" << QStringList{""};
  // The W at index 12 no longer fits and the last space is at 9, so the second row starts at 10
  // and DAWN stays whole.
  QTest::newRow("at the last space that fits")
      << "ATTACK AT DAWN."
      << "ATTACK AT DA" << QStringList{"ATTACK AT ", "DAWN."};
  QTest::newRow("a space hangs past the edge") << "ATTACK AT"
                                               << "ATTACK" << QStringList{"ATTACK ", "AT"};
  QTest::newRow("a long word breaks anywhere") << "KKKKKKKKKKK"
                                               << "KKKK" << QStringList{"KKKK", "KKKK", "KKK"};
  QTest::newRow("a long word moves down first") << "A KKKKKKKKK"
                                                << "KKKK" << QStringList{"A ", "KKKK", "KKKK", "K"};
  // The rows start at 0, 3, 4 and 8; the last is empty and starts at the text's length.
  QTest::newRow("line breaks start rows") << "AB\n\nC D\n"
                                          << "MMMM" << QStringList{"AB\n", "\n", "C D\n", ""};
  // The space overflows as the last character before the line break, so it must not open a row of
  // its own between the two lines.
  QTest::newRow("a hanging space before a line break")
      << "ATTACK \nAT"
      << "ATTACK" << QStringList{"ATTACK \n", "AT"};
  // The no-break space offers no break, so the word breaks where it overflows, before the W at
  // index 5.
  QTest::newRow("no break at a no-break space") << "AT\u00a0DAWN"
                                                << "AT\u00a0DA" << QStringList{"AT\u00a0DA", "WN"};
  // Three clusters fill the width of three plain letters, so the break comes at offset 6, after
  // three letters and their three marks.
  QTest::newRow("combining marks stay with their letter")
      << "e\u0301e\u0301e\u0301e\u0301e\u0301"
      << "eee" << QStringList{"e\u0301e\u0301e\u0301", "e\u0301e\u0301"};
}

void TextPaneTest::rowsBreakAsInATextBox() {
  QFETCH(QString, text);
  QFETCH(QString, fits);
  QFETCH(QStringList, rows);
  SetRowWidth(*pane_, Advance(*pane_, fits));
  // SetRowWidth may stop short of its goal; the rows expected below hold for this width only.
  QCOMPARE(pane_->rowWidth(), std::ceil(Advance(*pane_, fits)));
  pane_->setPlainText(text);
  QCOMPARE(RowTexts(*pane_), rows);
  // Checks the reference against the handwritten rows as well, which lets the random test rely on
  // it.
  QCOMPARE(RowsOf(*pane_), ReferenceRows(text, pane_->font(), pane_->rowWidth()));
}

// Narrow letters share a row that holds fewer wide ones.
void TextPaneTest::glyphsTakeTheirOwnAdvances() {
  const QFontMetricsF metrics(pane_->font());
  if (metrics.horizontalAdvance(QLatin1Char('i')) >= metrics.horizontalAdvance(QLatin1Char('W')))
    QSKIP("the pane's font has no narrow i");
  pane_->setPlainText(QString(400, QLatin1Char('i')) + QLatin1Char('\n') +
                      QString(400, QLatin1Char('W')));
  // Offsets equal letters here, so the length of the first row is the number of i in it.
  const int narrow = static_cast<int>(pane_->rowStart(1) - pane_->rowStart(0));
  // 400 letters and one line break come before the first W.
  const qsizetype wideStart = 401;
  const int wideRow = [&] {
    for (int row = 0; row < pane_->rowCount(); ++row)
      if (pane_->rowStart(row) == wideStart) return row;
    // Reached if no row starts after the line break; the check below then fails.
    return -1;
  }();
  QVERIFY(wideRow > 0);
  // Counts on 400 W needing more than one row at this width, so that a row follows wideRow.
  const int wide = static_cast<int>(pane_->rowStart(wideRow + 1) - wideStart);
  QVERIFY2(narrow > wide, qPrintable(QStringLiteral("%1 i, %2 W a row").arg(narrow).arg(wide)));
  // Together with the next check this pins the row exactly: all its letters fit, and one more
  // would not.
  QVERIFY(Advance(*pane_, QString(narrow, QLatin1Char('i'))) <= pane_->rowWidth());
  QVERIFY(Advance(*pane_, QString(narrow + 1, QLatin1Char('i'))) > pane_->rowWidth());
}

// Random edits anywhere, with words, line breaks, clusters and marks that
// join the character before them, keep the same rows as the finished text
// laid out at once, and those of the slow reference.
void TextPaneTest::incrementalLayoutMatchesFreshLayout() {
  // A fixed seed gives the same edits on every run, so a failure can be repeated.
  QRandomGenerator random(20001);
  QString model;
  // The bare mark joins whatever stands before it, so an insertion can change a cluster that was
  // already laid out. The long word forces breaks inside words, and the pieces with line breaks
  // split and join paragraphs.
  const QString pieces[] = {"A",
                            "BCD",
                            "\n",
                            "EF\nG",
                            "i",
                            "W",
                            " ",
                            "AT DAWN ",
                            "QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ",
                            "e\u0301",
                            "\u0301",
                            "\U0001F600",
                            "\U0001F1EE\U0001F1F9",
                            "\u00a0",
                            "\t"};
  constexpr int kPieces = sizeof(pieces) / sizeof(pieces[0]);
  // Given the whole text anew at every step, while pane_ only receives the edits. Both need the
  // same row width, or their rows could not be compared.
  TextPane fresh;
  fresh.resize(pane_->size());
  fresh.show();
  QCOMPARE(fresh.rowWidth(), pane_->rowWidth());
  for (int step = 0; step < 400; ++step) {
    // Any offset from 0 to the length, both included, so it may also fall inside a cluster.
    const qsizetype at = random.bounded(static_cast<int>(model.size()) + 1);
    const QString piece = pieces[random.bounded(kPieces)];
    switch (random.bounded(4)) {
      // The cut is made at the raw offset, even inside a cluster, and the model cuts at the same
      // place.
      case 0:  // the message appends or takes back its tail
        pane_->replaceTail(at, piece);
        model = model.left(at) + piece;
        break;
      case 1:  // typing at the caret
      case 2: {
        pane_->setCursorPosition(at);
        // Read back because the pane moves a caret set inside a cluster to one of its edges; the
        // model must insert where the pane really does.
        const qsizetype caret = pane_->cursorPosition();
        pane_->insertText(piece);
        model.insert(caret, piece);
        break;
      }
      default: {  // Backspace over a selection, or over the cluster before the caret
        pane_->setCursorPosition(at);
        const qsizetype from = pane_->cursorPosition();
        // Extends the selection by up to four code units, often none, and never past the end.
        pane_->setCursorPosition(std::min(model.size(), at + random.bounded(5)), true);
        const qsizetype to = pane_->cursorPosition();
        QTest::keyClick(pane_.get(), Qt::Key_Backspace);
        // If `to` comes out smaller than `from`, both offsets fell inside one cluster: the first
        // was moved to its end, the second back to its start. The selection is then the cluster
        // before `from`, which the other branch removes. With nothing selected at offset 0,
        // Backspace changes nothing.
        if (to > from) {
          model.remove(from, to - from);
        } else if (from > 0) {
          QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, model);
          finder.setPosition(from);
          const qsizetype before = finder.toPreviousBoundary();
          model.remove(before, from - before);
        }
        break;
      }
    }
    // The text is compared first, since differing rows say something about the layout only when
    // the texts agree.
    QCOMPARE(pane_->text(), model);
    const std::vector<qsizetype> bounds = Clusters(model);
    // After any edit the caret must stand on a cluster boundary. The search relies on Clusters
    // returning sorted offsets.
    QVERIFY(std::binary_search(bounds.begin(), bounds.end(), pane_->cursorPosition()));
    fresh.setPlainText(model);
    // A difference here means that the edits left stale rows behind. The next comparison also
    // finds mistakes that both panes share.
    QCOMPARE(RowsOf(*pane_), RowsOf(fresh));
    QCOMPARE(RowsOf(*pane_), ReferenceRows(model, pane_->font(), pane_->rowWidth()));
  }
}

void TextPaneTest::replaceTailFollowsTheEnd() {
  // Read-only stops the user's edits, not replaceTail, through which the program writes.
  pane_->setReadOnly(true);
  pane_->replaceTail(0, QString(4000, QLatin1Char('K')));
  QCOMPARE(pane_->cursorPosition(), pane_->length());
  QVERIFY(!pane_->hasSelection());
  QVERIFY(pane_->rowCount() > 40);
  pane_->replaceTail(pane_->length() - 3, QStringLiteral("."));
  // 4000 letters less the last three, plus the full stop.
  QCOMPARE(pane_->length(), 3998);
  QVERIFY(pane_->text().endsWith(QLatin1String("KK.")));
  QCOMPARE(pane_->cursorPosition(), pane_->length());

  // A selection stays put while the text grows.
  pane_->setCursorPosition(0);
  pane_->setCursorPosition(2, true);
  // Starting at the length, it removes nothing and only appends. With a selection present the
  // caret must not follow the end, or the two selected letters would be lost.
  pane_->replaceTail(pane_->length(), QStringLiteral("ZZ"));
  QCOMPARE(pane_->selectedText(), QStringLiteral("KK"));
}

void TextPaneTest::arrowsMoveByRows() {
  pane_->setPlainText(QString(400, QLatin1Char('M')));
  // The first layout only measures how many M fit on a row, as that depends on the font.
  const qsizetype perRow = pane_->rowStart(1);
  pane_->setPlainText(QString(2 * perRow + 2, QLatin1Char('M')) + QStringLiteral("\nMx"));
  // Two full rows, then "MM" with its line break, then "Mx". They start at 0, perRow, 2 * perRow
  // and 2 * perRow + 3.
  QCOMPARE(pane_->rowCount(), 4);
  pane_->setCursorPosition(perRow + 1);  // row 1, after its first letter
  QTest::keyClick(pane_.get(), Qt::Key_Up);
  QCOMPARE(pane_->cursorPosition(), 1);
  QTest::keyClick(pane_.get(), Qt::Key_Down);
  QTest::keyClick(pane_.get(), Qt::Key_Down);
  QCOMPARE(pane_->cursorPosition(), 2 * perRow + 1);
  QTest::keyClick(pane_.get(), Qt::Key_Down);  // the short line after the break
  QCOMPARE(pane_->cursorPosition(), 2 * perRow + 3 + 1);
  QTest::keyClick(pane_.get(), Qt::Key_Home);
  QCOMPARE(pane_->cursorPosition(), 2 * perRow + 3);
  QTest::keyClick(pane_.get(), Qt::Key_Up, Qt::ShiftModifier);
  // From the start of the last row up to the start of the row above it, so the line break is part
  // of the selection.
  QCOMPARE(pane_->selectedText(), QStringLiteral("MM\n"));
  QTest::keyClick(pane_.get(), Qt::Key_Home, Qt::ControlModifier);
  QCOMPARE(pane_->cursorPosition(), 0);
  QTest::keyClick(pane_.get(), Qt::Key_End, Qt::ControlModifier);
  QCOMPARE(pane_->cursorPosition(), pane_->length());
  // Up and Down keep the column they started from across a shorter row.
  pane_->setCursorPosition(perRow + 5);
  // The caret starts five letters into its row, while the two rows below hold two letters each and
  // squeeze it to their ends. Were the column taken anew from there, the way back would end near
  // perRow + 2.
  QTest::keyClick(pane_.get(), Qt::Key_Down);
  QTest::keyClick(pane_.get(), Qt::Key_Down);
  QTest::keyClick(pane_.get(), Qt::Key_Up);
  QTest::keyClick(pane_.get(), Qt::Key_Up);
  QCOMPARE(pane_->cursorPosition(), perRow + 5);
}

// End on a row broken inside a word stops at that row's end, and typing
// there appends to the row; on a row broken at a space it stops before the
// hanging space.
void TextPaneTest::endStaysOnAWrappedRow() {
  SetRowWidth(*pane_, Advance(*pane_, "KKKK"));
  pane_->setPlainText(QStringLiteral("KKKKKK"));
  pane_->setCursorPosition(1);
  QTest::keyClick(pane_.get(), Qt::Key_End);
  QCOMPARE(pane_->cursorPosition(), 4);
  // Offset 4 is both the end of the first row and the start of the second. The pane must remember
  // which row the caret is on, or a second End would run on to 6.
  QTest::keyClick(pane_.get(), Qt::Key_End);
  QCOMPARE(pane_->cursorPosition(), 4);
  QTest::keyClicks(pane_.get(), "X");
  QCOMPARE(pane_->text(), QStringLiteral("KKKKXKK"));

  pane_->setPlainText(QStringLiteral("AB CD"));
  // Here the text is already in the pane when the width changes, so the rows must be right after a
  // resize too.
  SetRowWidth(*pane_, Advance(*pane_, "AB C"));
  pane_->setCursorPosition(0);
  QTest::keyClick(pane_.get(), Qt::Key_End);
  // The D does not fit, so the row is "AB " and the next one starts at 3. End stops at 2, before
  // the space.
  QCOMPARE(pane_->cursorPosition(), 2);
}

// A letter with its marks, an emoji of two halves, a flag of two regional
// indicators: one step of the caret, one Backspace, one selection unit;
// the key filter still sees one Backspace key.
void TextPaneTest::clustersAreOneCharacter() {
  const QString accented = QStringLiteral("e\u0301\u0327");
  const QString emoji = QStringLiteral("\U0001F600");
  const QString flag = QStringLiteral("\U0001F1EE\U0001F1F9");
  const QString text = QStringLiteral("A") + flag + accented + emoji + QStringLiteral("B");
  int backspaces = 0;
  // Counts the Backspace keys and passes every key on unchanged.
  pane_->setKeyFilter([&](QChar key) {
    if (key == QLatin1Char('\b')) ++backspaces;
    return key;
  });
  pane_->setPlainText(text);
  // The clusters are 1, 4, 3, 2 and 1 code units long; these are the offsets between them.
  const qsizetype stops[] = {0, 1, 5, 8, 10, 11};
  // setPlainText leaves the caret at the end of the text.
  QCOMPARE(pane_->cursorPosition(), text.size());
  pane_->setCursorPosition(0);
  for (std::size_t i = 1; i < std::size(stops); ++i) {
    QTest::keyClick(pane_.get(), Qt::Key_Right);
    QCOMPARE(pane_->cursorPosition(), stops[i]);
  }
  // The test lowers i before the body runs, so the stops are visited from the one before the last
  // down to 0.
  for (std::size_t i = std::size(stops) - 1; i-- > 0;) {
    QTest::keyClick(pane_.get(), Qt::Key_Left);
    QCOMPARE(pane_->cursorPosition(), stops[i]);
  }
  pane_->setCursorPosition(9);  // inside the emoji, moving on: past it
  QCOMPARE(pane_->cursorPosition(), 10);
  // The anchor stays at 10 and offset 6 is moved back to 5, where the accented letter starts.
  pane_->setCursorPosition(6, true);  // inside the accented letter, moving back: before it
  QCOMPARE(pane_->selectedText(), accented + emoji);
  pane_->setCursorPosition(1);
  QTest::keyClick(pane_.get(), Qt::Key_Right, Qt::ShiftModifier);
  QCOMPARE(pane_->selectedText(), flag);

  pane_->setCursorPosition(10);
  QTest::keyClick(pane_.get(), Qt::Key_Backspace);
  QCOMPARE(pane_->text(), QStringLiteral("A") + flag + accented + QStringLiteral("B"));
  QTest::keyClick(pane_.get(), Qt::Key_Backspace);
  QTest::keyClick(pane_.get(), Qt::Key_Backspace);
  QCOMPARE(pane_->text(), QStringLiteral("AB"));
  // Nine code units went, but only three keys were pressed.
  QCOMPARE(backspaces, 3);
  pane_->setPlainText(accented + emoji);
  pane_->setCursorPosition(0);
  QTest::keyClick(pane_.get(), Qt::Key_Delete);
  QCOMPARE(pane_->text(), emoji);

  // An emoji typed or committed before a joiner or a mark stays whole.
  for (const QString& after : {QStringLiteral("‍"), QStringLiteral("́")}) {
    // Once the emoji is in, the joiner or mark belongs to its cluster, so offset 2 is no place for
    // the caret. If the two halves went in one at a time, with the caret moved to a cluster edge
    // in between, the second could land behind the mark.
    pane_->setPlainText(after + QStringLiteral("B"));
    pane_->setCursorPosition(0);
    // Built by hand so that both halves of the surrogate pair arrive in one key event.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, emoji);
    QApplication::sendEvent(pane_.get(), &typed);
    QCOMPARE(pane_->text(), emoji + after + QStringLiteral("B"));
    pane_->setCursorPosition(0);
    QInputMethodEvent commit;
    commit.setCommitString(emoji);
    QApplication::sendEvent(pane_.get(), &commit);
    QCOMPARE(pane_->text(), emoji + emoji + after + QStringLiteral("B"));
  }

  // Text replacing a selection goes where the selection began, even when a
  // joiner after the selection (a line break) now joins the letter before it.
  pane_->setPlainText(QStringLiteral("a\n\u200Dc"));
  // The selection is just the line break. Once it is gone, the joiner forms a cluster with the "a"
  // and offset 1 lies inside it. A caret moved to that cluster's edge would put "XY" before the
  // "a" or after the joiner.
  pane_->setCursorPosition(1);
  pane_->setCursorPosition(2, /*keepAnchor=*/true);
  pane_->insertText(QStringLiteral("XY"));
  QCOMPARE(pane_->text(), QStringLiteral("aXY\u200Dc"));

  // So does a run of several characters typed or committed before a mark:
  // the first one joins the mark's cluster, the rest must still follow it.
  for (const QString& after : {QStringLiteral("\u0301"), QStringLiteral("\u200D")}) {
    // After the x, the mark completes its cluster and offset 1 lies inside it. Moving the caret to
    // the cluster's end would put the y and all that follows behind the mark.
    const QString run = QStringLiteral("xyz") + emoji + QStringLiteral("w");
    pane_->setPlainText(after);
    pane_->setCursorPosition(0);
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, run);
    QApplication::sendEvent(pane_.get(), &typed);
    QCOMPARE(pane_->text(), run + after);
    pane_->setCursorPosition(0);
    QInputMethodEvent commit;
    commit.setCommitString(run);
    QApplication::sendEvent(pane_.get(), &commit);
    QCOMPARE(pane_->text(), run + run + after);
  }
}

void TextPaneTest::editingKeys() {
  QTest::keyClicks(pane_.get(), "ABCD");
  QTest::keyClick(pane_.get(), Qt::Key_Left);
  QTest::keyClick(pane_.get(), Qt::Key_Left);
  // The caret is at 2, between B and C. The pane itself keeps the small letter; capitals come from
  // the key handling of the main window.
  QTest::keyClicks(pane_.get(), "x");
  QCOMPARE(pane_->text(), QStringLiteral("ABxCD"));
  QTest::keyClick(pane_.get(), Qt::Key_Delete);
  QCOMPARE(pane_->text(), QStringLiteral("ABxD"));
  QTest::keyClick(pane_.get(), Qt::Key_Backspace);
  QCOMPARE(pane_->text(), QStringLiteral("ABD"));
  QTest::keyClick(pane_.get(), Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(pane_.get(), Qt::Key_Left, Qt::ShiftModifier);
  // Typing replaces the selected "AB" and leaves the caret after the z, where Return then splits
  // the text.
  QTest::keyClicks(pane_.get(), "z");
  QCOMPARE(pane_->text(), QStringLiteral("zD"));
  QTest::keyClick(pane_.get(), Qt::Key_Return);
  QCOMPARE(pane_->text(), QStringLiteral("z\nD"));
  QTest::keyClick(pane_.get(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(pane_.get(), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("z\nD"));
  QTest::keyClick(pane_.get(), Qt::Key_X, Qt::ControlModifier);
  QCOMPARE(pane_->text(), QString());
  // The cut emptied the pane but left the text on the clipboard. Each paste leaves the caret
  // behind what it inserted, so the second copy follows the first.
  QTest::keyClick(pane_.get(), Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(pane_.get(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(pane_->text(), QStringLiteral("z\nDz\nD"));
  QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u00e9"));
  QApplication::sendEvent(pane_.get(), &accented);
  QVERIFY(pane_->text().endsWith(QStringLiteral("D\u00e9")));
}

// The filter sees each key first and the pane applies what it returns.
void TextPaneTest::keyFilterSeesKeysBeforeTheyApply() {
  QString seen;
  pane_->setKeyFilter([&](QChar key) {
    // Notes each key with the text's length at that moment, which shows whether the filter ran
    // before the edit.
    seen += QStringLiteral("%1:%2 ").arg(key.unicode()).arg(pane_->length());
    return key == QLatin1Char('x') ? QChar(u'Y') : key;
  });
  QTest::keyClicks(pane_.get(), "ax");
  QTest::keyClick(pane_.get(), Qt::Key_Return);
  QTest::keyClick(pane_.get(), Qt::Key_Backspace);
  // The x is seen at length 1, before the Y replaces it. Return arrives as 13 and Backspace as 8;
  // Backspace sees length 3 because the line break is already in, and then removes it.
  QCOMPARE(seen, QStringLiteral("97:0 120:1 13:2 8:3 "));
  QCOMPARE(pane_->text(), QStringLiteral("aY"));

  // Text an input method commits goes through the same filter.
  seen.clear();
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("x\u00e9"));
  QApplication::sendEvent(pane_.get(), &commit);
  // The committed string reaches the filter one character at a time, with the first already
  // inserted when the second is seen.
  QCOMPARE(seen, QStringLiteral("120:2 233:3 "));
  QCOMPARE(pane_->text(), QStringLiteral("aYY\u00e9"));
}

void TextPaneTest::readOnlyPaneOnlySelectsAndCopies() {
  pane_->setReadOnly(true);
  pane_->replaceTail(0, QStringLiteral("QWERTY"));
  // Text that differs from the pane's makes a paste that slipped through visible, and proves that
  // Ctrl+C at the end really wrote to the clipboard.
  QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
  QTest::keyClicks(pane_.get(), "abc");
  QTest::keyClick(pane_.get(), Qt::Key_Backspace);
  QTest::keyClick(pane_.get(), Qt::Key_V, Qt::ControlModifier);
  // Called directly as well, since refusing Ctrl+V in the key handler alone would not stop this
  // path.
  pane_->paste();
  // Selects everything first, so that the cut would have something to remove.
  QTest::keyClick(pane_.get(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(pane_.get(), Qt::Key_X, Qt::ControlModifier);
  QCOMPARE(pane_->text(), QStringLiteral("QWERTY"));
  QTest::keyClick(pane_.get(), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("QWERTY"));
}

void TextPaneTest::mouse() {
  pane_->setReadOnly(true);
  pane_->replaceTail(0, QStringLiteral("ATTACK AT DAWN ") + QString(300, QLatin1Char('N')));
  QSignalSpy clicks(pane_.get(), &TextPane::clicked);
  QWidget* viewport = pane_->viewport();
  // The middle of the first row, so that the drag stays on that row.
  const int y = static_cast<int>(pane_->characterRect(0).center().y());
  QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(1, y));
  QTest::mouseMove(viewport, QPoint(viewport->width() - 1, y));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(viewport->width() - 1, y));
  // Past the end of a row broken at a space: up to the hanging space.
  QCOMPARE(pane_->selectedText(), pane_->text().left(pane_->rowStart(1) - 1));
  // The whole press, drag and release counts as one click, and the right button below adds none.
  QCOMPARE(clicks.count(), 1);
  QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(5, y));
  QCOMPARE(clicks.count(), 1);

  // A click lands on the nearer edge of the letter under it.
  const QRectF c = pane_->characterRect(2);
  // One pixel inside the left edge of the third letter gives the offset before it; one pixel
  // inside the right edge gives the offset after it.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, QPointF(c.left() + 1, c.center().y()).toPoint());
  QCOMPARE(pane_->cursorPosition(), 2);
  QTest::mouseClick(viewport, Qt::LeftButton, {}, QPointF(c.right() - 1, c.center().y()).toPoint());
  QCOMPARE(pane_->cursorPosition(), 3);
  // A click on the second row, past its end.
  const QRectF second = pane_->characterRect(pane_->rowStart(1));
  QTest::mouseClick(viewport, Qt::LeftButton, {},
                    QPoint(viewport->width() - 1, static_cast<int>(second.center().y())));
  // This row is broken inside the long word, so it has no hanging space to stop before. Its end is
  // the same offset as the start of the third row.
  QCOMPARE(pane_->cursorPosition(), pane_->rowStart(2));
  QCOMPARE(pane_->positionAt(QPoint(0, static_cast<int>(second.center().y()))), pane_->rowStart(1));
}

// Typed into the main window, each pane reports its text and caret through
// the accessibility interfaces, and the events let a reader follow typing,
// Backspace and CipherAll.
void TextPaneTest::screenReaderFollowsThePanes() {
  // Hear listens to any TextPane, so the fixture's own pane must be gone before the program's
  // panes are followed.
  pane_.reset();
  zerbin::test::Program program;
  QVERIFY(program.exposed);
  program.click("kr1up");
  program.click("kr3dn");
  auto* clear = zerbin::test::Child<TextPane>(&program.main(), "ClearText");
  auto* cipher = zerbin::test::Child<TextPane>(&program.main(), "CipherText");
  QStringList events;
  heard = &events;
  // Installed after the clicks above, so nothing they cause is in the list.
  const QAccessible::UpdateHandler previous = zerbin::ui::ListenToPanes(&Hear);
  // A failed check returns from the function at once. The guard still puts the old handler back,
  // and since it is destroyed before `events`, Hear can never write to a list that is gone.
  const auto restore = qScopeGuard([&] {
    zerbin::ui::ListenToPanes(previous);
    heard = nullptr;
  });

  QTest::keyClicks(clear, "ab");
  const QString typedCipher = cipher->text();
  QCOMPARE(typedCipher.size(), 2);
  // For each key the cipher pane reports first, then the clear pane, which shows the letter as a
  // capital. The cipher letters are read from the pane, so the test does not depend on what they
  // are.
  QCOMPARE(events, (QStringList{"CipherText +0 " + typedCipher.left(1), "CipherText caret 1",
                                "ClearText +0 A", "ClearText caret 1",
                                "CipherText +1 " + typedCipher.mid(1), "CipherText caret 2",
                                "ClearText +1 B", "ClearText caret 2"}));

  QAccessibleInterface* clearReader = QAccessible::queryAccessibleInterface(clear);
  QAccessibleInterface* cipherReader = QAccessible::queryAccessibleInterface(cipher);
  QVERIFY(clearReader && clearReader->textInterface() && clearReader->editableTextInterface());
  QVERIFY(cipherReader && cipherReader->textInterface());
  // Without this interface a screen reader has no way to offer editing of the cipher pane.
  QVERIFY(!cipherReader->editableTextInterface());
  QVERIFY(cipherReader->state().readOnly);
  QVERIFY(clearReader->state().editable && clearReader->state().multiLine);
  QCOMPARE(clearReader->role(), QAccessible::EditableText);
  QCOMPARE(clearReader->text(QAccessible::Name), QStringLiteral("Clear text"));
  QCOMPARE(cipherReader->text(QAccessible::Name), QStringLiteral("Cipher text"));
  QAccessibleTextInterface* clearText = clearReader->textInterface();
  QCOMPARE(clearText->characterCount(), 2);
  QCOMPARE(clearText->text(0, clearText->characterCount()), QStringLiteral("AB"));
  QCOMPARE(clearText->cursorPosition(), 2);
  QCOMPARE(cipherReader->text(QAccessible::Value), typedCipher);
  QCOMPARE(cipherReader->textInterface()->text(0, 2), typedCipher);

  // The caret and the selection, both ways.
  clearText->setSelection(0, 0, 1);
  QCOMPARE(clear->selectedText(), QStringLiteral("A"));
  // Preset to a value no selection has, so a call that fills in nothing is noticed.
  int from = -1, to = -1;
  clearText->selection(0, &from, &to);
  QCOMPARE(clearText->selectionCount(), 1);
  QCOMPARE(from, 0);
  QCOMPARE(to, 1);
  const QRect a = clearText->characterRect(0);
  QVERIFY(a.width() > 0 && a.height() > 0);
  // The point lies just past the right edge of the A, hence on the B, whose offset is 1.
  QCOMPARE(clearText->offsetAtPoint(a.center() + QPoint(a.width() / 2 + 1, 0)), 1);
  // Drops the selection and puts the caret at the end, where the Backspace below needs it.
  clearText->setCursorPosition(2);
  QVERIFY(!clear->hasSelection());

  events.clear();
  QTest::keyClick(clear, Qt::Key_Backspace);
  // The key takes back one letter in both panes, again the cipher pane first.
  QCOMPARE(events, (QStringList{"CipherText -1 " + typedCipher.mid(1), "CipherText caret 1",
                                "ClearText -1 B", "ClearText caret 1"}));

  // CipherAll appends to the cipher pane; a rewritten tail is heard as
  // removed, then inserted.
  events.clear();
  program.click("CphAll");
  QCOMPARE(cipher->text().size(), 2);
  // Backspace left one letter in the cipher pane, so the new one goes in at offset 1. Only the
  // insertions are compared; other events of the click are left open.
  QCOMPARE(events.filter(QStringLiteral("CipherText +")),
           QStringList{"CipherText +1 " + cipher->text().mid(1)});
  events.clear();
  const QString tail = cipher->text().mid(1);
  cipher->replaceTail(1, QStringLiteral("."));
  // One character replaces another, so the caret at the end does not move. The exact list also
  // shows that no caret event is sent.
  QCOMPARE(events, (QStringList{"CipherText -1 " + tail, "CipherText +1 ."}));

  // Text given through the editable interface goes past the key handler.
  clearReader->editableTextInterface()->insertText(1, QStringLiteral("xy"));
  // Typed keys would have become capitals and added cipher letters. Here the text stays as given
  // and the cipher pane keeps its two letters.
  QCOMPARE(clear->text(), QStringLiteral("Axy"));
  QCOMPARE(cipher->text().size(), 2);
  clearReader->editableTextInterface()->deleteText(0, 1);
  QCOMPARE(clear->text(), QStringLiteral("xy"));
}

void TextPaneTest::focusIsShown_data() {
  QTest::addColumn<bool>("readOnly");
  QTest::addColumn<bool>("dark");
  QTest::addColumn<QColor>("highlight");
  QTest::newRow("clear pane, light") << false << false << QColor(0x30, 0x8c, 0xc6);
  QTest::newRow("cipher pane, light") << true << false << QColor(0x30, 0x8c, 0xc6);
  QTest::newRow("cipher pane, dark") << true << true << QColor(0x2a, 0x82, 0xda);
  // This highlight has a contrast of only about 1.6 to 1 with the dark base, so a ring drawn in
  // the plain highlight colour would fail.
  QTest::newRow("cipher pane, dark, faint highlight") << true << true << QColor(0x40, 0x40, 0x48);
}

// Either pane, read-only or not, on a light or a dark palette, shows that it
// has the focus with a ring that stands out from its base.
void TextPaneTest::focusIsShown() {
  QFETCH(bool, readOnly);
  QFETCH(bool, dark);
  QFETCH(QColor, highlight);
  QPalette palette = pane_->palette();
  palette.setColor(QPalette::Base, dark ? QColor(0x20, 0x20, 0x20) : Qt::white);
  palette.setColor(QPalette::Text, dark ? Qt::white : Qt::black);
  palette.setColor(QPalette::Highlight, highlight);
  pane_->setPalette(palette);
  pane_->setReadOnly(readOnly);
  pane_->replaceTail(0, QStringLiteral("ATTACK AT DAWN"));
  // Grabs the viewport afresh at each call and reads the leftmost pixel halfway down, where the
  // ring runs and the short text at the top does not reach.
  const auto edge = [&] {
    const QImage image = pane_->viewport()->grab().toImage();
    return image.pixelColor(0, image.height() / 2);
  };
  // Without the focus, the edge is the pane's plain base.
  pane_->clearFocus();
  QTRY_VERIFY(!pane_->hasFocus());
  // Shows that what is measured later comes from the focus and is not a permanent border.
  QCOMPARE(edge(), palette.color(QPalette::Base));
  pane_->activateWindow();
  pane_->setFocus();
  QVERIFY(QTest::qWaitForWindowActive(pane_.get()));
  // Activating a window takes time on many platforms, and a widget has the focus only while its
  // window is active, so both are waited for before the grab.
  QTRY_VERIFY(pane_->hasFocus());
  const QColor ring = edge();
  // Relative luminance from 0 for black to 1 for white: the channels are made linear first, then
  // weighted by how bright they look.
  const auto luminance = [](const QColor& c) {
    const auto linear = [](double v) {
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  const double a = luminance(ring);
  const double b = luminance(palette.color(QPalette::Base));
  // Ranges from 1 for equal colours to 21 for black on white. Taking the larger value first makes
  // it work for a ring lighter or darker than its base.
  const double contrast = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
  QVERIFY2(contrast >= 3, qPrintable(QStringLiteral("ring %1 on base %2: %3:1")
                                         .arg(ring.name(), palette.color(QPalette::Base).name())
                                         .arg(contrast)));
}

// A middle click in the clear pane pastes the primary selection where it
// points and enciphers nothing; unlike a left click it wipes nothing.
// Selecting text in either pane offers it as the primary selection.
void TextPaneTest::middleClickPastesTheSelection() {
  pane_.reset();
  zerbin::test::Program program;
  QVERIFY(program.exposed);
  program.click("kr1up");
  program.click("kr3dn");
  auto* clear = zerbin::test::Child<TextPane>(&program.main(), "ClearText");
  auto* cipher = zerbin::test::Child<TextPane>(&program.main(), "CipherText");
  QTest::keyClicks(clear, "ab");
  const QString typedCipher = cipher->text();
  QClipboard* clipboard = QGuiApplication::clipboard();
  // X11 has a primary selection, Windows and macOS do not. Without one, the middle click must
  // leave the text as it is, and the rest of the test is skipped.
  const bool primary = clipboard->supportsSelection();
  if (primary) clipboard->setText(QStringLiteral("xy"), QClipboard::Selection);
  const QRectF first = clear->characterRect(0);
  // The click points before the first letter while the caret is at the end after typing, so "xyAB"
  // proves that the paste goes where the pointer is; pasting at the caret would give "ABxy".
  QTest::mouseClick(clear->viewport(), Qt::MiddleButton, {},
                    QPointF(first.left() + 1, first.center().y()).toPoint());
  QCOMPARE(clear->text(), primary ? QStringLiteral("xyAB") : QStringLiteral("AB"));
  // The pasted letters bypass enciphering, so the cipher text is still that of the two typed keys.
  QCOMPARE(cipher->text(), typedCipher);
  if (!primary) QSKIP("this platform has no primary selection");

  QTest::keyClick(cipher, Qt::Key_Home);
  QTest::keyClick(cipher, Qt::Key_Right, Qt::ShiftModifier);
  // Selecting with the keys offers the text at once, without a copy command, and replaces the "xy"
  // set above.
  QCOMPARE(clipboard->text(QClipboard::Selection), typedCipher.left(1));
  QTest::keyClick(clear, Qt::Key_Home);
  QTest::keyClick(clear, Qt::Key_End, Qt::ShiftModifier);
  QCOMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("xyAB"));
}

// Creates the application object and runs the slots. The include that follows is needed because
// the class with Q_OBJECT is declared in a source file, so its generated code has to be compiled
// here.
QTEST_MAIN(TextPaneTest)
#include "text_pane_test.moc"

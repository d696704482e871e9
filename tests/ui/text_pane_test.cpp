// SPDX-License-Identifier: MIT
// The fixed-pitch pane: its incremental layout must agree with laying the
// same text out from scratch, and its keys must edit as a text box does.
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <memory>

#include "program_fixture.h"

using zerbin::ui::TextPane;

namespace {

// Rows of `text` at `columns` per row, counted the slow way.
int RowsOf(const QString& text, int columns) {
  int rows = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    rows += line.isEmpty() ? 1 : static_cast<int>((line.size() + columns - 1) / columns);
  }
  return rows;
}

}  // namespace

class TextPaneTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    pane_ = std::make_unique<TextPane>();
    pane_->resize(163, 300);
    pane_->show();
    QVERIFY(QTest::qWaitForWindowExposed(pane_.get()));
    columns_ = pane_->columns();
    QVERIFY(columns_ > 3);
  }
  void cleanup() { pane_.reset(); }

  void rowsWrapAnywhere_data();
  void rowsWrapAnywhere();
  void incrementalLayoutMatchesFreshLayout();
  void replaceTailFollowsTheEnd();
  void arrowsMoveByRows();
  void editingKeys();
  void keyFilterSeesKeysBeforeTheyApply();
  void readOnlyPaneOnlySelectsAndCopies();
  void mouse();

 private:
  std::unique_ptr<TextPane> pane_;
  int columns_ = 0;
};

void TextPaneTest::rowsWrapAnywhere_data() {
  QTest::addColumn<int>("length");  // of an unbroken run of letters, in rows of `columns`
  QTest::addColumn<QString>("suffix");
  QTest::addColumn<int>("extraLetters");
  QTest::addColumn<int>("rows");
  QTest::newRow("empty") << 0 << "" << 0 << 1;
  QTest::newRow("one full row") << 1 << "" << 0 << 1;
  QTest::newRow("one letter over") << 1 << "" << 1 << 2;
  QTest::newRow("a line break after a full row") << 1 << "\n" << 0 << 2;
  QTest::newRow("two line breaks") << 0 << "\n\n" << 0 << 3;
  QTest::newRow("long unbroken line") << 1000 << "" << 3 << 1001;
}

void TextPaneTest::rowsWrapAnywhere() {
  QFETCH(int, length);
  QFETCH(QString, suffix);
  QFETCH(int, extraLetters);
  QFETCH(int, rows);
  const QString text = QString(length * columns_ + extraLetters, QLatin1Char('W')) + suffix;
  pane_->setPlainText(text);
  QCOMPARE(pane_->rowCount(), rows);
  QCOMPARE(pane_->text(), text);
}

// Random edits anywhere, with and without line breaks, keep the same rows
// as the finished text laid out at once.
void TextPaneTest::incrementalLayoutMatchesFreshLayout() {
  QRandomGenerator random(20001);
  QString model;
  const QString pieces[] = {"A", "BCD", "\n", "EF\nG", QString(3 * columns_, QLatin1Char('Q'))};
  TextPane fresh;
  fresh.resize(pane_->size());
  fresh.show();
  QCOMPARE(fresh.columns(), columns_);
  for (int step = 0; step < 400; ++step) {
    const qsizetype at = random.bounded(static_cast<int>(model.size()) + 1);
    switch (random.bounded(4)) {
      case 0: {  // the message appends or takes back its tail
        const QString tail = pieces[random.bounded(5)];
        pane_->replaceTail(at, tail);
        model = model.left(at) + tail;
        break;
      }
      case 1:  // typing at the caret
      case 2: {
        const QString piece = pieces[random.bounded(5)];
        pane_->setCursorPosition(at);
        pane_->insertText(piece);
        model.insert(at, piece);
        break;
      }
      default: {  // Backspace over a selection
        const qsizetype to = std::min(model.size(), at + random.bounded(5));
        pane_->setCursorPosition(at);
        pane_->setCursorPosition(to, true);
        QTest::keyClick(pane_.get(), Qt::Key_Backspace);
        if (to > at) {
          model.remove(at, to - at);
        } else if (at > 0) {
          model.remove(at - 1, 1);
        }
        break;
      }
    }
    fresh.setPlainText(model);
    QCOMPARE(pane_->text(), model);
    QCOMPARE(pane_->rowCount(), fresh.rowCount());
    QCOMPARE(pane_->rowCount(), RowsOf(model, columns_));
  }
}

void TextPaneTest::replaceTailFollowsTheEnd() {
  pane_->setReadOnly(true);
  pane_->replaceTail(0, QString(40 * columns_, QLatin1Char('K')));
  QCOMPARE(pane_->cursorPosition(), pane_->length());
  QVERIFY(!pane_->hasSelection());
  pane_->replaceTail(pane_->length() - 3, QStringLiteral("."));
  QCOMPARE(pane_->length(), 40 * columns_ - 2);
  QVERIFY(pane_->text().endsWith(QLatin1String("KK.")));
  QCOMPARE(pane_->cursorPosition(), pane_->length());

  // A selection stays put while the text grows.
  pane_->setCursorPosition(0);
  pane_->setCursorPosition(2, true);
  pane_->replaceTail(pane_->length(), QStringLiteral("ZZ"));
  QCOMPARE(pane_->selectedText(), QStringLiteral("KK"));
}

void TextPaneTest::arrowsMoveByRows() {
  pane_->setPlainText(QString(2 * columns_ + 2, QLatin1Char('M')) + QStringLiteral("\nxy"));
  pane_->setCursorPosition(columns_ + 1);  // row 1, column 1
  QTest::keyClick(pane_.get(), Qt::Key_Up);
  QCOMPARE(pane_->cursorPosition(), 1);
  QTest::keyClick(pane_.get(), Qt::Key_Down);
  QTest::keyClick(pane_.get(), Qt::Key_Down);
  QCOMPARE(pane_->cursorPosition(), 2 * columns_ + 1);
  QTest::keyClick(pane_.get(), Qt::Key_Down);  // the short line after the break
  QCOMPARE(pane_->cursorPosition(), 2 * columns_ + 3 + 1);
  QTest::keyClick(pane_.get(), Qt::Key_Home);
  QCOMPARE(pane_->cursorPosition(), 2 * columns_ + 3);
  QTest::keyClick(pane_.get(), Qt::Key_Up, Qt::ShiftModifier);
  QCOMPARE(pane_->selectedText(), QStringLiteral("MM\n"));
  QTest::keyClick(pane_.get(), Qt::Key_Home, Qt::ControlModifier);
  QCOMPARE(pane_->cursorPosition(), 0);
  QTest::keyClick(pane_.get(), Qt::Key_End, Qt::ControlModifier);
  QCOMPARE(pane_->cursorPosition(), pane_->length());
}

void TextPaneTest::editingKeys() {
  QTest::keyClicks(pane_.get(), "ABCD");
  QTest::keyClick(pane_.get(), Qt::Key_Left);
  QTest::keyClick(pane_.get(), Qt::Key_Left);
  QTest::keyClicks(pane_.get(), "x");
  QCOMPARE(pane_->text(), QStringLiteral("ABxCD"));
  QTest::keyClick(pane_.get(), Qt::Key_Delete);
  QCOMPARE(pane_->text(), QStringLiteral("ABxD"));
  QTest::keyClick(pane_.get(), Qt::Key_Backspace);
  QCOMPARE(pane_->text(), QStringLiteral("ABD"));
  QTest::keyClick(pane_.get(), Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(pane_.get(), Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClicks(pane_.get(), "z");
  QCOMPARE(pane_->text(), QStringLiteral("zD"));
  QTest::keyClick(pane_.get(), Qt::Key_Return);
  QCOMPARE(pane_->text(), QStringLiteral("z\nD"));
  QTest::keyClick(pane_.get(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(pane_.get(), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("z\nD"));
  QTest::keyClick(pane_.get(), Qt::Key_X, Qt::ControlModifier);
  QCOMPARE(pane_->text(), QString());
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
    seen += QStringLiteral("%1:%2 ").arg(key.unicode()).arg(pane_->length());
    return key == QLatin1Char('x') ? QChar(u'Y') : key;
  });
  QTest::keyClicks(pane_.get(), "ax");
  QTest::keyClick(pane_.get(), Qt::Key_Return);
  QTest::keyClick(pane_.get(), Qt::Key_Backspace);
  QCOMPARE(seen, QStringLiteral("97:0 120:1 13:2 8:3 "));
  QCOMPARE(pane_->text(), QStringLiteral("aY"));

  // Text an input method commits goes through the same filter.
  seen.clear();
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("x\u00e9"));
  QApplication::sendEvent(pane_.get(), &commit);
  QCOMPARE(seen, QStringLiteral("120:2 233:3 "));
  QCOMPARE(pane_->text(), QStringLiteral("aYY\u00e9"));
}

void TextPaneTest::readOnlyPaneOnlySelectsAndCopies() {
  pane_->setReadOnly(true);
  pane_->replaceTail(0, QStringLiteral("QWERTY"));
  QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
  QTest::keyClicks(pane_.get(), "abc");
  QTest::keyClick(pane_.get(), Qt::Key_Backspace);
  QTest::keyClick(pane_.get(), Qt::Key_V, Qt::ControlModifier);
  pane_->paste();
  QTest::keyClick(pane_.get(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(pane_.get(), Qt::Key_X, Qt::ControlModifier);
  QCOMPARE(pane_->text(), QStringLiteral("QWERTY"));
  QTest::keyClick(pane_.get(), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("QWERTY"));
}

void TextPaneTest::mouse() {
  pane_->setReadOnly(true);
  pane_->replaceTail(0, QString(3 * columns_, QLatin1Char('N')));
  QSignalSpy clicks(pane_.get(), &TextPane::clicked);
  QWidget* viewport = pane_->viewport();
  QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(1, 5));
  QTest::mouseMove(viewport, QPoint(viewport->width() - 1, 5));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(viewport->width() - 1, 5));
  QCOMPARE(pane_->selectedText().size(), columns_);
  QCOMPARE(clicks.count(), 1);
  QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(5, 5));
  QCOMPARE(clicks.count(), 1);
}

QTEST_MAIN(TextPaneTest)
#include "text_pane_test.moc"

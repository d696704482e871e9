// SPDX-License-Identifier: MIT
// The text pane under random edits, on the offscreen platform: text set,
// inserted, replaced at the tail, typed, deleted, the caret moved by keys and
// by position, the selection cut and pasted, the pane resized and painted.
//
// After every step:
//  - the text is what the edits made of it (for Backspace and Delete: the
//    text with one stretch before or after the caret taken out);
//  - caret and anchor are in range and the caret stands on a cluster
//    boundary;
//  - the rows start at 0 and go forward, and are the rows a pane laying out
//    the same text from scratch at the same width gives: the pane lays out
//    again only the rows an edit can reach, and must never differ from a
//    whole layout.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <array>
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_input.h"
#include "ui/TextPane.h"

namespace zerbin::fuzz {
namespace {

using ui::TextPane;

// Pieces of text that make layout and clusters interesting: spaces and line
// breaks to break rows at, a long word to break anywhere, a combining mark,
// a surrogate pair, a joiner, wide and right-to-left letters, a tab.
QString Piece(std::uint8_t b) {
  static const std::array<QString, 16> kPieces{
      QStringLiteral("a"),       QStringLiteral("W"),
      QStringLiteral(" "),       QStringLiteral("\n"),
      QStringLiteral("\u0301"),  QString::fromUcs4(U"\U0001F600"),
      QStringLiteral("\u200D"),  QStringLiteral("\u4E2D"),
      QStringLiteral("\u05D0"),  QStringLiteral("\t"),
      QStringLiteral("word "),   QStringLiteral("xxxxxxxxxxxxxxxxxxxxxxxx"),
      QStringLiteral("e\u0301"), QStringLiteral("  "),
      QStringLiteral("\u00E9"),  QStringLiteral("."),
  };
  return kPieces[b % kPieces.size()];
}

QString Text(Input& in) {
  QString text;
  for (int n = in.byte() % 12; n > 0; --n) text += Piece(in.byte());
  return text;
}

void Key(TextPane& pane, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(&pane, &press);
}

class Session {
 public:
  Session() : pane_(std::make_unique<TextPane>()), fresh_(std::make_unique<TextPane>()) {}

  qsizetype length() const { return pane_->text().size(); }

  // Widgets cost far more to make than an input costs to run, so the panes
  // are kept from input to input and only emptied and sized anew.
  void reset() {
    pane_->clear();
    pane_->resize(200, 120);
    fresh_->resize(200, 120);
    check(QString());
  }

  void step(Input& in) {
    const std::uint8_t op = in.byte();
    const QString before = pane_->text();
    const qsizetype caret = pane_->cursorPosition();
    const qsizetype from = std::min(caret, pane_->anchorPosition());
    const qsizetype to = std::max(caret, pane_->anchorPosition());
    QString expected = before;
    switch (op % 12) {
      case 0: {
        const QString text = Text(in);
        pane_->insertText(text);
        expected = before.left(from) + text + before.mid(to);
        break;
      }
      case 1: {
        const QString text = Text(in);
        const bool crlf = in.byte() & 1;
        QString given = text;
        if (crlf) given.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        pane_->setPlainText(given);
        expected = text;
        break;
      }
      case 2: {
        const qsizetype keep = in.byte() % (before.size() + 2);
        const QString tail = Text(in);
        pane_->replaceTail(keep, tail);
        expected = before.left(keep) + tail;
        break;
      }
      case 3:
        pane_->setCursorPosition(in.byte() % (before.size() + 1), in.byte() & 1);
        break;
      case 4: {  // the caret moved by a key, perhaps with Shift or Ctrl
        static constexpr std::array<int, 8> kMoves{Qt::Key_Left,   Qt::Key_Right,   Qt::Key_Up,
                                                   Qt::Key_Down,   Qt::Key_Home,    Qt::Key_End,
                                                   Qt::Key_PageUp, Qt::Key_PageDown};
        const std::uint8_t b = in.byte();
        Qt::KeyboardModifiers modifiers;
        if (b & 0x10) modifiers |= Qt::ShiftModifier;
        if (b & 0x20) modifiers |= Qt::ControlModifier;
        Key(*pane_, kMoves[b % kMoves.size()], modifiers);
        break;
      }
      case 5:
      case 6: {  // Backspace or Delete: the selection, or one stretch beside the caret
        const bool back = op % 12 == 5;
        Key(*pane_, back ? Qt::Key_Backspace : Qt::Key_Delete, Qt::NoModifier,
            back ? QStringLiteral("\b") : QString());
        const QString& after = pane_->text();
        if (from != to) {
          expected = before.left(from) + before.mid(to);
        } else {
          const qsizetype gone = before.size() - after.size();
          ZERBIN_CHECK(gone >= 0);
          expected = back ? before.left(caret - gone) + before.mid(caret)
                          : before.left(caret) + before.mid(caret + gone);
        }
        break;
      }
      case 7: {  // a typed character
        const QString typed = Piece(in.byte());
        Key(*pane_, Qt::Key_A, Qt::NoModifier, typed);
        if (typed == QStringLiteral("\n") || typed == QStringLiteral("\t")) {
          expected = pane_->text();  // a control character: the pane may take it or not
        } else {
          expected = before.left(from) + typed + before.mid(to);
        }
        break;
      }
      case 8: {  // cut, then paste at once or at another place
        pane_->cut();
        expected = before.left(from) + before.mid(to);
        ZERBIN_CHECK(pane_->text() == expected);
        const QString clipped = QApplication::clipboard()->text();
        ZERBIN_CHECK(from == to || clipped == before.mid(from, to - from));
        const qsizetype at = in.byte() % (expected.size() + 1);
        pane_->setCursorPosition(at);
        const qsizetype where = pane_->cursorPosition();
        pane_->paste();
        expected = expected.left(where) + clipped + expected.mid(where);
        break;
      }
      case 9:
        pane_->selectAll();
        ZERBIN_CHECK(pane_->selectedText() == before);
        break;
      case 10: {
        const int width = 24 + in.byte() * 2;
        const int height = 24 + in.byte();
        pane_->resize(width, height);
        fresh_->resize(width, height);
        break;
      }
      case 11: {  // painted, and a point turned into a position
        QImage image(pane_->size(), QImage::Format_ARGB32_Premultiplied);
        pane_->render(&image);
        const qsizetype at = pane_->positionAt(QPoint(in.byte(), in.byte()));
        ZERBIN_CHECK(at >= 0 && at <= before.size());
        break;
      }
    }
    check(expected);
  }

 private:
  void check(const QString& expected) {
    const TextPane& p = *pane_;
    const QString& text = p.text();
    ZERBIN_CHECK(text == expected);
    const qsizetype caret = p.cursorPosition();
    ZERBIN_CHECK(caret >= 0 && caret <= text.size());
    ZERBIN_CHECK(p.anchorPosition() >= 0 && p.anchorPosition() <= text.size());
    if (caret > 0 && caret < text.size()) {
      ZERBIN_CHECK(p.nextBoundary(p.previousBoundary(caret)) == caret);
    }
    ZERBIN_CHECK(p.rowCount() >= 1 && p.rowStart(0) == 0);
    for (int row = 1; row < p.rowCount(); ++row) {
      ZERBIN_CHECK(p.rowStart(row) > p.rowStart(row - 1));
      ZERBIN_CHECK(p.rowStart(row) <= text.size());
    }
    fresh_->setPlainText(text);
    if (fresh_->rowWidth() != p.rowWidth()) return;  // a scroll bar shown in one only
    ZERBIN_CHECK(fresh_->rowCount() == p.rowCount());
    for (int row = 0; row < p.rowCount(); ++row) {
      ZERBIN_CHECK(fresh_->rowStart(row) == p.rowStart(row));
    }
    const QRectF rect = p.characterRect(caret);
    ZERBIN_CHECK(rect.width() >= 0 && rect.height() >= 0);
  }

  std::unique_ptr<TextPane> pane_;
  std::unique_ptr<TextPane> fresh_;  // the same text laid out whole
};

}  // namespace
}  // namespace zerbin::fuzz

namespace {
zerbin::fuzz::Session* session = nullptr;

// Select all, cut, paste twice: five bytes double the text, so a short input
// could ask for more text than there is memory. The pane keeps up with
// megabytes, but each step also lays the whole text out again to compare, so
// an input ends once its text is longer than this.
constexpr qsizetype kLongestText = 1 << 14;
}  // namespace

// fontconfig keeps a few blocks it never frees, the first time fonts are
// matched; they are not the pane's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Never destroyed: the process ends without taking Qt down, which would
  // race the fuzzer's own exit.
  new QApplication(*argc, *argv);
  session = new zerbin::fuzz::Session;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zerbin::fuzz;
  Input in(data, size);
  session->reset();
  while (!in.rest().empty() && session->length() <= kLongestText) session->step(in);
  return 0;
}

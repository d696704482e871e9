// SPDX-License-Identifier: MIT
#include "ui/Lett.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <string>

#include "core/plugboard.h"
#include "ui/AccessibleNames.h"
#include "ui/ClickLabel.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/MachineBytes.h"
#include "ui/Palette.h"
#include "ui/Pictures.h"

using zerbin::ui::ClickLabel;

TLetters::TLetters(zerbin::Machine& machine, QWidget* parent)
    : QDialog(parent), machine_(machine), notice_(zerbin::ui::WarningBox()) {
  zerbin::ui::SetUpForm(this, "Letters", QStringLiteral("Letters"), this, {430, 178});
  setPalette(zerbin::ui::BlackTextPalette(palette()));

  createLetterLabels();
  createControls();
  connectHandlers();
  FormCreate();
  machine_.addObserver(this);
  zerbin::ui::NameLettersControls(this);
}

TLetters::~TLetters() {
  machine_.removeObserver(this);
}

void TLetters::createLetterLabels() {
  for (int n = 1; n <= 26; ++n) {
    auto* label = new ClickLabel(QString(QChar(u'A' + n - 1)), this);
    label->setObjectName(QStringLiteral("Label%1").arg(n));
    label->setGeometry(8 + 16 * (n - 1), 32, 12, 20);
    label->setFont(zerbin::ui::GothicFont(16, true));
    label->setAutoFillBackground(true);
    QPalette ink = label->palette();
    ink.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(ink);
    Labels[n - 1] = label;
    setLabelColour(n - 1, zerbin::ui::clYellow());
  }
}

void TLetters::createControls() {
  Label27 = new QLabel(QStringLiteral("Choose couples to scramble"), this);
  Label27->setObjectName(QStringLiteral("Label27"));
  Label27->setGeometry(128, 8, 133, 13);
  Label28 = new QLabel(QStringLiteral("Scrambled alphabet"), this);
  Label28->setObjectName(QStringLiteral("Label28"));
  Label28->setGeometry(160, 64, 94, 13);
  zerbin::ui::FitTextWidth(Label27);
  zerbin::ui::FitTextWidth(Label28);

  alphabet_edit = new QLineEdit(this);
  alphabet_edit->setObjectName(QStringLiteral("alphabet_edit"));
  alphabet_edit->setGeometry(64, 88, 297, 28);
  alphabet_edit->setReadOnly(true);
  // A line edit lays out and shapes its whole text on every paint, which
  // takes seconds for a paste of a megabyte; the box keeps far more than it
  // can show, and the paste says when it kept less than the clipboard held.
  alphabet_edit->setMaxLength(kPasteKept);
  alphabet_edit->setFont(zerbin::ui::GothicFont(16, true));
  QPalette black = alphabet_edit->palette();
  black.setColor(QPalette::Text, Qt::black);
  alphabet_edit->setPalette(black);

  Confirm = new QPushButton(QStringLiteral("Confirm"), this);
  Confirm->setObjectName(QStringLiteral("Confirm"));
  Confirm->setGeometry(64, 128, 89, 33);
  Confirm->setAutoDefault(false);

  PasteButton =
      zerbin::ui::SpeedButton(this, "PasteButton", {192, 128, 25, 25},
                              zerbin::ui::Picture::Clipboard, QStringLiteral("PasteFmCB"));
  CopyButton = zerbin::ui::SpeedButton(this, "CopyButton", {216, 128, 25, 25},
                                       zerbin::ui::Picture::TwoSheets, QStringLiteral("CopyToCB"));

  Reset = new QPushButton(QStringLiteral("Reset"), this);
  Reset->setObjectName(QStringLiteral("Reset"));
  Reset->setGeometry(280, 128, 81, 33);
  Reset->setAutoDefault(false);

  setTabOrder(alphabet_edit, Confirm);
  setTabOrder(Confirm, Reset);
}

void TLetters::connectHandlers() {
  for (int index = 0; index < 26; ++index) {
    connect(Labels[index], &ClickLabel::clicked, this, [this, index] { LabelClick(index); });
  }
  connect(Reset, &QPushButton::clicked, this, &TLetters::ResetClick);
  connect(Confirm, &QPushButton::clicked, this, &TLetters::ConfirmClick);
  connect(CopyButton, &QToolButton::clicked, this, &TLetters::CopyButtonClick);
  connect(PasteButton, &QToolButton::clicked, this, &TLetters::PasteButtonClick);
  // The box would take the copy and paste keys for itself (copying only its
  // selection, pasting nothing while read-only): the window's keys come first.
  alphabet_edit->installEventFilter(this);
}

// The keyboard's way to the letters and the clipboard buttons, wherever the
// focus is in the window: a letter key, in either case, picks that letter as
// a click on its label does; the paste and copy keys press PasteButton and
// CopyButton.
bool TLetters::pressKey(const QKeyEvent* event) {
  const QKeyCombination key = event->keyCombination();
  if (event->matches(QKeySequence::Paste) || key == (Qt::CTRL | Qt::Key_V) ||
      key == (Qt::SHIFT | Qt::Key_Insert)) {
    PasteButton->click();
    return true;
  }
  if (event->matches(QKeySequence::Copy) || key == (Qt::CTRL | Qt::Key_C)) {
    CopyButton->click();
    return true;
  }
  const Qt::KeyboardModifiers modifiers =
      event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z && modifiers == Qt::NoModifier) {
    Labels[event->key() - Qt::Key_A]->click();
    return true;
  }
  return false;
}

void TLetters::keyPressEvent(QKeyEvent* event) {
  if (!pressKey(event)) QDialog::keyPressEvent(event);
}

bool TLetters::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && pressKey(static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

void TLetters::setLabelColour(int index, const QColor& colour) {
  QPalette pal = Labels[index]->palette();
  pal.setColor(QPalette::Window, colour);
  Labels[index]->setPalette(pal);
}

void TLetters::showAlphabet() {
  const std::string_view letters = zerbin::Letters(machine_.alphabet());
  alphabet_edit->setText(
      QString::fromLatin1(letters.data(), static_cast<qsizetype>(letters.size())));
}

// The exchange is of the elements at the two picked indices, whatever letters
// they hold, so repeated picks can build any permutation.
void TLetters::LabelClick(int index) {
  if (clickCount_ == 0) {
    firstIndex_ = index;
  } else {
    secondIndex_ = index;
  }
  setLabelColour(index, zerbin::ui::clLime());
  if (++clickCount_ == 2) {
    machine_.SwapPair(firstIndex_, secondIndex_);
    clickCount_ = 0;
  }
}

void TLetters::ResetClick() {
  for (int index = 0; index < 26; ++index) setLabelColour(index, zerbin::ui::clYellow());
  machine_.ResetAlphabet();
}

void TLetters::CopyButtonClick() {
  alphabet_edit->selectAll();
  alphabet_edit->copy();
}

// The pasted text shows in the box, up to kPasteKept characters, while the
// machine takes its first 26 characters; if those are not the capital letters
// A to Z in some order, the machine keeps its alphabet and the box shows that
// alphabet again.
void TLetters::PasteButtonClick() {
  const qsizetype held = QGuiApplication::clipboard()->text().size();
  if (held == 0) {
    showAlphabet();
    notice_(this, windowTitle(),
            tr("The clipboard holds no text.\nThe alphabet stays %1.").arg(alphabet_edit->text()));
    return;
  }
  alphabet_edit->setReadOnly(false);
  alphabet_edit->selectAll();
  alphabet_edit->paste();
  alphabet_edit->setReadOnly(true);

  const QString pasted = alphabet_edit->text();
  const zerbin::PlugboardParse parsed =
      zerbin::ParsePlugboard(zerbin::ui::MachineBytes(pasted), /*foldLowerCase=*/false);
  if (parsed.alphabet) {
    machine_.setAlphabet(*parsed.alphabet);  // the box shows the 26 letters now
    alphabet_edit->setText(pasted);
    alphabet_edit->setCursorPosition(0);
    if (held > pasted.size()) {
      notice_(this, windowTitle(),
              tr("The clipboard holds %L1 characters: the box keeps the first %L2, and the "
                 "plugboard takes the first 26.")
                  .arg(held)
                  .arg(pasted.size()));
    }
    return;
  }
  showAlphabet();
  notice_(this, windowTitle(),
          tr("The pasted text is not a plugboard alphabet: %1.\nThe alphabet stays %2.")
              .arg(QString::fromStdString(parsed.error), alphabet_edit->text()));
}

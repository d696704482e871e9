// SPDX-License-Identifier: MIT
#include "ui/Main.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>
#include <string>

#include "core/settings.h"
#include "core/wiring.h"
#include "ui/AccessibleNames.h"
#include "ui/Colours.h"
#include "ui/FileText.h"
#include "ui/FindSettings.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/Info.h"
#include "ui/Lett.h"
#include "ui/MachineBytes.h"
#include "ui/Palette.h"
#include "ui/Pictures.h"
#include "ui/Placement.h"
#include "ui/SelectorBox.h"
#include "ui/TextPane.h"
#include "ui/WholeFile.h"
#include "ui/WholeFrame.h"

using zerbin::ui::Picture;
using zerbin::ui::SpeedButton;

namespace {

// Every control sits at an absolute pixel position, not in a layout: the
// form's geometry is part of its design, and the tests pin it.
template <class Widget>
Widget* Make(QWidget* parent, const char* name, QRect geometry) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QLatin1String(name));
  widget->setGeometry(geometry);
  return widget;
}

QLabel* Caption(QWidget* parent, const char* name, QRect geometry, const QString& text) {
  auto* label = Make<QLabel>(parent, name, geometry);
  label->setText(text);
  zerbin::ui::FitTextWidth(label);
  return label;
}

QFrame* Bevel(QWidget* parent, const char* name, QRect geometry) {
  auto* bevel = Make<QFrame>(parent, name, geometry);
  bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
  bevel->lower();
  return bevel;
}

// The selector boxes: the program writes them, the arrows step them.
zerbin::ui::SelectorBox* ShowBox(QWidget* parent, const char* name, QRect geometry,
                                 const QStringList& values) {
  auto* box = new zerbin::ui::SelectorBox(values, parent);
  box->setObjectName(QLatin1String(name));
  box->setGeometry(geometry);
  box->setText(values.front());
  box->setFont(zerbin::ui::SansFont(16));
  return box;
}

QStringList PositionLetters() {
  QStringList letters;
  for (char16_t c = u'A'; c <= u'Z'; ++c) letters << QString(QChar(c));
  return letters;
}

QStringList RotorNames() {
  QStringList names;
  for (const std::string_view label : zerbin::RotorLabels)
    names << QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size()));
  return names;
}

QPushButton* Button(QWidget* parent, const char* name, QRect geometry, const QString& caption) {
  auto* button = Make<QPushButton>(parent, name, geometry);
  button->setText(caption);
  return button;
}

}  // namespace

TZerbin::TZerbin(zerbin::Machine& machine, zerbin::Message& message, QWidget* parent)
    : QMainWindow(parent), machine_(machine), message_(message) {
  setWindowIcon(zerbin::ui::ProgramIcon());
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint |
                 Qt::WindowCloseButtonHint);
  notice_ = zerbin::ui::WarningBox();
  OpenDialog = [](QWidget* owner) {
    return QFileDialog::getOpenFileName(owner, tr("Open"), QString(), tr("All files (*)"));
  };
  SaveDialog = [](QWidget* owner) {
    return QFileDialog::getSaveFileName(owner, tr("Save"), QString(), tr("All files (*)"));
  };

  createClientArea();
  createSpeedPanel();
  createFocusControls();
  createCaptions();
  createSelectors();
  createMenus();
  showMachineState();
  connectHandlers();
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  machine_.addObserver(this);
  message_.addObserver(this);
  zerbin::ui::NameMainWindowControls(this);
  zerbin::ui::KeepFramesWhole(this);
}

TZerbin::~TZerbin() {
  message_.removeObserver(this);
  machine_.removeObserver(this);
}

void TZerbin::setSecondaryWindows(TLetters* letters, TAboutme* aboutme) {
  letters_ = letters;
  aboutme_ = aboutme;
}

// The client area is the window below the menu bar.
void TZerbin::createClientArea() {
  client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  zerbin::ui::SetUpForm(this, "Zerbin", QStringLiteral("Zerbin!"), client, {592, 464});
  client->setPalette(zerbin::ui::BlackTextPalette(client->palette()));
  setCentralWidget(client);

  StatusBar = Make<QStatusBar>(client, "StatusBar", {0, 444, 592, 20});
  StatusBar->setSizeGripEnabled(false);
}

void TZerbin::createSpeedPanel() {
  SpeedPanel = Make<QFrame>(client, "SpeedPanel", {0, 0, 592, 30});
  SpeedPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  OpenBtn = SpeedButton(SpeedPanel, "OpenBtn", {7, 2, 25, 25}, Picture::OpenFolder,
                        QStringLiteral("Open"));
  SaveBtn =
      SpeedButton(SpeedPanel, "SaveBtn", {31, 2, 25, 25}, Picture::Floppy, QStringLiteral("Save"));
  CutBtn =
      SpeedButton(SpeedPanel, "CutBtn", {64, 2, 25, 25}, Picture::Scissors, QStringLiteral("Cut"));
  CopyBtn = SpeedButton(SpeedPanel, "CopyBtn", {88, 2, 25, 25}, Picture::TwoSheets,
                        QStringLiteral("Copy"));
  PasteBtn = SpeedButton(SpeedPanel, "PasteBtn", {112, 2, 25, 25}, Picture::Clipboard,
                         QStringLiteral("Paste"));
  ExitBtn =
      SpeedButton(SpeedPanel, "ExitBtn", {144, 2, 25, 25}, Picture::Door, QStringLiteral("Exit"));
  CutBtn->setEnabled(false);
}

// The focus chain follows the order of creation, so the controls that take
// the keyboard focus are created in the order the Tab key visits them.
void TZerbin::createFocusControls() {
  LScramble = Button(client, "LScramble", {432, 272, 89, 25}, QStringLiteral("LScramble"));
  const QStringList letters = PositionLetters();
  const QStringList rotors = RotorNames();
  letter1 = ShowBox(client, "letter1", {376, 72, 27, 28}, letters);
  letter2 = ShowBox(client, "letter2", {448, 72, 26, 28}, letters);
  letter3 = ShowBox(client, "letter3", {520, 72, 27, 28}, letters);
  ClearText = Make<zerbin::ui::TextPane>(client, "ClearText", {24, 56, 163, 300});
  CipherText = Make<zerbin::ui::TextPane>(client, "CipherText", {192, 56, 163, 300});
  CipherText->setReadOnly(true);
  ClearAll = Button(client, "ClearAll", {152, 368, 89, 25}, QStringLiteral("ClearAll"));
  kr1 = ShowBox(client, "kr1", {376, 160, 27, 28}, rotors);
  kr2 = ShowBox(client, "kr2", {449, 156, 26, 28}, rotors);
  kr3 = ShowBox(client, "kr3", {519, 156, 26, 28}, rotors);
  krstatus = Make<zerbin::ui::StatusBox>(client, "krstatus", {408, 232, 137, 21});
  CphAll = Button(client, "CphAll", {152, 392, 89, 25}, QStringLiteral("CipherAll"));

  positionBoxes_ = {letter1, letter2, letter3};
  rotorBoxes_ = {kr1, kr2, kr3};
}

void TZerbin::createCaptions() {
  Label1 = Caption(client, "Label1", {32, 40, 48, 13}, QStringLiteral("Clear Text"));
  Label2 = Caption(client, "Label2", {200, 40, 54, 13}, QStringLiteral("Cipher Text"));
  Label3 = Caption(client, "Label3", {440, 120, 84, 13}, QStringLiteral("KEY SELECTION"));
  Label4 = Caption(client, "Label4", {424, 208, 109, 13}, QStringLiteral("ROTORS SELECTION"));
}

void TZerbin::createSelectors() {
  Bevel1 = Bevel(client, "Bevel1", {368, 56, 65, 59});
  Bevel2 = Bevel(client, "Bevel2", {440, 56, 66, 59});
  Bevel3 = Bevel(client, "Bevel3", {512, 56, 65, 59});
  up1 = SpeedButton(client, "up1", {408, 64, 20, 20}, Picture::Up);
  up2 = SpeedButton(client, "up2", {480, 64, 20, 20}, Picture::Up);
  up3 = SpeedButton(client, "up3", {552, 64, 20, 20}, Picture::Up);
  dn1 = SpeedButton(client, "dn1", {408, 88, 20, 20}, Picture::Down);
  dn2 = SpeedButton(client, "dn2", {480, 88, 20, 20}, Picture::Down);
  dn3 = SpeedButton(client, "dn3", {552, 88, 20, 20}, Picture::Down);

  Bevel4 = Bevel(client, "Bevel4", {368, 144, 65, 59});
  Bevel5 = Bevel(client, "Bevel5", {440, 144, 66, 59});
  Bevel6 = Bevel(client, "Bevel6", {512, 144, 66, 59});
  kr1up = SpeedButton(client, "kr1up", {408, 152, 20, 20}, Picture::Up);
  kr2up = SpeedButton(client, "kr2up", {481, 150, 20, 20}, Picture::Up);
  kr3up = SpeedButton(client, "kr3up", {551, 150, 20, 20}, Picture::Up);
  kr1dn = SpeedButton(client, "kr1dn", {408, 176, 20, 20}, Picture::Down);
  kr2dn = SpeedButton(client, "kr2dn", {480, 176, 20, 20}, Picture::Down);
  kr3dn = SpeedButton(client, "kr3dn", {552, 176, 20, 20}, Picture::Down);
}

void TZerbin::createMenus() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  File1 = MainMenu1->addMenu(QStringLiteral("&File"));
  File1->setObjectName(QStringLiteral("File1"));
  Open1 = File1->addAction(QStringLiteral("&Open..."));
  Open1->setObjectName(QStringLiteral("Open1"));
  Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  Save1 = File1->addAction(QStringLiteral("&Save..."));
  Save1->setObjectName(QStringLiteral("Save1"));
  Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  Exit1 = File1->addAction(QStringLiteral("E&xit"));
  Exit1->setObjectName(QStringLiteral("Exit1"));
  Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  Edit1 = MainMenu1->addMenu(QStringLiteral("&Edit"));
  Edit1->setObjectName(QStringLiteral("Edit1"));
  UndoClear1 = Edit1->addAction(QStringLiteral("&Undo clear"));
  UndoClear1->setObjectName(QStringLiteral("UndoClear1"));
  UndoClear1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  UndoClear1->setEnabled(false);
  CopySettings1 = Edit1->addAction(QStringLiteral("Copy &settings"));
  CopySettings1->setObjectName(QStringLiteral("CopySettings1"));
  CopySettings1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  PasteSettings1 = Edit1->addAction(QStringLiteral("Paste s&ettings"));
  PasteSettings1->setObjectName(QStringLiteral("PasteSettings1"));
  PasteSettings1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
  View1 = MainMenu1->addMenu(QStringLiteral("&View"));
  View1->setObjectName(QStringLiteral("View1"));
  View1->setAccessibleName(QStringLiteral("View"));
  LetterPath1 = View1->addAction(QStringLiteral("&Letter path"));
  LetterPath1->setObjectName(QStringLiteral("LetterPath1"));
  LetterPath1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  Tools1 = MainMenu1->addMenu(QStringLiteral("&Tools"));
  Tools1->setObjectName(QStringLiteral("Tools1"));
  FindSettings1 = Tools1->addAction(QStringLiteral("&Find settings..."));
  FindSettings1->setObjectName(QStringLiteral("FindSettings1"));
  FindSettings1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  x1 = MainMenu1->addMenu(QStringLiteral("&Info"));
  x1->setObjectName(QStringLiteral("x1"));
  z1 = x1->addAction(QStringLiteral("&Autore"));
  z1->setObjectName(QStringLiteral("z1"));

  // The toolbar's tips name the keys of the items its buttons share.
  for (const auto& [button, item] :
       {std::pair{OpenBtn, Open1}, std::pair{SaveBtn, Save1}, std::pair{ExitBtn, Exit1}}) {
    button->setToolTip(QStringLiteral("%1 (%2)").arg(
        button->toolTip(), item->shortcut().toString(QKeySequence::NativeText)));
  }
}

void TZerbin::connectHandlers() {
  ClearText->setKeyFilter([this](QChar key) { return ClearTextKeyPress(key); });
  connect(ClearText, &zerbin::ui::TextPane::clicked, this, &TZerbin::ClearTextClick);
  connect(ClearAll, &QPushButton::clicked, this, &TZerbin::ClearAllClick);
  connect(CphAll, &QPushButton::clicked, this, &TZerbin::CphAllClick);
  connect(LScramble, &QPushButton::clicked, this, &TZerbin::LScrambleClick);

  // Open and Save are the File menu's items, wherever they are pressed.
  connect(OpenBtn, &QToolButton::clicked, Open1, &QAction::trigger);
  connect(SaveBtn, &QToolButton::clicked, Save1, &QAction::trigger);
  connect(Open1, &QAction::triggered, this, &TZerbin::FileOpenItemClick);
  connect(Save1, &QAction::triggered, this, &TZerbin::FileSaveItemClick);
  connect(CopyBtn, &QToolButton::clicked, this, &TZerbin::CopyBtnClick);
  connect(PasteBtn, &QToolButton::clicked, this, &TZerbin::PasteBtnClick);
  connect(ExitBtn, &QToolButton::clicked, this, &TZerbin::FileExitItemClick);

  connect(up1, &QToolButton::clicked, this, &TZerbin::up1Click);
  connect(up2, &QToolButton::clicked, this, &TZerbin::up2Click);
  connect(up3, &QToolButton::clicked, this, &TZerbin::up3Click);
  connect(dn1, &QToolButton::clicked, this, &TZerbin::dn1Click);
  connect(dn2, &QToolButton::clicked, this, &TZerbin::dn2Click);
  connect(dn3, &QToolButton::clicked, this, &TZerbin::dn3Click);
  connect(kr1up, &QToolButton::clicked, this, &TZerbin::kr1upClick);
  connect(kr2up, &QToolButton::clicked, this, &TZerbin::kr2upClick);
  connect(kr3up, &QToolButton::clicked, this, &TZerbin::kr3upClick);
  connect(kr1dn, &QToolButton::clicked, this, &TZerbin::kr1dnClick);
  connect(kr2dn, &QToolButton::clicked, this, &TZerbin::kr2dnClick);
  connect(kr3dn, &QToolButton::clicked, this, &TZerbin::kr3dnClick);
  for (QLineEdit* box : rotorBoxes_) {
    connect(box, &QLineEdit::textChanged, this, &TZerbin::kr1Change);
  }
  arrows_ = {{{letter1, up1, dn1},
              {letter2, up2, dn2},
              {letter3, up3, dn3},
              {kr1, kr1up, kr1dn},
              {kr2, kr2up, kr2dn},
              {kr3, kr3up, kr3dn}}};
  for (const Arrows& arrows : arrows_) {
    arrows.box->installEventFilter(this);
    arrows.box->setStepper([this, &arrows](int value) { stepTo(arrows, value); });
  }

  connect(Exit1, &QAction::triggered, this, &TZerbin::Exit1Click);
  connect(z1, &QAction::triggered, this, &TZerbin::z1Click);
  connect(LetterPath1, &QAction::triggered, this, &TZerbin::LetterPath1Click);
  connect(UndoClear1, &QAction::triggered, this, &TZerbin::UndoClear1Click);
  connect(FindSettings1, &QAction::triggered, this, &TZerbin::FindSettings1Click);
  connect(CopySettings1, &QAction::triggered, this, &TZerbin::CopySettings1Click);
  connect(PasteSettings1, &QAction::triggered, this, &TZerbin::PasteSettings1Click);
  // The clear pane can change without a key the window sees (its own paste
  // and cut): the menu looks again before it opens.
  connect(Edit1, &QMenu::aboutToShow, this, [this] {
    if (!canUndoClear()) dropUndoClear();
  });
}

// The boxes as the machine stands when the window is created. The rotor
// check has not run yet, so the status box shows the flag as it is.
void TZerbin::showMachineState() {
  for (int slot = 0; slot < zerbin::kSlots; ++slot) {
    positionChanged(slot);
    rotorChanged(slot);
  }
  showRotorsValid(machine_.state().rotorsValid);
}

void TZerbin::showRotorsValid(bool valid) {
  krstatus->setText(valid ? QStringLiteral("ROT. VALID CONF.")
                          : QStringLiteral("ROT. INVALID CONF."));
  QPalette pal = krstatus->palette();
  pal.setColor(QPalette::Base, valid ? zerbin::ui::clLime() : zerbin::ui::clRed());
  krstatus->setPalette(pal);
}

// Up and Down in a position or rotor box press that selector's arrow button,
// so the keyboard runs the same handler, with the same signals, as the mouse.
// A letter typed in a position box presses the arrows until it shows.
bool TZerbin::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool up = key->key() == Qt::Key_Up;
    for (const Arrows& arrows : arrows_) {
      if (arrows.box != watched) continue;
      if ((up || key->key() == Qt::Key_Down) && modifiers == Qt::NoModifier) {
        (up ? arrows.up : arrows.down)->click();
        return true;
      }
      const bool positionBox = std::find(positionBoxes_.begin(), positionBoxes_.end(),
                                         arrows.box) != positionBoxes_.end();
      if (positionBox && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z &&
          (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        stepTo(arrows, key->key() - Qt::Key_A);
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Presses the box's arrows until it shows `value`, the short way round.
void TZerbin::stepTo(const Arrows& arrows, int value) {
  const int count = static_cast<int>(arrows.box->values().size());
  const int from = arrows.box->value();
  if (from < 0 || value < 0 || value >= count) return;
  const int ahead = (value - from + count) % count;
  const bool forward = ahead <= count / 2;
  for (int i = forward ? ahead : count - ahead; i > 0; --i)
    (forward ? arrows.up : arrows.down)->click();
}

// Machine and message reports -------------------------------------------------

void TZerbin::positionChanged(int slot) {
  positionBoxes_[slot]->setText(QString(QChar(u'A' + machine_.state().position[slot])));
}

void TZerbin::rotorChanged(int slot) {
  const std::string_view label = zerbin::RotorLabels[machine_.state().rotorType[slot]];
  showingRotor_ = true;
  rotorBoxes_[slot]->setText(QLatin1String(label));
  showingRotor_ = false;
}

void TZerbin::rotorsChecked(bool valid) {
  showRotorsValid(valid);
}

void TZerbin::cipherChanged(std::size_t unchangedPrefix) {
  const std::string& cipher = message_.cipherString();
  // Anything enciphered after a wipe ends the chance to take it back.
  if (!cipher.empty()) dropUndoClear();
  unchangedPrefix = std::min(unchangedPrefix, cipher.size());
  CipherText->replaceTail(
      static_cast<qsizetype>(unchangedPrefix),
      QString::fromLatin1(cipher.data() + unchangedPrefix,
                          static_cast<qsizetype>(cipher.size() - unchangedPrefix)));
}

// Handlers ----------------------------------------------------------------------

// Runs before the clear pane applies the key; the pane applies what this
// returns. Keys outside ASCII have no meaning to the machine.
QChar TZerbin::ClearTextKeyPress(QChar key) {
  dropUndoClear();
  if (key.unicode() >= 0x80) return key;
  std::optional<char> last;
  if (ClearText->length() > 0) last = zerbin::ui::MachineByte(ClearText->text().back());
  const char applied = message_.ClearTextKeyPress(static_cast<char>(key.unicode()), last);
  return {static_cast<char16_t>(static_cast<unsigned char>(applied))};
}

// A click in the clear pane starts a new message: both panes and the cipher
// string are wiped on purpose; the settings stay.
void TZerbin::ClearTextClick() {
  ClearAllClick();
}

// What is wiped is kept for Undo clear. A wipe of empty panes (a second click
// to put the caret back) keeps the earlier wipe's text.
void TZerbin::ClearAllClick() {
  if (ClearText->length() > 0 || !message_.cipherString().empty()) {
    wiped_ = Wiped{ClearText->text(), message_.snapshot()};
  }
  ClearText->clear();
  message_.ClearAll();
  UndoClear1->setEnabled(wiped_.has_value());
}

bool TZerbin::canUndoClear() const {
  return wiped_ && ClearText->length() == 0 && message_.cipherString().empty();
}

void TZerbin::dropUndoClear() {
  wiped_.reset();
  UndoClear1->setEnabled(false);
}

// The machine kept its positions through the wipe, so the message goes on
// as if it had never been wiped. The observers redraw the cipher pane and
// the letter path.
void TZerbin::UndoClear1Click() {
  if (!canUndoClear()) {
    dropUndoClear();
    return;
  }
  Wiped wiped = std::move(*wiped_);
  dropUndoClear();
  ClearText->setPlainText(wiped.clearText);
  message_.restore(std::move(wiped.message));
}

void TZerbin::CphAllClick() {
  message_.CipherAll(zerbin::ui::MachineBytes(ClearText->text()));
}

// Every rotor change the machine reports is followed by its own rotor check,
// so the box text the window writes for that report needs no second one; any
// other change of a rotor box's text runs the check here.
void TZerbin::kr1Change() {
  if (showingRotor_) return;
  machine_.CheckRotors();
}

void TZerbin::LScrambleClick() {
  if (letters_) letters_->exec();
}

void TZerbin::z1Click() {
  if (aboutme_) aboutme_->exec();
}

// Not modal: the window stays open beside this one while the user types. It
// is placed the first time only; later it opens where the user left it. It
// is made small enough for the screen first; its frame is not known before
// it is first shown, so it is taken to be as wide as this window's.
void TZerbin::LetterPath1Click() {
  if (!path_) return;
  if (!pathPlaced_) {
    pathPlaced_ = true;
    const QRect frame = frameGeometry();
    if (const QScreen* screen = this->screen()) {
      const QRect room = screen->availableGeometry();
      const QSize margins = frame.size() - size();
      path_->resize(zerbin::ui::FitInto(path_->size(), margins, room.size()));
      path_->move(zerbin::ui::PlaceBeside(frame, path_->size() + margins, room).topLeft());
    }
  }
  if (path_->isVisible()) path_->raise();
  path_->show();
  path_->activateWindow();
}

// The clear pane is where a received cipher text is pasted.
void TZerbin::FindSettings1Click() {
  if (find_) find_->openWith(ClearText->text());
}

// The settings as the line zerbin-cli reads: rotors, positions, plugboard.
void TZerbin::CopySettings1Click() {
  const std::string line = zerbin::FormatSettings(machine_.settings());
  QGuiApplication::clipboard()->setText(QString::fromLatin1(line.data(), qsizetype(line.size())));
}

// Applied in one call, which the machine reports as the arrows and the
// plugboard window would; a line that cannot be read changes nothing.
void TZerbin::PasteSettings1Click() {
  const QString text = QGuiApplication::clipboard()->text().trimmed();
  const zerbin::SettingsParse parsed = zerbin::ParseSettings(text.toStdString());
  if (!parsed.settings) {
    notice_(this, windowTitle(),
            tr("Cannot paste settings:\n%1.").arg(QString::fromStdString(parsed.error)));
    return;
  }
  machine_.applySettings(*parsed.settings);
}

void TZerbin::CopyBtnClick() {
  CipherText->selectAll();
  CipherText->copy();
}

void TZerbin::PasteBtnClick() {
  dropUndoClear();
  ClearText->paste();
}

void TZerbin::FileOpenItemClick() {
  const QString fileName = OpenDialog ? OpenDialog(this) : QString();
  if (fileName.isEmpty()) return;
  QString reason;
  if (!openIntoClearPane(fileName, reason)) {
    notice_(this, windowTitle(),
            tr("Cannot open file %1:\n%2.").arg(QDir::toNativeSeparators(fileName), reason));
  }
}

void TZerbin::FileSaveItemClick() {
  const QString fileName = SaveDialog ? SaveDialog(this) : QString();
  if (fileName.isEmpty()) return;
  QString reason;
  if (!saveCipherPane(fileName, reason)) {
    notice_(this, windowTitle(),
            tr("Cannot save file %1:\n%2.").arg(QDir::toNativeSeparators(fileName), reason));
  }
}

// The cipher pane as plain text, all or nothing: a failed save leaves the
// target as it was.
bool TZerbin::saveCipherPane(const QString& fileName, QString& reason) {
  return zerbin::ui::WriteWholeFile(fileName, CipherText->text().toUtf8(), reason);
}

// The file's text replaces the clear pane, as a paste would: nothing is
// enciphered. On refusal the pane keeps its text.
bool TZerbin::openIntoClearPane(const QString& fileName, QString& reason) {
  // Opening a FIFO waits for a writer, and a device may never end: only
  // regular files are read.
  const QFileInfo info(fileName);
  if (info.exists() && !info.isFile() && !info.isDir()) {
    reason = tr("it is not a regular file");
    return false;
  }
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    reason = file.errorString();
    return false;
  }
  constexpr qint64 kMiB = qint64{1} << 20;
  static_assert(kMaxOpenBytes % kMiB == 0);
  const QString tooLarge = tr("the file is larger than %1 MiB").arg(kMaxOpenBytes / kMiB);
  if (file.size() > kMaxOpenBytes) {
    reason = tooLarge;
    return false;
  }
  const QByteArray data = file.read(kMaxOpenBytes + 1);  // the file may have grown
  if (file.error() != QFileDevice::NoError) {
    reason = file.errorString();
    return false;
  }
  if (data.size() > kMaxOpenBytes) {
    reason = tooLarge;
    return false;
  }
  using zerbin::ui::FileText;
  const FileText decoded = zerbin::ui::DecodeFileText(data);
  switch (decoded.refusal) {
    case FileText::Refusal::None:
      break;
    case FileText::Refusal::NulBytes:
      reason = tr("the file holds NUL bytes, so it is not text");
      return false;
    case FileText::Refusal::NotMarkedEncoding:
      reason = tr("the file starts with a %1 byte-order mark but is not %1 text")
                   .arg(QLatin1String(QStringConverter::nameForEncoding(*decoded.marked)));
      return false;
  }
  dropUndoClear();
  ClearText->setPlainText(decoded.text);
  return true;
}

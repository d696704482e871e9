// SPDX-License-Identifier: MIT
// The main window: the clear and cipher panes, the position and rotor
// selectors with the validity box, the toolbar, the menu and the status bar.
// The window holds no machine: the start-up object owns the machine and the
// message and hands the window references; its handlers call them, and it
// redraws when they report a change.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <optional>

#include "core/machine.h"
#include "core/message.h"
#include "ui/Notice.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace zerbin::ui {
class SelectorBox;
class TextPane;
}  // namespace zerbin::ui

class TLetters;
class TAboutme;
class TFindSettings;

class TZerbin : public QMainWindow,
                private zerbin::MachineObserver,
                private zerbin::MessageObserver {
  Q_OBJECT

 public:
  // Asks for the name of a file to open or save to; an empty name means
  // cancelled.
  using FileChooser = std::function<QString(QWidget* parent)>;

  TZerbin(zerbin::Machine& machine, zerbin::Message& message, QWidget* parent = nullptr);
  ~TZerbin() override;

  // The plugboard window and the About box, created after this window.
  void setSecondaryWindows(TLetters* letters, TAboutme* aboutme);
  // The letter-path window, shown beside this one from the View menu.
  void setPathWindow(QWidget* path) { path_ = path; }
  // The Find settings window, opened from the Tools menu.
  void setFindWindow(TFindSettings* find) { find_ = find; }
  void setOpenDialog(FileChooser chooser) { OpenDialog = std::move(chooser); }
  void setSaveDialog(FileChooser chooser) { SaveDialog = std::move(chooser); }
  void setNotice(zerbin::ui::Notice notice) { notice_ = std::move(notice); }

  // Files larger than this are not opened.
  static constexpr qint64 kMaxOpenBytes = qint64{16} << 20;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Event handlers, named after their control and event. They answer the
  // controls' signals only: tests and tools press the controls by name.
  QChar ClearTextKeyPress(QChar key);
  void ClearTextClick();
  void ClearAllClick();
  void CphAllClick();
  void kr1Change();
  void up1Click() { machine_.PositionUp(0); }
  void up2Click() { machine_.PositionUp(1); }
  void up3Click() { machine_.PositionUp(2); }
  void dn1Click() { machine_.PositionDown(0); }
  void dn2Click() { machine_.PositionDown(1); }
  void dn3Click() { machine_.PositionDown(2); }
  void kr1upClick() { machine_.RotorUp(0); }
  void kr2upClick() { machine_.RotorUp(1); }
  void kr3upClick() { machine_.RotorUp(2); }
  void kr1dnClick() { machine_.RotorDown(0); }
  void kr2dnClick() { machine_.RotorDown(1); }
  void kr3dnClick() { machine_.RotorDown(2); }
  void LScrambleClick();
  void CopyBtnClick();
  void PasteBtnClick();
  void FileOpenItemClick();
  void FileSaveItemClick();
  void FileExitItemClick() { close(); }
  void Exit1Click() { close(); }
  void z1Click();
  void LetterPath1Click();
  void FindSettings1Click();
  // Brings back the panes and the message a wipe took, while nothing has
  // been typed since.
  void UndoClear1Click();
  void CopySettings1Click();
  void PasteSettings1Click();

  void createClientArea();
  void createSpeedPanel();
  void createFocusControls();
  void createCaptions();
  void createSelectors();
  void createMenus();
  void connectHandlers();
  void showMachineState();
  void showRotorsValid(bool valid);
  bool openIntoClearPane(const QString& fileName, QString& reason);
  bool saveCipherPane(const QString& fileName, QString& reason);
  bool canUndoClear() const;
  void dropUndoClear();

  void positionChanged(int slot) override;
  void rotorChanged(int slot) override;
  void rotorsChecked(bool valid) override;
  void cipherChanged(std::size_t unchangedPrefix) override;

  zerbin::Machine& machine_;
  zerbin::Message& message_;
  TLetters* letters_ = nullptr;
  TAboutme* aboutme_ = nullptr;
  QWidget* path_ = nullptr;
  TFindSettings* find_ = nullptr;
  bool pathPlaced_ = false;
  zerbin::ui::Notice notice_;
  FileChooser OpenDialog;
  FileChooser SaveDialog;
  // What the last wipe took: the clear pane's text and the message's state.
  struct Wiped {
    QString clearText;
    zerbin::MessageSnapshot message;
  };
  std::optional<Wiped> wiped_;
  // Set while the window writes a rotor box for the machine's report, which
  // the machine's own rotor check follows.
  bool showingRotor_ = false;

  // The controls, under their names; tests and tools find them by name.
  QWidget* client = nullptr;
  QFrame* SpeedPanel = nullptr;
  QToolButton* OpenBtn = nullptr;
  QToolButton* SaveBtn = nullptr;
  QToolButton* CutBtn = nullptr;
  QToolButton* CopyBtn = nullptr;
  QToolButton* PasteBtn = nullptr;
  QToolButton* ExitBtn = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  zerbin::ui::TextPane* ClearText = nullptr;
  zerbin::ui::TextPane* CipherText = nullptr;
  QPushButton* ClearAll = nullptr;
  QPushButton* CphAll = nullptr;
  QFrame* Bevel1 = nullptr;
  QFrame* Bevel2 = nullptr;
  QFrame* Bevel3 = nullptr;
  QFrame* Bevel4 = nullptr;
  QFrame* Bevel5 = nullptr;
  QFrame* Bevel6 = nullptr;
  zerbin::ui::SelectorBox* letter1 = nullptr;
  zerbin::ui::SelectorBox* letter2 = nullptr;
  zerbin::ui::SelectorBox* letter3 = nullptr;
  QToolButton* up1 = nullptr;
  QToolButton* up2 = nullptr;
  QToolButton* up3 = nullptr;
  QToolButton* dn1 = nullptr;
  QToolButton* dn2 = nullptr;
  QToolButton* dn3 = nullptr;
  zerbin::ui::SelectorBox* kr1 = nullptr;
  zerbin::ui::SelectorBox* kr2 = nullptr;
  zerbin::ui::SelectorBox* kr3 = nullptr;
  QToolButton* kr1up = nullptr;
  QToolButton* kr2up = nullptr;
  QToolButton* kr3up = nullptr;
  QToolButton* kr1dn = nullptr;
  QToolButton* kr2dn = nullptr;
  QToolButton* kr3dn = nullptr;
  QLineEdit* krstatus = nullptr;
  QPushButton* LScramble = nullptr;
  QStatusBar* StatusBar = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QMenu* File1 = nullptr;
  QAction* Open1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* Edit1 = nullptr;
  QAction* UndoClear1 = nullptr;
  QAction* CopySettings1 = nullptr;
  QAction* PasteSettings1 = nullptr;
  QMenu* View1 = nullptr;
  QAction* LetterPath1 = nullptr;
  QMenu* Tools1 = nullptr;
  QAction* FindSettings1 = nullptr;
  QMenu* x1 = nullptr;
  QAction* z1 = nullptr;

  std::array<zerbin::ui::SelectorBox*, zerbin::kSlots> positionBoxes_{};
  // Each selector box with the arrow buttons its Up and Down keys press.
  struct Arrows {
    zerbin::ui::SelectorBox* box;
    QToolButton* up;
    QToolButton* down;
  };
  std::array<Arrows, std::size_t{2} * zerbin::kSlots> arrows_{};
  void stepTo(const Arrows& arrows, int value);
  std::array<zerbin::ui::SelectorBox*, zerbin::kSlots> rotorBoxes_{};
};

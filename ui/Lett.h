// SPDX-License-Identifier: MIT
// The plugboard window: letters are paired by clicking their labels, and the
// plugboard alphabet is reset, copied and pasted. It edits the machine's
// alphabet in place and shows it whenever the machine reports a change.
#pragma once

#include <QDialog>
#include <array>

#include "core/machine.h"
#include "ui/Notice.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zerbin::ui {
class ClickLabel;
}

class TLetters : public QDialog, private zerbin::MachineObserver {
  Q_OBJECT

 public:
  // The alphabet box keeps this many characters of a paste; the machine
  // takes the first 26 of them.
  static constexpr int kPasteKept = 1000;

  explicit TLetters(zerbin::Machine& machine, QWidget* parent = nullptr);
  ~TLetters() override;

  void setNotice(zerbin::ui::Notice notice) { notice_ = std::move(notice); }

  // The handler of Label1Click ... Label26Click: picks the letter of `index`.
  void LabelClick(int index);
  void ResetClick();
  void CopyButtonClick();
  void PasteButtonClick();
  void ConfirmClick() { accept(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool pressKey(const QKeyEvent* event);
  void createLetterLabels();
  void createControls();
  void connectHandlers();
  void setLabelColour(int index, const QColor& colour);
  void FormCreate() { showAlphabet(); }
  void showAlphabet();
  void alphabetChanged() override { showAlphabet(); }

  // The controls, under their names (tests find them by name); Labels[n - 1] is LabelN.
  std::array<zerbin::ui::ClickLabel*, 26> Labels{};
  QLabel* Label27 = nullptr;
  QLabel* Label28 = nullptr;
  QLineEdit* alphabet_edit = nullptr;
  QPushButton* Confirm = nullptr;
  QToolButton* PasteButton = nullptr;
  QToolButton* CopyButton = nullptr;
  QPushButton* Reset = nullptr;

  zerbin::Machine& machine_;
  zerbin::ui::Notice notice_;
  // The pair being formed; kept while the window is hidden and over Reset.
  int clickCount_ = 0;
  int firstIndex_ = 0;
  int secondIndex_ = 1;
};

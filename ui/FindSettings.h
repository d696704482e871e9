// SPDX-License-Identifier: MIT
// The "Find settings" window: searches for the rotors, start positions and
// plugboard of a cipher text, as zerbin-find does, off the GUI thread, and
// applies what it finds to the machine in one call.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <span>
#include <vector>

#include "core/machine.h"
#include "core/message.h"
#include "core/settings.h"
#include "search/find.h"

class FindWorker;
namespace zerbin::ui {
class TextPane;
}
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TFindSettings : public QDialog {
  Q_OBJECT

 public:
  TFindSettings(zerbin::Machine& machine, zerbin::Message& message, QWidget* parent = nullptr);
  ~TFindSettings() override;

  // Shows the window with `cipherText` to search (the clear pane's text).
  void openWith(const QString& cipherText);
  // Changes the options of every search before it starts; tests narrow the
  // search with it so that it stays quick.
  void setOptionsHook(std::function<void(zerbin::search::FindOptions&)> hook) {
    optionsHook_ = std::move(hook);
  }
  bool searching() const { return searching_; }

  void FindStartClick();
  void FindApplyClick();

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void createControls();
  void startSearch();
  void showProgress(const QString& stage, double fraction);
  void showResult(const zerbin::search::FindResult& result);
  void showRefusal(const QString& why);
  void setSearching(bool searching);
  void showChoices(std::vector<zerbin::MachineSettings> choices,
                   std::span<const zerbin::search::Rival> rivals = {});

  zerbin::Machine& machine_;
  FindWorker* worker_ = nullptr;
  std::function<void(zerbin::search::FindOptions&)> optionsHook_;
  // The answer, then the close rivals shown: what Apply can apply.
  std::vector<zerbin::MachineSettings> found_;
  std::string searchedText_;  // the cipher text as read, for the decipherment
  QElapsedTimer elapsed_;
  bool searching_ = false;

  QLabel* FindCipherLabel = nullptr;
  QLabel* FindCribLabel = nullptr;
  QLabel* FindAtLabel = nullptr;
  zerbin::ui::TextPane* FindCipher = nullptr;
  QLineEdit* FindCrib = nullptr;
  QLineEdit* FindAt = nullptr;
  QPushButton* FindStart = nullptr;
  QProgressBar* FindProgress = nullptr;
  zerbin::ui::TextPane* FindResult = nullptr;
  QLabel* FindChoiceLabel = nullptr;
  QComboBox* FindChoice = nullptr;
  QPushButton* FindApply = nullptr;
  QPushButton* FindClose = nullptr;
};

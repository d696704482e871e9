// SPDX-License-Identifier: MIT
// The letter-path window: draws how the last key travelled through the
// plugboard, the three rotors and the reflector and back, beside the main
// window. It follows the machine and the message through their observers and
// reads the path from the core; it computes nothing itself.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/letter_trace.h"
#include "core/machine.h"
#include "core/message.h"
#include "ui/Notice.h"

class QAction;
class QPainter;
class QPalette;

namespace zerbin::ui {

// What the window shows: the machine's settings and, after a key, its path.
struct LetterPathModel {
  MachineState state;
  std::optional<LetterTrace> trace;  // none after a change without a key
  char clear = 0;                    // the character the key was pressed for
};

// The two path colours for a background: each keeps a contrast of at least
// 4.5:1 to it, on light and on dark palettes.
struct PathColours {
  QColor in;
  QColor back;
};
PathColours PathColoursOn(const QColor& background);

// Draws the model into `size` (logical units), scaled to fit and centred:
// the backdrop that stays from key to key, then the path over it.
void PaintBackdrop(QPainter& painter, QSizeF size, const QPalette& palette);
void PaintPath(QPainter& painter, QSizeF size, const LetterPathModel& model,
               const QPalette& palette);
void PaintLetterPath(QPainter& painter, QSizeF size, const LetterPathModel& model,
                     const QPalette& palette);

}  // namespace zerbin::ui

class TLetterPath : public QWidget,
                    private zerbin::MachineObserver,
                    private zerbin::MessageObserver {
  Q_OBJECT

 public:
  // Asks for the name of a picture file to write; an empty name means cancelled.
  using FileChooser = std::function<QString(QWidget* parent)>;

  TLetterPath(zerbin::Machine& machine, zerbin::Message& message, QWidget* parent = nullptr);
  ~TLetterPath() override;

  const zerbin::ui::LetterPathModel& model() const { return model_; }
  // The stages in words, as the screen reader hears them.
  QString stageText() const;

  void setSaveDialog(FileChooser chooser) { SaveDialog = std::move(chooser); }
  void setNotice(zerbin::ui::Notice notice) { notice_ = std::move(notice); }
  void setQuestion(zerbin::ui::Question question) { question_ = std::move(question); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // "Save picture..." (the action SavePicture, Ctrl+S and the context menu):
  // SVG or PNG by the name's ending (SVG when it has none; the file so named
  // is replaced only once the user agrees).
  void SavePictureClick();
  bool savePicture(const QString& fileName, QString& reason) const;

  void positionChanged(int slot) override;
  void rotorChanged(int slot) override;
  void rotorsChecked(bool valid) override;
  void alphabetChanged() override;
  void cipherChanged(std::size_t unchangedPrefix) override;

  void settingsChanged();
  void shown();

  zerbin::Machine& machine_;
  zerbin::Message& message_;
  zerbin::ui::LetterPathModel model_;
  zerbin::ui::Notice notice_;
  zerbin::ui::Question question_;
  FileChooser SaveDialog;
  QPixmap backdrop_;
  QAction* SavePicture = nullptr;
  QAction* ClosePath = nullptr;
};

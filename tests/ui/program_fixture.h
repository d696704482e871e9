// SPDX-License-Identifier: MIT
// Helpers shared by the widget tests.
#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <string>
#include <string_view>

#include "core/machine.h"
#include "core/punctuation.h"
#include "ui/Startup.h"
#include "ui/TextPane.h"

namespace zerbin::test {

template <class T = QWidget>
T* Child(const QObject* window, const char* name) {
  return window->findChild<T*>(QLatin1String(name));
}

// The names of the widgets the Tab key visits inside `area`, in order,
// starting after `from`.
inline QStringList TabOrder(QWidget* area, QWidget* from) {
  QStringList names;
  for (QWidget* w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(area) && area->isAncestorOf(w)) {
      names << w->objectName();
    }
  }
  return names;
}

inline QString PaneText(const QObject* window, const char* name) {
  const auto* pane = Child<ui::TextPane>(window, name);
  return pane ? pane->text() : QStringLiteral("<no pane %1>").arg(QLatin1String(name));
}

// The offscreen platform warns on every fixed-size window; nothing to see.
inline void QuietSizeHintWarnings() {
  static const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.contains(QLatin1String("propagateSizeHints")))
          previous(type, context, message);
      });
}

// The windows as the program creates them, with message boxes recorded
// instead of shown.
struct Program {
  Program() {
    const auto record = [this](QWidget*, const QString&, const QString& text) { notices << text; };
    windows.main().setNotice(record);
    windows.letters().setNotice(record);
    windows.main().show();
    exposed = QTest::qWaitForWindowExposed(&windows.main());
  }

  TZerbin& main() { return windows.main(); }
  TLetters& letters() { return windows.letters(); }
  TAboutme& aboutme() { return windows.aboutme(); }
  Machine& machine() { return windows.machine(); }
  Message& message() { return windows.message(); }

  void click(const char* name) {
    auto* widget = Child(&windows.main(), name);
    QVERIFY2(widget, name);
    QTest::mouseClick(widget, Qt::LeftButton);
  }

  bool quiet = (QuietSizeHintWarnings(), true);
  ui::ZerbinWindows windows;
  QStringList notices;
  bool exposed = false;
};

// What the machine gives for `clear` typed key by key from the given setting,
// worked out on a machine of its own.
inline QString Encipher(std::array<int, 3> types, std::array<int, 3> positions,
                        std::string_view clear, const Alphabet* alphabet = nullptr) {
  Machine machine;
  for (int slot = 0; slot < kSlots; ++slot) {
    machine.setRotorType(slot, types[slot]);
    machine.setPosition(slot, positions[slot]);
  }
  if (alphabet) machine.setAlphabet(*alphabet);
  std::string out;
  for (char c : clear) {
    if (IsLower(c)) c = static_cast<char>(c - 32);
    if (IsCapital(c)) {
      out += machine.EncipherLetter(c);
    } else if (const auto code = CodeFor(c)) {
      for (char letter : *code) out += machine.EncipherLetter(letter);
    }
  }
  return QString::fromStdString(out);
}

}  // namespace zerbin::test

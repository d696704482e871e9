// SPDX-License-Identifier: MIT
#include "core/message.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

#include "core/batch_run.h"

namespace zerbin {

Message::Message(Machine& machine) : machine_(machine) {}

void Message::addObserver(MessageObserver* observer) {
  observers_.push_back(observer);
}

void Message::removeObserver(MessageObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Message::notify(std::size_t unchangedPrefix) {
  for (auto* o : observers_) o->cipherChanged(unchangedPrefix);
}

void Message::appendLetter(char y) {
  cipherString_.push_back(y);
  notify(cipherString_.size() - 1);
}

char Message::ClearTextKeyPress(char key, std::optional<char> lastClearChar) {
  if (IsLower(key)) key = static_cast<char>(key - 32);
  const bool valid = machine_.state().rotorsValid;
  if (key == kBackspace) {
    // With an empty clear pane there is no character to undo.
    if (valid && !cipherString_.empty() && lastClearChar) {
      const char last = *lastClearChar;
      if (CodeFor(last)) {
        for (int i = 0; i < 3; ++i) UndoLetter();
      } else if (IsCapital(last)) {
        UndoLetter();
      }
    }
    return key;
  }
  if (!valid) return key;
  if (IsCapital(key)) {
    lastKey_ = MachineKey{key, key};
    appendLetter(machine_.EncipherLetter(key));
  } else if (const auto code = CodeFor(key)) {
    for (char letter : *code) {
      lastKey_ = MachineKey{letter, key};
      appendLetter(machine_.EncipherLetter(letter));
    }
  }
  return key;
}

// The last character of the run that moved the machine; found from the end,
// so a run costs this only for the characters it skipped there.
void Message::rememberLastKey(std::string_view clearText) {
  for (auto it = clearText.rbegin(); it != clearText.rend(); ++it) {
    const char c = IsLower(*it) ? static_cast<char>(*it - 32) : *it;
    if (IsCapital(c)) {
      lastKey_ = MachineKey{c, c};
      return;
    }
    if (const auto code = CodeFor(c)) {
      lastKey_ = MachineKey{(*code)[2], c};
      return;
    }
  }
}

void Message::UndoLetter() {
  lastKey_.reset();
  machine_.UnstepRotors();
  if (!cipherString_.empty()) cipherString_.pop_back();
  notify(cipherString_.size());
}

void Message::ClearAll() {
  cipherString_.clear();
  forgotten_ = 0;
  lastKey_.reset();
  notify(0);
}

MessageSnapshot Message::snapshot() const {
  return {cipherString_, forgotten_, foldState_, lastKey_};
}

void Message::restore(MessageSnapshot snapshot) {
  cipherString_ = std::move(snapshot.cipherString);
  forgotten_ = snapshot.forgotten;
  foldState_ = snapshot.foldState;
  lastKey_ = snapshot.lastKey;
  notify(0);
}

void Message::CipherAll(std::string_view clearText) {
  // With an invalid rotor choice every character is skipped.
  if (!machine_.state().rotorsValid || clearText.empty()) return;

  const LetterTable& table = machine_.letterTable();
  const std::size_t start = cipherString_.size();
  batch::Cursor cursor{.row = table.row(machine_.positionIndex()),
                       .first = table.begin(),
                       .last = table.end(),
                       .before = forgotten_,
                       .state = foldState_,
                       .unchanged = start};
  batch::Run(cursor, cipherString_, clearText);

  foldState_ = cursor.state;
  rememberLastKey(clearText);
  machine_.setPositionIndex(static_cast<int>((cursor.row - table.begin()) / kLetters));
  if (cipherString_.size() != start || cursor.unchanged != start) notify(cursor.unchanged);
}

std::string_view Message::settledCipher() const {
  const std::size_t n = cipherString_.size() > 2 ? cipherString_.size() - 2 : 0;
  return {cipherString_.data(), n};
}

void Message::forgetSettled(std::size_t count) {
  assert(count <= settledCipher().size());
  cipherString_.erase(0, count);
  forgotten_ += count;
}

}  // namespace zerbin

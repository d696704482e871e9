// SPDX-License-Identifier: MIT
#include "core/message.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

#include "core/batch_run.h"

namespace zerbin {

// Keeps the cipher string in step with the machine. Typed keys go letter by letter through
// EncipherLetter, while CipherAll runs a whole text over the machine's letter table and sets the
// final position afterwards. Both ways record the last key and then tell observers from which
// index the string may differ. The machine is held by reference, so it must outlive the message.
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
  key = ToCapital(key);
  const bool valid = machine_.state().rotorsValid;
  if (key == kBackspace) {
    // With an empty clear pane there is no character to undo.
    if (valid && !cipherString_.empty() && lastClearChar) {
      // As many steps back as the character took forward.
      const std::size_t steps = MachineLettersOf(*lastClearChar).size();
      // A space went in as S, P, C, so it takes three undos; a character that gives no letters
      // takes none.
      for (std::size_t i = 0; i < steps; ++i) UndoLetter();
    }
    return key;
  }
  if (!valid) return key;
  for (const char letter : MachineLettersOf(key)) {
    // Set before appendLetter, which notifies at once: an observer reading lastKey() then sees the
    // key that belongs to the new letter.
    lastKey_ = MachineKey{letter, key};
    appendLetter(machine_.EncipherLetter(letter));
  }
  return key;
}

// The last character of the run that moved the machine; found from the end,
// so a run costs this only for the characters it skipped there.
void Message::rememberLastKey(std::string_view clearText) {
  const auto last = std::find_if(clearText.rbegin(), clearText.rend(), [](char typed) {
    return !MachineLettersOf(ToCapital(typed)).empty();
  });
  if (last == clearText.rend()) return;
  const char c = ToCapital(*last);
  // For "A.#" the search stops at the full stop, and the stored pair is P, the end of its group
  // STP, with '.'.
  lastKey_ = MachineKey{MachineLettersOf(c).back(), c};
}

void Message::UndoLetter() {
  lastKey_.reset();
  machine_.UnstepRotors();
  if (!cipherString_.empty()) cipherString_.pop_back();
  // What is left after the pop is all unchanged, so views only drop their tail.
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
  // Rows are kLetters entries apart, so an offset of 52 from the table's start is position index
  // 2.
  machine_.setPositionIndex(static_cast<int>((cursor.row - table.begin()) / kLetters));
  // The size alone can't show a change: "SP" followed by the output "CA" can fold to " A", again
  // two characters but different from index 0.
  if (cipherString_.size() != start || cursor.unchanged != start) notify(cursor.unchanged);
}

std::string_view Message::settledCipher() const {
  // The test keeps the unsigned subtraction from wrapping when fewer than two characters are held.
  const std::size_t n = cipherString_.size() > 2 ? cipherString_.size() - 2 : 0;
  return {cipherString_.data(), n};
}

void Message::forgetSettled(std::size_t count) {
  assert(count <= settledCipher().size());
  cipherString_.erase(0, count);
  // Keeps the count of erased characters, which CipherAll hands to the batch cursor as `before`.
  forgotten_ += count;
}

}  // namespace zerbin

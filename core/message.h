// SPDX-License-Identifier: MIT
// Message handling: the cipher string, the key handler with its Backspace
// rule, and the one-go encipherment that folds code groups back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine.h"
#include "core/punctuation.h"

namespace zerbin {

class MessageObserver {
 public:
  virtual ~MessageObserver() = default;
  // The cipher string changed; its first `unchangedPrefix` characters are as
  // they were, so a view can drop the rest of what it shows and append the tail.
  virtual void cipherChanged(std::size_t unchangedPrefix) = 0;
};

inline constexpr char kBackspace = '\b';

// The last letter the message fed to the machine, and the clear character it
// was fed for: the letter itself, or the character whose code group it ends.
struct MachineKey {
  char letter;
  char clear;
};

// Everything ClearAll resets, so that a wipe can be taken back. The machine
// is not part of it: a wipe leaves the positions where they are.
struct MessageSnapshot {
  std::string cipherString;
  std::size_t forgotten = 0;
  int foldState = 0;
  std::optional<MachineKey> lastKey;
};

class Message {
 public:
  explicit Message(Machine& machine);

  const std::string& cipherString() const { return cipherString_; }
  int foldState() const { return foldState_; }
  // Set whenever the cipher string grows, to the key pressed at the present
  // positions; empty after UndoLetter and ClearAll.
  std::optional<MachineKey> lastKey() const { return lastKey_; }

  void addObserver(MessageObserver* observer);
  void removeObserver(MessageObserver* observer);

  // A key typed into the clear pane, before the pane inserts it. lastClearChar
  // is the pane's last character, empty when the pane is empty (a character
  // the machine does not know may be passed as any byte outside ASCII).
  // Returns the character the pane inserts (or the Backspace it applies).
  char ClearTextKeyPress(char key, std::optional<char> lastClearChar);

  void UndoLetter();
  // Empties the cipher string; positions, rotors, plugboard and the fold
  // state stay.
  void ClearAll();

  // The message's own state, and putting it back; observers hear the whole
  // cipher string as changed.
  MessageSnapshot snapshot() const;
  void restore(MessageSnapshot snapshot);

  // Enciphers a whole clear text, appending to the cipher string and folding
  // code groups as they come out. Observers hear once, at the end.
  void CipherAll(std::string_view clearText);

  // For streaming: the part of the cipher string no later fold can touch (a
  // fold reaches back two characters), and forgetting it once written out.
  // After forgetting, only CipherAll and ClearAll may follow.
  std::string_view settledCipher() const;
  void forgetSettled(std::size_t count);

 private:
  void notify(std::size_t unchangedPrefix);
  void appendLetter(char y);
  void rememberLastKey(std::string_view clearText);

  Machine& machine_;
  std::string cipherString_;
  std::size_t forgotten_ = 0;  // characters already written out by a streaming caller
  int foldState_ = 0;
  std::optional<MachineKey> lastKey_;
  std::vector<MessageObserver*> observers_;
};

}  // namespace zerbin

#include "core/message.h"

#include <algorithm>
#include <cassert>

namespace zerbin {

namespace {

constexpr std::uint8_t kSkip = 0xFF;
constexpr std::uint8_t kFirstCode = kLetters;

// What each byte of a clear text is: a letter index 0..25 (either case), a
// punctuation code (kFirstCode + its row), or a byte the machine skips.
constexpr std::array<std::uint8_t, 256> MakeClasses() {
  std::array<std::uint8_t, 256> classes{};
  for (auto& c : classes) c = kSkip;
  for (int i = 0; i < kLetters; ++i) {
    classes['A' + i] = static_cast<std::uint8_t>(i);
    classes['a' + i] = static_cast<std::uint8_t>(i);
  }
  for (std::size_t i = 0; i < PunctuationCodes.size(); ++i) {
    classes[static_cast<unsigned char>(PunctuationCodes[i].clear)] =
        static_cast<std::uint8_t>(kFirstCode + i);
  }
  return classes;
}
constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

constexpr std::array<std::array<std::uint8_t, 3>, PunctuationCodes.size()> MakeCodeIndices() {
  std::array<std::array<std::uint8_t, 3>, PunctuationCodes.size()> out{};
  for (std::size_t i = 0; i < PunctuationCodes.size(); ++i) {
    for (int j = 0; j < 3; ++j)
      out[i][j] = static_cast<std::uint8_t>(PunctuationCodes[i].code[j] - 'A');
  }
  return out;
}
constexpr auto kCodeIndices = MakeCodeIndices();

// The folding automaton. An entry below kFoldStates is the next state; an
// entry with kFold set completes a group and carries the folded character.
constexpr int kFoldStates = 8;
constexpr std::uint8_t kFold = 0x80;

struct Transition {
  int state;
  char letter;
  std::uint8_t to;  // next state, or kFold | character
};

constexpr std::uint8_t FoldTo(char c) {
  return static_cast<std::uint8_t>(kFold | c);
}

constexpr Transition kTransitions[] = {
    {0, 'Q', 4},
    {0, 'S', 1},  //
    {1, 'P', 3},
    {1, 'Q', 4},
    {1, 'S', 1},
    {1, 'T', 2},  //
    {2, 'P', FoldTo('.')},
    {2, 'S', 1},  //
    {3, 'C', FoldTo(' ')},
    {3, 'S', 1},  //
    {4, 'P', 6},
    {4, 'Q', 4},
    {4, 'S', 5},
    {4, 'Z', 7},  //
    {5, 'L', FoldTo('?')},
    {5, 'P', 3},
    {5, 'Q', 4},
    {5, 'S', 1},
    {5, 'T', 2},  //
    {6, 'F', FoldTo('\'')},
    {6, 'Q', 4},  //
    {7, 'Q', 4},
};

using FoldTable = std::array<std::array<std::uint8_t, kLetters>, kFoldStates>;

constexpr FoldTable MakeFoldTable() {
  FoldTable table{};  // every other letter leads to state 0
  for (const auto& t : kTransitions) table[t.state][t.letter - 'A'] = t.to;
  for (int d = 0; d < 10; ++d) table[7][d] = FoldTo(static_cast<char>('0' + d));
  return table;
}
constexpr FoldTable kFoldTable = MakeFoldTable();

}  // namespace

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
    appendLetter(machine_.EncipherLetter(key));
  } else if (const auto code = CodeFor(key)) {
    for (char letter : *code) appendLetter(machine_.EncipherLetter(letter));
  }
  return key;
}

void Message::UndoLetter() {
  machine_.UnstepRotors();
  if (!cipherString_.empty()) cipherString_.pop_back();
  notify(cipherString_.size());
}

void Message::ClearAll() {
  cipherString_.clear();
  forgotten_ = 0;
  notify(0);
}

void Message::FoldLetter(char y) {
  const std::uint8_t to = kFoldTable[foldState_][y - 'A'];
  if (!(to & kFold)) {
    foldState_ = to;
    return;
  }
  foldState_ = 0;
  // A group seen across a clearing or a Backspace may find fewer than three
  // characters to replace; then it is simply not folded.
  if (cipherString_.size() + forgotten_ < 3) return;
  assert(cipherString_.size() >= 3);
  cipherString_.resize(cipherString_.size() - 3);
  cipherString_.push_back(static_cast<char>(to & ~kFold));
}

void Message::CipherAll(std::string_view clearText) {
  // With an invalid rotor choice every character is skipped.
  if (!machine_.state().rotorsValid || clearText.empty()) return;

  const LetterTable& table = machine_.letterTable();
  const std::uint8_t* const first = table.begin();
  const std::uint8_t* const last = table.end();
  const std::uint8_t* row = table.row(machine_.positionIndex());

  const std::size_t start = cipherString_.size();
  std::size_t unchanged = start;
  // At most three letters per clear character; trimmed below.
  cipherString_.resize(start + 3 * clearText.size());
  char* const base = cipherString_.data();
  char* out = base + start;
  // Characters of the cipher string before `base`, for the fold's length check.
  const std::size_t before = forgotten_;
  int state = foldState_;

  for (const char ch : clearText) {
    const std::uint8_t k = kClasses[static_cast<unsigned char>(ch)];
    if (k < kLetters) {
      row += kLetters;
      if (row == last) row = first;
      const std::uint8_t y = row[k];
      *out++ = static_cast<char>('A' + y);
      const std::uint8_t to = kFoldTable[state][y];
      if (!(to & kFold)) {
        state = to;
        continue;
      }
      state = 0;
      const auto length = static_cast<std::size_t>(out - base);
      if (length + before < 3) continue;
      assert(length >= 3);
      out -= 3;
      *out++ = static_cast<char>(to & ~kFold);
      unchanged = std::min(unchanged, length - 3);
    } else if (k != kSkip) {
      for (const std::uint8_t letter : kCodeIndices[k - kFirstCode]) {
        row += kLetters;
        if (row == last) row = first;
        *out++ = static_cast<char>('A' + row[letter]);
      }
    }
  }

  cipherString_.resize(static_cast<std::size_t>(out - base));
  foldState_ = state;
  machine_.setPositionIndex(static_cast<int>((row - first) / kLetters));
  if (cipherString_.size() != start || unchanged != start) notify(unchanged);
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

// SPDX-License-Identifier: MIT
// Key presses into the clear pane through KeyReplay, as zerbin-cli --keys
// feeds them: every byte is a key (8 is Backspace, a byte from 0x80 up a
// character outside ASCII), the replay keeping the clear text as the pane
// would: line breaks as '\n', other control characters left out.
//
// The target keeps its own account of the run: the odometer index the
// rotors must stand at, and for each cipher letter the machine letter it was
// produced from. After every key press:
//  - the positions are in 0..25 and are exactly the account's index;
//  - the cipher string has one letter per account entry, and each new letter
//    is what the letter path read literally gives at the account's index;
//  - a Backspace that undoes a capital letter puts the rotors back where they
//    stood before that letter was typed.
// At the end, deciphering the cipher string from the start settings gives the
// machine letters of the clear text back, in order.
//
// Those last two hold because, with the settings fixed, the cipher string
// always holds exactly the letters of the characters still in the clear text
// (one per capital, three per character with a code): the Backspace rule
// undoes by the kind of the last clear character, which is then also what was
// enciphered for it. They stop holding once the rotors are changed or a pane
// is cleared in the middle of the stream (Backspace over a character typed
// with invalid rotors, or over a clear text cut without Backspace, undoes
// letters that belong to other characters). So when the settings byte allows
// it, byte 0xFF followed by one more byte is such a command instead of a key
// (another rotor, a position moved, ClearAll, the clear text cut, or
// CipherAll over the clear text, whose folds shorten the cipher string), and
// only the per-press checks above, which hold whatever happens, are made.
#include <optional>
#include <string>
#include <vector>

#include "core/key_replay.h"
#include "core/message.h"
#include "fuzz/fuzz_input.h"

namespace zerbin::fuzz {
namespace {

constexpr char kCommand = '\xff';
constexpr char kUnknown = '\0';  // a cipher character no machine letter is on record for

// Steps the Backspace rule takes back for the clear character c.
int StepsOfKind(char c) {
  if (CodeFor(c)) return 3;
  return IsCapital(c) ? 1 : 0;
}

// What the clear pane shows for a typed key, if anything.
std::optional<char> Shown(char typed) {
  const auto code = static_cast<unsigned char>(typed);
  if (typed == '\r' || typed == '\n') return '\n';
  if (code >= 0x80) return kForeignChar;
  if (code < 0x20 || code == 0x7F) return std::nullopt;
  return typed;
}

class KeyStream {
 public:
  explicit KeyStream(const Settings& settings)
      : start_(settings),
        types_(settings.rotorTypes),
        index_(settings.positionIndex()),
        message_(machine_),
        replay_(message_) {
    settings.applyTo(machine_);
  }

  void press(char key) {
    const int before = index_;
    const std::optional<char> last = replay_.last();
    const std::size_t length = replay_.clearText().size();
    replay_.press(key);
    const bool valid = rotorsValid();
    ZERBIN_CHECK(machine_.state().rotorsValid == valid);

    if (key == kBackspace) {
      if (valid && !fed_.empty() && last) {
        for (int i = StepsOfKind(*last); i > 0; --i) {
          index_ = (index_ + kPositions - 1) % kPositions;
          if (!fed_.empty()) fed_.pop_back();
        }
        if (settled_ && IsCapital(*last)) {
          ZERBIN_CHECK(CheckedPositionIndex(machine_) == typedAt_.back());
        }
      }
      ZERBIN_CHECK(replay_.clearText().size() == (length > 0 ? length - 1 : 0));
      if (length > 0) typedAt_.pop_back();
    } else {
      const char typed = IsLower(key) ? static_cast<char>(key - 32) : key;
      char buffer[3];
      if (valid) {
        for (const char letter : MachineLetters(typed, buffer)) {
          index_ = (index_ + 1) % kPositions;
          fed_.push_back(letter);
          const char expected =
              MapLetterLiteral(StateAt(types_, index_), machine_.alphabet(), letter);
          ZERBIN_CHECK(message_.cipherString().size() >= fed_.size());
          ZERBIN_CHECK(message_.cipherString()[fed_.size() - 1] == expected);
        }
      }
      if (const auto shown = Shown(typed)) {
        ZERBIN_CHECK(replay_.clearText().size() == length + 1);
        ZERBIN_CHECK(replay_.clearText().back() == *shown);
        typedAt_.push_back(before);
      } else {
        ZERBIN_CHECK(replay_.clearText().size() == length);
      }
    }
    ZERBIN_CHECK(CheckedPositionIndex(machine_) == index_);
    ZERBIN_CHECK(message_.cipherString().size() == fed_.size());
  }

  // Changes what the per-press checks do not depend on; the rest of the run
  // is no longer settled.
  void command(std::uint8_t op) {
    settled_ = false;
    const int slot = op / 5 % kSlots;
    switch (op % 5) {
      case 0:  // another rotor in a slot, perhaps making the choice invalid
        machine_.RotorUp(slot);
        types_[slot] = (types_[slot] + 1) % kRotorTypes;
        break;
      case 1:  // ClearAll: both panes and the cipher string
        message_.ClearAll();
        replay_.clear();
        typedAt_.clear();
        fed_.clear();
        break;
      case 2:  // the clear text cut without Backspace
        replay_.clear();
        typedAt_.clear();
        break;
      case 3: {  // one position up, without carry
        machine_.PositionUp(slot);
        int p[kSlots] = {index_ / (kLetters * kLetters), index_ / kLetters % kLetters,
                         index_ % kLetters};
        p[slot] = (p[slot] + 1) % kLetters;
        index_ = (p[0] * kLetters + p[1]) * kLetters + p[2];
        break;
      }
      case 4:  // CipherAll over the clear text, folding into the cipher string
        cipherAll();
        break;
    }
    ZERBIN_CHECK(CheckedPositionIndex(machine_) == index_);
  }

  // The run appends the clear text's machine letters, a fold replacing the
  // last three characters (which may reach two characters back into what was
  // there before). Cipher letters it leaves have no machine letter on record.
  void cipherAll() {
    const std::string before = message_.cipherString();
    message_.CipherAll(replay_.clearText());
    std::size_t letters = 0;
    if (rotorsValid()) {
      char buffer[3];
      for (const char c : replay_.clearText()) letters += MachineLetters(c, buffer).size();
    }
    index_ = static_cast<int>((index_ + letters) % kPositions);
    const std::string& after = message_.cipherString();
    ZERBIN_CHECK(after.size() <= before.size() + letters);
    const std::size_t kept = before.size() > 2 ? before.size() - 2 : 0;
    ZERBIN_CHECK(after.compare(0, kept, before, 0, kept) == 0);
    fed_.resize(after.size(), kUnknown);
    for (std::size_t i = kept; i < after.size(); ++i) fed_[i] = kUnknown;
  }

  void finish() const {
    if (!settled_ || !start_.valid()) return;
    int letters = 0;
    for (const char c : replay_.clearText()) letters += StepsOfKind(c);
    ZERBIN_CHECK(static_cast<std::size_t>(letters) == fed_.size());

    Machine receiver;
    start_.applyTo(receiver);
    std::string deciphered;
    for (const char c : message_.cipherString()) {
      const char back = receiver.EncipherLetter(c);
      ZERBIN_CHECK(back != c);
      deciphered.push_back(back);
    }
    ZERBIN_CHECK(deciphered == std::string(fed_.begin(), fed_.end()));
  }

 private:
  bool rotorsValid() const {
    return types_[0] != types_[1] && types_[0] != types_[2] && types_[1] != types_[2];
  }

  const Settings start_;
  std::array<int, kSlots> types_;
  int index_;                 // where the rotors must stand
  std::vector<char> fed_;     // the machine letter behind each cipher letter
  std::vector<int> typedAt_;  // the index before each clear character was typed
  bool settled_ = true;       // no command so far
  Machine machine_;
  Message message_;
  KeyReplay replay_;  // the clear text
};

}  // namespace
}  // namespace zerbin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zerbin::fuzz;
  Input in(data, size);
  const Settings settings = ReadSettings(in);
  const bool commands = in.byte() & 1;
  KeyStream stream(settings);
  const std::string_view keys = in.rest();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (commands && keys[i] == kCommand && i + 1 < keys.size()) {
      stream.command(static_cast<std::uint8_t>(keys[++i]));
    } else {
      stream.press(keys[i]);
    }
  }
  stream.finish();
  return 0;
}

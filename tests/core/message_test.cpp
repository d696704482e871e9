// SPDX-License-Identifier: MIT
// The key handler: capitals, code groups and the Backspace rule.
#include "core/message.h"

#include <gtest/gtest.h>

#include <string>

#include "core/key_replay.h"
#include "letters_from.h"

namespace zerbin {
namespace {

// A machine with a valid rotor choice and the clear pane kept beside it, as
// the window keeps it: every key goes through the handler, then into the pane.
class KeyHandler : public ::testing::Test {
 protected:
  KeyHandler() : message(machine) {
    machine.setRotorType(0, 1);
    machine.setRotorType(1, 0);
    machine.setRotorType(2, 4);  // II I V
  }

  void type(const std::string& keys) {
    for (char key : keys) replay.press(key);
  }
  const std::string& clear() const { return replay.clearText(); }

  // What the machine alone gives for these letters from the given index.
  std::string expected(const std::string& letters, int fromIndex) {
    return LettersFrom(machine, fromIndex, letters);
  }

  Machine machine;
  Message message;
  KeyReplay replay{message};
};

TEST_F(KeyHandler, InvalidRotorsOnlyCapitalise) {
  Machine invalid;
  Message m(invalid);
  std::string shown;
  for (char key : std::string("hello 7\b")) shown += m.ClearTextKeyPress(key, std::nullopt);
  EXPECT_EQ(shown, "HELLO 7\b");
  EXPECT_TRUE(m.cipherString().empty());
  EXPECT_EQ(invalid.positionIndex(), 0);
}

TEST_F(KeyHandler, LettersAndCodeGroups) {
  type("a b");
  EXPECT_EQ(clear(), "A B");
  EXPECT_EQ(message.cipherString(), expected("ASPCB", 0));
  EXPECT_EQ(machine.positionIndex(), 5);
  message.ClearAll();
  const int at = machine.positionIndex();
  type("7.?'0");
  EXPECT_EQ(message.cipherString(), expected("QZHSTPQSLQPFQZA", at));
}

TEST_F(KeyHandler, OtherKeysAreLeftToThePane) {
  // The pane keeps line breaks as '\n' and leaves other control characters out.
  type("A,\n\r\t\x1b\x7f-");
  EXPECT_EQ(clear(), "A,\n\n-");
  EXPECT_EQ(message.cipherString().size(), 1u);
  EXPECT_EQ(machine.positionIndex(), 1);
  EXPECT_EQ(message.ClearTextKeyPress('\x80', 'A'), '\x80');
  EXPECT_EQ(machine.positionIndex(), 1);
}

struct BackspaceCase {
  const char* name;
  const char* typedKeys;  // before the Backspace
  int stepsUndone;
};

void PrintTo(const BackspaceCase& c, std::ostream* os) {
  *os << c.name;
}

class BackspaceRule : public KeyHandler, public ::testing::WithParamInterface<BackspaceCase> {};

TEST_P(BackspaceRule, UndoesByTheKindOfTheLastClearCharacter) {
  type(GetParam().typedKeys);
  const std::string before = message.cipherString();
  const int at = machine.positionIndex();
  type("\b");
  const int undone = GetParam().stepsUndone;
  EXPECT_EQ(machine.positionIndex(), (at - undone + kPositions) % kPositions);
  EXPECT_EQ(message.cipherString(),
            before.substr(0, before.size() - std::min<std::size_t>(undone, before.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BackspaceRule,
    ::testing::Values(BackspaceCase{"capital", "AB", 1}, BackspaceCase{"lower_typed", "ab", 1},
                      BackspaceCase{"space", "A ", 3}, BackspaceCase{"digit", "A4", 3},
                      BackspaceCase{"full_stop", "A.", 3}, BackspaceCase{"question", "A?", 3},
                      BackspaceCase{"apostrophe", "A'", 3}, BackspaceCase{"line_break", "AB\n", 0},
                      BackspaceCase{"comma", "AB,", 0},
                      // A Backspace with an empty pane in between changes nothing.
                      BackspaceCase{"space_after_backspaces", " \b\bA ", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyHandler, BackspaceUndoesByKindNotByWhatWasEnciphered) {
  type("AB");
  // A space typed while the rotors were invalid enciphered nothing, but a
  // Backspace over it still undoes three steps.
  machine.setRotorType(2, 1);  // II I II: invalid for one key
  type(" ");
  machine.setRotorType(2, 4);
  ASSERT_EQ(message.cipherString().size(), 2u);
  type("\b");
  EXPECT_EQ(message.cipherString(), "");
  EXPECT_EQ(machine.positionIndex(), kPositions - 1);  // three steps back from AAB is ZZZ
  EXPECT_EQ(clear(), "AB");
}

TEST_F(KeyHandler, BackspaceDoesNothingWithoutCipherOrWithInvalidRotors) {
  type("\b");  // nothing typed yet
  EXPECT_EQ(machine.positionIndex(), 0);
  type("AB");
  machine.setRotorType(2, 1);  // II I II: invalid
  type("\b");
  EXPECT_EQ(message.cipherString().size(), 2u);
  EXPECT_EQ(machine.positionIndex(), 2);
  EXPECT_EQ(clear(), "A");
}

TEST_F(KeyHandler, BackspaceWithEmptyClearPaneKeepsTheCipher) {
  type("AB");
  replay.clear();  // the clear text went away without Backspace, e.g. cut
  type("\b");
  EXPECT_EQ(message.cipherString().size(), 2u);
  EXPECT_EQ(machine.positionIndex(), 2);
}

TEST_F(KeyHandler, SpaceThenBackspaceRestoresPositionsAndCipher) {
  machine.setPositionIndex(kPositions - 2);  // ZZY: the space crosses the big carry
  type("Q");
  const std::string before = message.cipherString();
  type(" \b");
  EXPECT_EQ(message.cipherString(), before);
  EXPECT_EQ(machine.positionIndex(), kPositions - 1);
}

TEST_F(KeyHandler, ClearAllKeepsPositionsRotorsPlugboardAndFoldState) {
  machine.SwapPair(3, 9);
  message.CipherAll("QS");
  const int fold = message.foldState();
  type("HELLO");
  const int at = machine.positionIndex();
  message.ClearAll();
  EXPECT_TRUE(message.cipherString().empty());
  EXPECT_EQ(machine.positionIndex(), at);
  EXPECT_EQ(machine.alphabet()[3], 'J');
  EXPECT_EQ(message.foldState(), fold);
  type("X");
  EXPECT_EQ(message.cipherString(), expected("X", at));
}

// A wipe taken back: the cipher string, the fold state and the last key
// return, and the keys that follow give what they give without the wipe.
TEST_F(KeyHandler, RestoreAfterClearAllGoesOnAsIfNeverWiped) {
  Machine other;
  for (int slot = 0; slot < kSlots; ++slot)
    other.setRotorType(slot, machine.state().rotorType[slot]);
  Message unwiped(other);
  KeyReplay unwipedKeys(unwiped);
  const auto both = [&](const std::string& keys) {
    type(keys);
    for (char key : keys) unwipedKeys.press(key);
  };
  message.CipherAll("Meet at 9 p");
  unwiped.CipherAll("Meet at 9 p");
  both("M 7");

  const MessageSnapshot before = message.snapshot();
  message.ClearAll();
  EXPECT_TRUE(message.cipherString().empty());
  message.restore(before);
  EXPECT_EQ(message.cipherString(), unwiped.cipherString());
  EXPECT_EQ(message.foldState(), unwiped.foldState());
  ASSERT_TRUE(message.lastKey());
  EXPECT_EQ(message.lastKey()->clear, '7');

  both("X\b\bQ");
  message.CipherAll("m.");
  unwiped.CipherAll("m.");
  EXPECT_EQ(message.cipherString(), unwiped.cipherString());
  EXPECT_EQ(machine.positionIndex(), other.positionIndex());
}

TEST_F(KeyHandler, ObserversSeeEveryChangeWithItsUnchangedPrefix) {
  struct Log : MessageObserver {
    std::vector<std::size_t> prefixes;
    void cipherChanged(std::size_t p) override { prefixes.push_back(p); }
  } log;
  message.addObserver(&log);
  type("A 1\b");
  EXPECT_EQ(log.prefixes, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 6, 5, 4}));
  message.ClearAll();
  EXPECT_EQ(log.prefixes.back(), 0u);
  message.removeObserver(&log);
}

// The key the letter-path view draws: the last letter fed at the present
// positions, and the clear character it was fed for.
TEST_F(KeyHandler, LastKeyIsTheLetterFedAtThePresentPositions) {
  const auto key = [this]() -> std::string {
    const auto k = message.lastKey();
    return k ? std::string{k->letter, k->clear} : std::string("none");
  };
  EXPECT_EQ(key(), "none");
  type("a");
  EXPECT_EQ(key(), "AA");
  type("7");
  EXPECT_EQ(key(), "H7");
  type("\b");
  EXPECT_EQ(key(), "none");
  type("B");
  message.ClearAll();
  EXPECT_EQ(key(), "none");
  message.CipherAll("ok?\n\n,");
  EXPECT_EQ(key(), "L?");
  message.CipherAll("x\n");
  EXPECT_EQ(key(), "XX");
  message.CipherAll("\n,");  // feeds nothing: the key and the positions stay
  EXPECT_EQ(key(), "XX");
}

}  // namespace
}  // namespace zerbin

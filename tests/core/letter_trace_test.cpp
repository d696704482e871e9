// SPDX-License-Identifier: MIT
#include "core/letter_trace.h"

#include <gtest/gtest.h>

#include <string>

namespace zerbin {
namespace {

std::string Stages(const LetterTrace& trace) {
  return {trace.stage.begin(), trace.stage.end()};
}

Alphabet FromLetters(std::string_view letters) {
  Alphabet a{};
  for (int i = 0; i < kLetters; ++i) a[i] = letters[i];
  return a;
}

// Worked out by hand from the wiring tables.
TEST(LetterTrace, KnownPaths) {
  const struct {
    const char* name;
    std::array<std::int8_t, 3> types;
    std::array<std::int8_t, 3> positions;
    const char* alphabet;
    char key;
    const char* stages;
  } cases[] = {
      {"I II III at AAB, plain plugboard",
       {0, 1, 2},
       {0, 0, 1},
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
       'A',
       "AHVGLRCFF"},
      {"V III I at QDZ, A-N E-R J-Z swapped",
       {4, 2, 0},
       {16, 3, 25},
       "NBCDRFGHIZKLMAOPQESTUVWXYJ",
       'N',
       "ASBLGVLII"},
  };
  for (const auto& c : cases) {
    MachineState state;
    state.rotorType = c.types;
    state.position = c.positions;
    const LetterTrace trace = TraceLetter(state, FromLetters(c.alphabet), c.key);
    EXPECT_EQ(trace.key, c.key) << c.name;
    EXPECT_EQ(Stages(trace), c.stages) << c.name;
  }
}

// Every rotor choice, a spread of positions and every letter: the trace ends
// where the machine's letter path ends, and the way back of one letter is the
// way in of its result, stage by stage (the machine is reciprocal).
TEST(LetterTrace, AgreesWithTheMachineEverywhere) {
  // A pair-swapping plugboard, as the plugboard window makes, and a general
  // permutation, whose way back is not the way in.
  const Alphabet boards[] = {FromLetters("BADCFEGHIJKLMNOPQRSTUVWXYZ"),
                             FromLetters("QWERTYUIOPASDFGHJKLZXCVBNM")};
  for (const Alphabet& board : boards) {
    Machine machine;
    machine.setAlphabet(board);
    for (int t0 = 0; t0 < kRotorTypes; ++t0) {
      for (int t1 = 0; t1 < kRotorTypes; ++t1) {
        for (int t2 = 0; t2 < kRotorTypes; ++t2) {
          machine.setRotorType(0, t0);
          machine.setRotorType(1, t1);
          machine.setRotorType(2, t2);
          for (int index = 0; index < kPositions; index += 211) {
            machine.setPositionIndex(index);
            for (char c = 'A'; c <= 'Z'; ++c) {
              const LetterTrace in = TraceLetter(machine.state(), machine.alphabet(), c);
              ASSERT_EQ(in.result(), machine.MapLetter(c))
                  << t0 << t1 << t2 << " at " << index << " key " << c;
              EXPECT_EQ(in.at(Stage::PlugboardIn), board[c - 'A']);
              EXPECT_NE(in.at(Stage::Reflector), in.at(Stage::LeftIn));
              const LetterTrace back =
                  TraceLetter(machine.state(), machine.alphabet(), in.result());
              for (int s = 0; s + 1 < kStages; ++s) {
                ASSERT_EQ(back.stage[s], in.stage[kStages - 2 - s]) << "stage " << s;
              }
              ASSERT_EQ(back.result(), c);
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace zerbin

// SPDX-License-Identifier: MIT
// The message's way out in letters and back, checked against the core.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "cli/transport.h"
#include "core/machine.h"
#include "core/message.h"
#include "core/punctuation.h"

namespace {

using zerbin::cli::UnfoldedRun;

struct Settings {
  std::array<int, 3> rotors;
  std::array<int, 3> positions;
};

zerbin::Machine Configured(const Settings& s) {
  zerbin::Machine m;
  for (int slot = 0; slot < 3; ++slot) {
    m.setRotorType(slot, s.rotors[slot]);
    m.setPosition(slot, s.positions[slot]);
  }
  return m;
}

TEST(UnfoldedRun, GivesTheMachinesLettersAndEndsWhereCipherAllEnds) {
  const std::string clear = "Meet me at 9. Is it Postpone's? qzj\n,ST";
  const Settings s{{1, 0, 4}, {10, 16, 25}};
  zerbin::Machine byKey = Configured(s);
  std::string expected;
  for (const char c : clear) {
    if (zerbin::IsCapital(c) || zerbin::IsLower(c)) {
      expected += byKey.EncipherLetter(static_cast<char>(c & ~0x20));
    } else if (const auto code = zerbin::CodeFor(c)) {
      for (const char letter : *code) expected += byKey.EncipherLetter(letter);
    }
  }
  zerbin::Machine batch = Configured(s);
  zerbin::Message message(batch);
  message.CipherAll(clear);
  // Fed in pieces of any size, the run keeps its place and fold state.
  zerbin::Machine machine = Configured(s);
  for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                  clear.size()}) {
    for (int slot = 0; slot < 3; ++slot) machine.setPosition(slot, s.positions[slot]);
    UnfoldedRun run(machine);
    std::string letters;
    for (std::size_t at = 0; at < clear.size(); at += piece) run.run(clear.substr(at, piece), letters);
    EXPECT_EQ(letters, expected) << "pieces of " << piece;
    EXPECT_EQ(machine.state().position, batch.state().position);
    EXPECT_EQ(run.foldState(), message.foldState()) << "pieces of " << piece;
  }
}

TEST(Groups, LettersReadBackFromGroupsAreTheLettersWritten) {
  std::mt19937 rng(7);
  std::string letters;
  for (int i = 0; i < 1234; ++i) letters += static_cast<char>('A' + rng() % 26);
  for (const int group : {1, 5, 7, 999}) {
    zerbin::cli::Groups groups(group);
    std::string out;
    for (std::size_t at = 0; at < letters.size(); at += 100) groups.append(letters.substr(at, 100), out);
    EXPECT_EQ(out.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ \n"), std::string::npos);
    EXPECT_EQ(zerbin::cli::KeepLetters(out.data(), out.size()), letters) << "groups of " << group;
  }
}

}  // namespace

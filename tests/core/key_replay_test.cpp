// SPDX-License-Identifier: MIT
// Key replay: bytes read as UTF-8 key presses into the clear pane, kept one
// byte per character, with line breaks kept and other control characters
// left out as the pane leaves them out.
#include "core/key_replay.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "letters_from.h"

namespace zerbin {
namespace {

struct ReplayCase {
  const char* name;
  std::string typed;
  std::string clear;    // what the pane holds afterwards, "\x80" for a character outside ASCII
  std::string letters;  // the machine letters still enciphered
};

void PrintTo(const ReplayCase& c, std::ostream* os) {
  *os << c.name;
}

class Replay : public ::testing::TestWithParam<ReplayCase> {
 protected:
  Replay() {
    for (int slot = 0; slot < kSlots; ++slot) machine.setRotorType(slot, (slot + 1) % kSlots);
  }

  void check(const KeyReplay& replay) {
    const auto& c = GetParam();
    EXPECT_EQ(replay.clearText(), c.clear);
    EXPECT_EQ(message.cipherString(), LettersFrom(machine, 0, c.letters));
    EXPECT_EQ(machine.positionIndex(), static_cast<int>(c.letters.size()));
  }

  Machine machine;  // II III I at AAA
  Message message{machine};
};

TEST_P(Replay, TypedInOneGo) {
  KeyReplay replay(message);
  replay.type(GetParam().typed);
  replay.finish();
  check(replay);
}

// The input arrives in pieces of any size: a sequence cut between two reads
// is still one character.
TEST_P(Replay, TypedInTwoPiecesSplitAnywhere) {
  const std::string& typed = GetParam().typed;
  for (std::size_t cut = 1; cut < typed.size(); ++cut) {
    SCOPED_TRACE(cut);
    machine.setPositionIndex(0);
    message.ClearAll();
    KeyReplay replay(message);
    replay.type(std::string_view(typed).substr(0, cut));
    replay.type(std::string_view(typed).substr(cut));
    replay.finish();
    check(replay);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Replay,
    ::testing::Values(
        ReplayCase{"backspace", "AB\b", "A", "A"},
        ReplayCase{"escape_dropped", "AB\x1b\b", "A", "A"},
        ReplayCase{"tab_dropped", "AB\t\b", "A", "A"},
        ReplayCase{"delete_dropped", "AB\x7f\b", "A", "A"},
        ReplayCase{"nul_and_bell_dropped", std::string("A\0\aB", 4), "AB", "AB"},
        ReplayCase{"lower_case", "ab\b c", "A C", "ASPCC"},
        ReplayCase{"line_breaks_each_one", "A\r\nB\b\b", "A\n", "A"},
        ReplayCase{"two_byte_character_is_one", "A\xc3\xa9\b\b", "", ""},
        ReplayCase{"three_byte_character_is_one", "A\xe2\x82\xac\bB", "AB", "AB"},
        ReplayCase{"four_byte_character_is_one", "A\xf0\x9f\x98\x80\b\b", "", ""},
        ReplayCase{"lone_continuation_bytes", "A\x80\xbf", "A\x80\x80", "A"},
        ReplayCase{"sequence_cut_by_a_letter",
                   "A\xe2\x82"
                   "B\b\b\b",
                   "A", "A"},
        ReplayCase{"sequence_cut_by_a_new_sequence", "\xe2\xc3\xa9Q", "\x80\x80Q", "Q"},
        ReplayCase{"sequence_cut_by_the_end", "A\xf0\x9f\x98", "A\x80\x80\x80", "A"},
        ReplayCase{"overlong_form",
                   "\xc0\xaf"
                   "A",
                   "\x80\x80"
                   "A",
                   "A"},
        ReplayCase{"surrogate",
                   "\xed\xa0\x80"
                   "A",
                   "\x80\x80\x80"
                   "A",
                   "A"},
        ReplayCase{"past_the_last_code_point", "\xf4\x90\x80\x80", "\x80\x80\x80\x80", ""},
        ReplayCase{"last_code_point", "\xf4\x8f\xbf\xbf\b", "", ""},
        ReplayCase{"invalid_lead_bytes", "\xf5\xff\xc1", "\x80\x80\x80", ""},
        ReplayCase{"code_after_a_character_outside_ascii", "\xc3\xa9 \b7",
                   "\x80"
                   "7",
                   "QZH"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zerbin

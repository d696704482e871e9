// SPDX-License-Identifier: MIT
// How sure an answer is: its close rivals, checked against every swap of two
// plugboard images deciphered whole through the core and scored whole.
#include "search/rivals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "search/cipher_text.h"
#include "search/english.h"

namespace zerbin::search {
namespace {

Settings FromLine(const std::string& line) {
  const auto parsed = ParseSettings(line);
  EXPECT_TRUE(parsed.settings) << parsed.error;
  const MachineSettings m = parsed.settings.value_or(MachineSettings{});
  Settings s;
  s.rotors = m.rotors;
  s.start = OdometerIndex(m.positions[0], m.positions[1], m.positions[2]);
  for (int i = 0; i < kLetters; ++i) s.plug[i] = static_cast<std::uint8_t>(m.plugboard[i] - 'A');
  return s;
}

// Every swap of two images whose whole decipherment reads some letter
// otherwise, holds the crib but where folded, and scores less than `within`
// lower.
std::vector<Rival> EverySwap(const MachineLetters& cipher, const Settings& found,
                             const FindOptions& options, int cribAt, double within) {
  const auto& english = English::Get();
  const MachineLetters clear = Decipher(found, cipher);
  const double score = english.Score(clear.data(), static_cast<int>(clear.size()));
  std::vector<Rival> rivals;
  for (int i = 0; i < kLetters; ++i) {
    for (int j = i + 1; j < kLetters; ++j) {
      Rival r;
      r.settings = found;
      r.swapped = {i, j};
      std::swap(r.settings.plug[i], r.settings.plug[j]);
      const MachineLetters other = Decipher(r.settings, cipher);
      bool holds = true;
      for (int k = 0; k < static_cast<int>(clear.size()); ++k) {
        if (other[k] == clear[k]) continue;
        r.letters.push_back(k);
        const bool inCrib =
            cribAt >= 0 && k >= cribAt && k < cribAt + static_cast<int>(options.crib.size());
        holds = holds && (!inCrib || options.folded[static_cast<std::size_t>(k)]);
      }
      r.gap = score - english.Score(other.data(), static_cast<int>(other.size()));
      if (holds && !r.letters.empty() && r.gap < within) rivals.push_back(r);
    }
  }
  std::ranges::stable_sort(rivals, {}, &Rival::gap);
  return rivals;
}

struct RivalCase {
  const char* name;
  const char* settings;
  const char* clear;  // typed as in the window
  const char* crib;   // "" for none
  int at;
  bool rivals = true;  // whether any rival is close
  int letters = 0;     // when more: the message again and again up to this many letters
};

void PrintTo(const RivalCase& c, std::ostream* os) {
  *os << c.name;
}

class CloseRivalsTest : public ::testing::TestWithParam<RivalCase> {};

// Messages of some 90 letters, where one rarely used plugboard entry or two
// decides a letter: with no pairs, with pairs, with a permutation, and
// with a crib, whose letters a rival must keep but where folded.
TEST_P(CloseRivalsTest, AreTheSwapsThatReadNearlyAsWell) {
  const RivalCase& c = GetParam();
  const Settings found = FromLine(c.settings);
  auto clear = ExpandClear(c.clear).letters;
  for (std::size_t once = clear.size(); clear.size() < static_cast<std::size_t>(c.letters);)
    clear.insert(clear.end(), clear.begin(), clear.begin() + static_cast<std::ptrdiff_t>(once));
  // The machine is its own inverse: the clear letters encipher to the cipher.
  const MachineLetters cipher = Decipher(found, clear);
  FindOptions options;
  options.crib = ExpandClear(c.crib).letters;
  options.folded.assign(cipher.size(), false);
  // Some letters the crib is not held against, as where a cipher text's
  // folded characters stand: here those of the message's spaces.
  for (std::size_t k = 0; k + 3 <= clear.size(); ++k) {
    if (clear[k] == 'S' - 'A' && clear[k + 1] == 'P' - 'A' && clear[k + 2] == 'C' - 'A')
      options.folded[k] = options.folded[k + 1] = options.folded[k + 2] = true;
  }

  EXPECT_EQ(CloseRivals(cipher, found, options, c.at).empty(), !c.rivals);
  // The close ones, and every one with its letters and its gap, counted
  // from the changed letters alone.
  for (const double within : {kCloseRivalGap, 1e9}) {
    SCOPED_TRACE(within);
    const auto rivals = CloseRivals(cipher, found, options, c.at, within);
    const auto expected = EverySwap(cipher, found, options, c.at, within);
    ASSERT_EQ(rivals.size(), expected.size());
    for (std::size_t r = 0; r < rivals.size(); ++r) {
      SCOPED_TRACE(r);
      EXPECT_EQ(rivals[r].settings.plug, expected[r].settings.plug);
      EXPECT_EQ(rivals[r].swapped, expected[r].swapped);
      EXPECT_EQ(rivals[r].settings.start, found.start);
      EXPECT_EQ(rivals[r].letters, expected[r].letters);
      EXPECT_NEAR(rivals[r].gap, expected[r].gap, 1e-3);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, CloseRivalsTest,
    ::testing::Values(
        RivalCase{"NoPairs", "-r III,V,II -p BJV -b ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                  "THE PARCEL IS WITH THE BAKER ON QUAY STREET ASK FOR HIS WIFE", "", -1},
        RivalCase{"Pairs", "-r IV,I,II -p DZE -b ABCXEFGKIZHWMNORQPSTUVLDYJ",
                  "WE LEAVE AT DAWN FOR THE NORTH GATE SO KEEP THE HORSES READY", "WE LEAVE", 0},
        RivalCase{"Permutation", "-r III,IV,V -p QLQ -b PEQUBHMFIJKLGONACVZWDRTXYS",
                  "MEET ME BY THE BRIDGE AFTER DARK AND BRING THE SMALL BOX WITH YOU", "MEET ME BY",
                  0},
        // The one close rival reads SMAEL, in the crib.
        RivalCase{"CribRulesOut", "-r III,IV,V -p QLQ -b PEQUBHMFIJKLGONACVZWDRTXYS",
                  "MEET ME BY THE BRIDGE AFTER DARK AND BRING THE SMALL BOX WITH YOU",
                  "THE SMALL BOX", 61, false},
        // Near the last key, where the rotors wrap round to the first position.
        RivalCase{"WrappingRotors", "-r V,II,I -p ZZR -b QBCFEDGLYJKHMNRPAOSTUVWXIZ",
                  "WE LEAVE AT DAWN FOR THE NORTH GATE SO KEEP THE HORSES READY", "", -1},
        // Weighed over its first letters, then over all of it where near.
        RivalCase{"LongerThanItsFirstPart", "-r V,II,I -p ZZR -b QBCFEDGLYJKHMNRPAOSTUVWXIZ",
                  "WE LEAVE AT DAWN FOR THE NORTH GATE SO KEEP THE HORSES READY", "", -1, false,
                  70000}),
    [](const auto& info) { return std::string(info.param.name); });

struct PartCase {
  const char* name;
  const char* answer;
  const char* rival;
  int context;
  const char* part;
};

void PrintTo(const PartCase& c, std::ostream* os) {
  *os << c.name;
}

class DifferingPartTest : public ::testing::TestWithParam<PartCase> {};

TEST_P(DifferingPartTest, ShowsWhereTheRivalReadsOtherwise) {
  const PartCase& c = GetParam();
  EXPECT_EQ(DifferingPart(c.answer, c.rival, c.context), c.part);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DifferingPartTest,
    ::testing::Values(
        PartCase{"Middle", "TO ON GUAY STREET", "TO ON QUAY STREET", 3, "...ON QUAY..."},
        PartCase{"Start", "REVENT STREET", "REGENT STREET", 4, "REGENT ..."},
        PartCase{"End", "THE HORSES READI", "THE HORSES READY", 2, "...ADY"},
        PartCase{"TwoPlaces", "A BAKEH ON GUAY ST", "A BAKER ON QUAY ST", 1, "...ER ON QU..."},
        // A fold that the rival's letters undo makes the texts differ in length.
        PartCase{"Longer", "AT 5 PM", "AT QZX PM", 1, "... QZX ..."},
        PartCase{"Shorter", "AT QZX PM", "AT 5 PM", 1, "... 5 ..."},
        PartCase{"Same", "SAME TEXT", "SAME TEXT", 3, ""},
        // 4 * 1 + 40 characters at most: 22 round each end.
        PartCase{"FarApart", "XABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZX",
                 "YABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZY", 1,
                 "YABCDEFGHIJKLMNOPQRSTU...FGHIJKLMNOPQRSTUVWXYZY"},
        PartCase{"WholeWithin", "AB", "AC", 5, "AC"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zerbin::search

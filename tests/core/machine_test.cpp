// SPDX-License-Identifier: MIT
#include "core/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zerbin {
namespace {

std::string Positions(const Machine& m) {
  std::string s;
  for (auto p : m.state().position) s += static_cast<char>('A' + p);
  return s;
}

void SetPositions(Machine& m, const std::string& letters) {
  for (int slot = 0; slot < kSlots; ++slot) m.setPosition(slot, letters[slot] - 'A');
}

void SetRotors(Machine& m, int left, int middle, int right) {
  m.setRotorType(0, left);
  m.setRotorType(1, middle);
  m.setRotorType(2, right);
}

struct Recorder : MachineObserver {
  std::vector<std::string> events;
  void positionChanged(int slot) override { events.push_back("pos" + std::to_string(slot)); }
  void rotorChanged(int slot) override { events.push_back("rot" + std::to_string(slot)); }
  void rotorsChecked(bool valid) override { events.push_back(valid ? "valid" : "invalid"); }
  void alphabetChanged() override { events.push_back("alphabet"); }
};

TEST(Machine, StartsAtAAAWithRotorsIIIAndInvalid) {
  Machine m;
  EXPECT_EQ(Positions(m), "AAA");
  EXPECT_EQ(m.state().rotorType, (std::array<std::int8_t, 3>{0, 0, 0}));
  EXPECT_FALSE(m.state().rotorsValid);
  EXPECT_EQ(Letters(m.alphabet()), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(m.alphabet()[26], '\0');
  EXPECT_EQ(m.alphabet()[27], '\0');
}

TEST(Machine, SelectorsWrapAround) {
  Machine m;
  m.PositionDown(0);
  EXPECT_EQ(m.state().position[0], 25);
  m.PositionUp(0);
  EXPECT_EQ(m.state().position[0], 0);
  m.setPosition(1, 25);
  m.PositionUp(1);
  EXPECT_EQ(m.state().position[1], 0);
  m.RotorDown(2);
  EXPECT_EQ(m.state().rotorType[2], 4);
  m.RotorUp(2);
  EXPECT_EQ(m.state().rotorType[2], 0);
}

TEST(Machine, RotorChoiceValidity) {
  Machine m;
  m.RotorUp(0);  // II I I
  EXPECT_FALSE(m.state().rotorsValid);
  m.RotorUp(2);  // II I II
  EXPECT_FALSE(m.state().rotorsValid);
  m.RotorUp(2);  // II I III
  EXPECT_TRUE(m.state().rotorsValid);
  m.PositionUp(1);  // positions never change validity
  EXPECT_TRUE(m.state().rotorsValid);

  struct Case {
    int l, mid, r;
    bool valid;
  };
  for (const Case c :
       {Case{2, 2, 4, false}, Case{4, 0, 3, true}, Case{0, 1, 0, false}, Case{1, 0, 4, true}}) {
    SetRotors(m, c.l, c.mid, c.r);
    EXPECT_EQ(m.state().rotorsValid, c.valid) << c.l << c.mid << c.r;
  }
}

TEST(Machine, ObserversHearEachChangeAsItHappens) {
  Machine m;
  Recorder r;
  m.addObserver(&r);
  m.RotorUp(0);
  EXPECT_EQ(r.events, (std::vector<std::string>{"rot0", "invalid"}));
  r.events.clear();
  SetPositions(m, "AZZ");
  r.events.clear();
  m.StepRotors();  // Z Z carry into the left rotor: right first, then middle, then left
  EXPECT_EQ(r.events, (std::vector<std::string>{"pos2", "pos1", "pos0"}));
  r.events.clear();
  m.StepRotors();
  EXPECT_EQ(r.events, (std::vector<std::string>{"pos2"}));
  r.events.clear();
  m.SwapPair(0, 1);
  EXPECT_EQ(r.events, (std::vector<std::string>{"alphabet"}));
  m.removeObserver(&r);
  r.events.clear();
  m.StepRotors();
  EXPECT_TRUE(r.events.empty());
}

struct StepCase {
  const char* from;
  const char* to;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.from << "->" << c.to;
}

class Stepping : public ::testing::TestWithParam<StepCase> {};

TEST_P(Stepping, StepAndUnstepAreInverse) {
  Machine m;
  SetPositions(m, GetParam().from);
  m.StepRotors();
  EXPECT_EQ(Positions(m), GetParam().to);
  m.UnstepRotors();
  EXPECT_EQ(Positions(m), GetParam().from);
}

INSTANTIATE_TEST_SUITE_P(Carries, Stepping,
                         ::testing::Values(StepCase{"AAA", "AAB"}, StepCase{"AAZ", "ABA"},
                                           StepCase{"AZZ", "BAA"}, StepCase{"ZZZ", "AAA"},
                                           StepCase{"QZY", "QZZ"}, StepCase{"KYZ", "KZA"},
                                           StepCase{"AZA", "AZB"}));

TEST(Machine, SteppingWalksAllPositionsInOdometerOrder) {
  Machine m;
  for (int i = 1; i <= kPositions; ++i) {
    m.StepRotors();
    ASSERT_EQ(m.positionIndex(), i % kPositions);
  }
  for (int i = kPositions - 1; i >= 0; --i) {
    m.UnstepRotors();
    ASSERT_EQ(m.positionIndex(), i);
  }
}

// Every rotor choice (valid or not) at every position: the mapping is an
// involution without fixed points, and the fast letter path and the table
// agree with the literal reading (everywhere for a few choices, at a spread
// of positions for the rest, to keep the literal reading's cost down).
TEST(LetterPath, MatchesLiteralReadingEverywhere) {
  Alphabet plug = InitialAlphabet();
  std::swap(plug[0], plug[1]);   // A<->B
  std::swap(plug[2], plug[25]);  // C<->Z
  std::swap(plug[7], plug[11]);  // H<->L
  std::swap(plug[7], plug[20]);  // now a three-cycle, not only pairs
  for (int t0 = 0; t0 < kRotorTypes; ++t0) {
    for (int t1 = 0; t1 < kRotorTypes; ++t1) {
      for (int t2 = 0; t2 < kRotorTypes; ++t2) {
        Machine m;
        SetRotors(m, t0, t1, t2);
        m.setAlphabet(plug);
        const LetterTable& table = m.letterTable();
        const bool full = (t0 + t1 + t2 == 3 || t0 + t1 + t2 == 9) && t0 != t1 && t1 != t2;
        for (int index = 0; index < kPositions; ++index) {
          const char* row = table.row(index);
          for (int c = 0; c < kLetters; ++c) {
            ASSERT_NE(row[c], 'A' + c) << t0 << t1 << t2 << " at " << index;
            ASSERT_EQ(row[row[c] - 'A'], 'A' + c) << t0 << t1 << t2 << " at " << index;
          }
          if (!full && index % 7 != 0) continue;
          m.setPositionIndex(index);
          for (int c = 0; c < kLetters; ++c) {
            const char in = static_cast<char>('A' + c);
            const char out = m.MapLetter(in);
            ASSERT_EQ(out, MapLetterLiteral(m.state(), m.alphabet(), in))
                << t0 << t1 << t2 << " at " << index << " letter " << in;
            ASSERT_EQ(out, row[c]);
            ASSERT_NE(out, in);
            ASSERT_EQ(m.MapLetter(out), in);
          }
        }
      }
    }
  }
}

TEST(LetterPath, PlugboardAppliesOnTheWayInAndItsInverseOnTheWayOut) {
  Machine plain;
  SetRotors(plain, 1, 0, 4);
  SetPositions(plain, "KQZ");
  for (char c = 'A'; c <= 'Z'; ++c) {
    EXPECT_EQ(plain.MapLetter(c), MapLetterLiteral(plain.state(), plain.alphabet(), c));
  }

  Machine swapped;
  SetRotors(swapped, 1, 0, 4);
  SetPositions(swapped, "KQZ");
  swapped.SwapPair(0, 1);  // A<->B: A enters the rotors as B, and B leaving them comes out as A
  auto swap = [](char c) { return c == 'A' ? 'B' : c == 'B' ? 'A' : c; };
  for (char c = 'A'; c <= 'Z'; ++c) {
    EXPECT_EQ(swapped.MapLetter(c), swap(plain.MapLetter(swap(c)))) << c;
  }

  // A three-cycle (A->B, B->C, C->A) on the way in uses its inverse on the way out.
  Machine cycled;
  SetRotors(cycled, 1, 0, 4);
  SetPositions(cycled, "KQZ");
  cycled.SwapPair(0, 1);
  cycled.SwapPair(1, 2);
  EXPECT_EQ(Letters(cycled.alphabet()).substr(0, 3), "BCA");
  auto in = [](char c) { return c == 'A' ? 'B' : c == 'B' ? 'C' : c == 'C' ? 'A' : c; };
  auto out = [](char c) { return c == 'B' ? 'A' : c == 'C' ? 'B' : c == 'A' ? 'C' : c; };
  for (char c = 'A'; c <= 'Z'; ++c) {
    EXPECT_EQ(cycled.MapLetter(c), out(plain.MapLetter(in(c)))) << c;
    EXPECT_EQ(cycled.MapLetter(cycled.MapLetter(c)), c);
  }
}

TEST(LetterPath, EncipherStepsFirstAndIsReciprocal) {
  Machine a;
  SetRotors(a, 1, 0, 4);
  SetPositions(a, "AAZ");
  const char y = a.EncipherLetter('H');
  EXPECT_EQ(Positions(a), "ABA");
  EXPECT_EQ(y, a.MapLetter('H'));  // mapped at the new positions

  // A long text and back, through the carries.
  Machine enc;
  Machine dec;
  for (Machine* m : {&enc, &dec}) {
    SetRotors(*m, 4, 2, 0);
    SetPositions(*m, "ZYX");
  }
  std::string text;
  for (int i = 0; i < 2000; ++i) text += static_cast<char>('A' + (i * 7 + i / 26) % 26);
  std::string cipher, back;
  for (char c : text) cipher += enc.EncipherLetter(c);
  for (char c : cipher) back += dec.EncipherLetter(c);
  EXPECT_EQ(back, text);
  EXPECT_NE(cipher.substr(0, 3), std::string(3, cipher[0]));  // the same letter changes
}

TEST(LetterTable, FollowsSettingsChanges) {
  Machine m;
  SetRotors(m, 0, 1, 2);
  const char before = m.letterTable().row(5)[0];
  m.setRotorType(2, 3);
  m.setPositionIndex(5);
  EXPECT_EQ(m.letterTable().row(5)[0], m.MapLetter('A'));
  m.SwapPair(0, 7);
  EXPECT_EQ(m.letterTable().row(5)[0], m.MapLetter('A'));
  m.ResetAlphabet();
  m.setRotorType(2, 2);
  EXPECT_EQ(m.letterTable().row(5)[0], before);
}

// Machines sharing a cache take the table of the settings they stand at: the
// same table as a machine building its own, one per rotor choice and
// plugboard, the oldest dropped beyond the capacity.
TEST(LetterTable, SharedFromACacheFollowTheSettings) {
  LetterTableCache cache(2);
  Machine a;
  Machine b;
  Machine alone;
  a.shareTables(cache);
  b.shareTables(cache);
  auto sameAsAlone = [&alone](const Machine& m) {
    alone.setAlphabet(m.alphabet());
    for (int slot = 0; slot < kSlots; ++slot) alone.setRotorType(slot, m.state().rotorType[slot]);
    const LetterTable& t = m.letterTable();
    const LetterTable& u = alone.letterTable();
    return std::equal(t.begin(), t.end() + LetterTable::kWrapRows * kLetters, u.begin());
  };
  SetRotors(a, 0, 1, 2);
  SetRotors(b, 0, 1, 2);
  EXPECT_TRUE(sameAsAlone(a));
  EXPECT_EQ(&a.letterTable(), &b.letterTable());
  EXPECT_EQ(cache.built(), 1u);

  b.SwapPair(0, 7);
  EXPECT_TRUE(sameAsAlone(b));
  a.setRotorType(2, 3);
  EXPECT_TRUE(sameAsAlone(a));
  EXPECT_EQ(cache.built(), 3u);
  EXPECT_EQ(cache.size(), 2u);

  a.setRotorType(2, 2);  // dropped by now: built again
  EXPECT_TRUE(sameAsAlone(a));
  EXPECT_EQ(cache.built(), 4u);
  a.setRotorType(2, 3);  // kept
  b.ResetAlphabet();
  b.setRotorType(2, 3);
  EXPECT_EQ(&a.letterTable(), &b.letterTable());
  EXPECT_EQ(cache.built(), 4u);
}

}  // namespace
}  // namespace zerbin

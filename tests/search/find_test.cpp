// SPDX-License-Identifier: MIT
// The search on messages whose settings are known: with a crib at a known and
// at an unknown place, and from the cipher text alone. The searches are
// narrowed (a few rotor orders, a window of starts around the true one) so
// they stay quick in sanitizer builds; the full search is the same code over
// a wider range.
#include "search/find.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/machine.h"
#include "core/message.h"
#include "search/cipher_text.h"
#include "search/context.h"
#include "search/crib_menu.h"
#include "search/crib_search.h"
#include "search/order_table.h"
#include "search/text_search.h"

namespace zerbin::search {
namespace {

constexpr const char* kProse =
    "The evening was warm and the windows of the little inn stood open to the road. "
    "Two travellers sat at the long table by the fire, and neither of them had spoken "
    "for a quarter of an hour. At last the elder pushed away his plate and said that "
    "he meant to set out again before dawn, for the river would be high by noon and "
    "the ferry does not run when the water comes over the stones. His companion "
    "answered that he had no wish to stay in a place where the bread was so poor and "
    "the beds so hard, and that he would go with him as far as the town on the hill. "
    "They paid the landlord, who counted the coins twice, and went up to their rooms.";

struct Message {
  Settings settings;
  std::string clear;
  std::string cipher;      // as zerbin-cli would print it, folded characters and all
  MachineLetters letters;  // the cipher's machine letters
};

// Enciphers `clear` with the settings through the core, as zerbin-cli does.
Message Encipher(const Settings& s, const std::string& clear) {
  Machine machine;
  for (int slot = 0; slot < kSlots; ++slot) {
    machine.setRotorType(slot, s.rotors[slot]);
    machine.setPosition(slot, s.positions()[slot]);
  }
  machine.setAlphabet(s.alphabet());
  zerbin::Message message(machine);
  message.CipherAll(clear);
  Message m{s, clear, message.cipherString(), ReadCipherText(message.cipherString()).letters};
  return m;
}

std::string DecipherText(const Settings& s, const std::string& cipher) {
  return Encipher(s, cipher).cipher;
}

Settings RandomSettings(std::uint64_t seed, int pairs) {
  std::mt19937_64 rng(seed);
  Settings s;
  s.rotors = RotorOrder(static_cast<int>(rng() % 60));
  s.start = static_cast<int>(rng() % kPositions);
  for (int i = 0; i < kLetters; ++i) s.plug[i] = static_cast<std::uint8_t>(i);
  if (pairs < 0) {
    std::shuffle(s.plug.begin(), s.plug.end(), rng);
  } else {
    std::array<int, kLetters> order{};
    for (int i = 0; i < kLetters; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    for (int p = 0; p < pairs; ++p) std::swap(s.plug[order[2 * p]], s.plug[order[2 * p + 1]]);
  }
  return s;
}

int OrderIndex(const std::array<int, kSlots>& rotors) {
  for (int i = 0; i < 60; ++i) {
    if (RotorOrder(i) == rotors) return i;
  }
  return -1;
}

// A search over the true rotor order and two others, and `window` starts
// around the true start, without the glance at the cipher text alone.
FindOptions Narrow(const Settings& s, int window) {
  FindOptions o;
  const int order = OrderIndex(s.rotors);
  o.orders = {(order + 17) % 60, order, (order + 41) % 60};
  o.firstStart = std::max(0, std::min(s.start - window / 2, kPositions - window));
  o.startCount = window;
  o.threads = 2;
  o.seed = 7;
  o.glance = false;  // crib tests reach the crib search's own stages, whatever the plugboard
  return o;
}

// Records the stages the search reports, each once in a row.
void RecordStages(FindOptions& o, std::vector<std::string>& stages) {
  o.progress = [&stages](const Progress& p) {
    if (stages.empty() || stages.back() != p.stage) stages.push_back(p.stage);
  };
}

// Records the stages the search reports, each once in a row, with the
// fraction it last reported in each.
void RecordReports(FindOptions& o, std::vector<Progress>& reports) {
  o.progress = [&reports](const Progress& p) {
    if (reports.empty() || reports.back().stage != p.stage) reports.push_back(p);
    reports.back().fraction = p.fraction;
  };
}

// The crib search alone; `turns` counts the turns the cipher text alone is
// given, each finding nothing.
FindResult CribSearchCountingTurns(const Message& m, const FindOptions& o, int& turns) {
  const Deadline deadline(o.timeLimit);
  SearchContext context(m.letters, o, deadline);
  return SearchWithCrib(context, [&] {
    ++turns;
    return false;
  });
}

// The crib search alone, its progress in `reports` (as RecordReports keeps
// it), where each turn of the cipher text alone, finding nothing, shows as
// a report of stage "turn".
FindResult CribSearchNotingTurns(const Message& m, FindOptions& o, std::vector<Progress>& reports) {
  RecordReports(o, reports);
  const Deadline deadline(o.timeLimit);
  SearchContext context(m.letters, o, deadline);
  return SearchWithCrib(context, [&] {
    reports.push_back({"turn", reports.empty() ? 0.0 : reports.back().fraction});
    return false;
  });
}

void ExpectFound(const Message& m, const FindResult& r) {
  ASSERT_TRUE(r.found) << r.limit << "; best " << r.scorePerQuadgram << " per quadgram with "
                       << r.settings.options() << ", needed " << r.threshold;
  EXPECT_EQ(r.settings.rotors, m.settings.rotors);
  EXPECT_EQ(r.settings.start, m.settings.start);
  // Plugboard letters the message never uses may differ; the decipherment may not.
  EXPECT_EQ(DecipherText(r.settings, m.cipher), DecipherText(m.settings, m.cipher));
}

TEST(Find, CribAtAKnownPlaceWithAnyPlugboard) {
  const Settings s = RandomSettings(11, -1);  // a random permutation, not only pairs
  const Message m = Encipher(s, std::string(kProse).substr(0, 160));
  FindOptions o = Narrow(s, 3000);
  const std::string crib = "two travellers sat";
  o.crib = ExpandClear(crib).letters;
  const auto clear = ExpandClear(m.clear.substr(0, m.clear.find("Two"))).letters;
  o.at = static_cast<int>(clear.size());
  ExpectFound(m, Find(m.letters, o));
}

// A crib that closes no cycle lets 26 settings through at every start: they
// must all be ranked, not only the first ones in the order of the starts
// (here the true start comes last, after more than 200,000 hits).
TEST(Find, WeakCribAtAKnownPlaceLateInTheStarts) {
  const Settings s = RandomSettings(23, 0);
  const Message m = Encipher(s, std::string(kProse).substr(0, 200));
  FindOptions o = Narrow(s, 100);
  o.crib = ExpandClear("the eveni").letters;
  o.at = 0;
  ASSERT_EQ(CribMenu(o.crib, m.letters.data(), 0).tests(), 0);
  o.orders = {OrderIndex(s.rotors)};
  o.firstStart = (s.start + 1) % kPositions;  // the true start searched last
  o.startCount = kPositions;
  o.timeLimit = 120;  // a search that dropped the true hit climbs the others for many minutes
  ExpectFound(m, Find(m.letters, o));
}

// With no plugboard the cipher text alone gives the settings away at once;
// that answer counts only where its decipherment holds the crib.
TEST(Find, GlanceAnswersOnlyWhereTheCribHolds) {
  struct Case {
    int at;
    bool found;
  };
  const Settings s = RandomSettings(23, 0);
  const Message m = Encipher(s, std::string(kProse).substr(0, 200));
  for (const Case& c : {Case{0, true}, Case{-1, true}, Case{5, false}}) {
    SCOPED_TRACE(c.at);
    FindOptions o = Narrow(s, 100);
    o.glance = true;
    o.crib = ExpandClear("the eveni").letters;
    o.at = c.at;
    const FindResult r = Find(m.letters, o);
    EXPECT_EQ(r.found, c.found) << r.limit;
    if (c.found) {
      ExpectFound(m, r);
      EXPECT_EQ(r.cribAt, 0);
    }
  }
}

// Once the crib's first round has climbed the best hits of the places that
// test most without a convincing one, and this crib lets through more than it
// climbs, the search over the cipher text alone gets its turn, and the crib
// search ends when that finds the answer. (At one place the turn comes once
// the first round has climbed the best 8,000.)
TEST(Find, CribSearchHandsOverAfterItsFirstRound) {
  const Settings s = RandomSettings(23, 10);
  const Message m = Encipher(s, std::string(kProse).substr(0, 200));
  FindOptions o = Narrow(s, 1000);
  const Deadline deadline(o.timeLimit);
  struct Case {
    const char* crib;
    int at;
    bool found;
  };
  for (const Case& c : {Case{"the eveni", 0, true}, Case{"wolvesate", -1, false}}) {
    SCOPED_TRACE(c.crib);
    o.crib = ExpandClear(c.crib).letters;
    o.at = c.at;
    SearchContext context(m.letters, o, deadline);
    int turns = 0;
    const FindResult r = SearchWithCrib(context, [&] {
      ++turns;
      return true;
    });
    EXPECT_EQ(r.found, c.found) << r.limit;
    EXPECT_EQ(turns, c.found ? 0 : 1);
  }
}

// While the cipher text alone has its turn beside a crib, the one progress
// bar names that stage and never goes back. (The search is stopped once the
// turn shows: the crib is not in the message, and its rounds would go on.)
TEST(Find, ProgressNamesTheTurnOfTheCipherTextAlone) {
  const Settings s = RandomSettings(23, 10);
  const Message m = Encipher(s, std::string(kProse).substr(0, 200));
  FindOptions o = Narrow(s, 300);
  o.glance = true;  // the turn comes with the glance
  o.crib = ExpandClear("wolvesate").letters;
  std::atomic<bool> stop{false};
  o.stop = &stop;
  std::vector<Progress> reports;
  o.progress = [&](const Progress& p) {
    reports.push_back(p);
    if (p.stage.starts_with("cipher text alone: ")) stop = true;
  };
  const FindResult r = Find(m.letters, o);
  EXPECT_FALSE(r.found);
  EXPECT_TRUE(stop);
  for (std::size_t i = 1; i < reports.size(); ++i) {
    EXPECT_GE(reports[i].fraction, reports[i - 1].fraction) << reports[i].stage;
  }
}

// A step's share of the time ends before the whole search's time, and with
// it when the search is stopped; a search without a limit gives none.
TEST(Deadline, ShareOfTheTimeLeft) {
  std::atomic<bool> stop{false};
  const Deadline whole(1000, &stop);
  const Deadline half(whole, 0.5);
  EXPECT_GT(half.secondsLeft(), 400);
  EXPECT_LT(half.secondsLeft(), 501);
  EXPECT_FALSE(half.passed());
  EXPECT_TRUE(Deadline(whole, 0).passed());
  stop = true;
  EXPECT_TRUE(half.passed());
  const Deadline unlimited(0);
  EXPECT_FALSE(Deadline(unlimited, 0.5).passed());
  EXPECT_GT(Deadline(unlimited, 0.5).secondsLeft(), 1e9);
}

// A crib that closes no cycle fixes only its own letters, which say little
// about the settings: of the 150,000 hits this one lets through, the true one
// ranks 15,000th by them. Read with the other letters wired to themselves,
// the true hit of a message with a straight plugboard comes first, and the
// first round finds it without handing over to the cipher text alone.
TEST(Find, WeakCribWithAStraightPlugboardFoundInTheFirstRound) {
  const Settings s = RandomSettings(1, 0);
  const Message m = Encipher(s, std::string(kProse).substr(0, 100));
  FindOptions o = Narrow(s, 3000);
  o.crib = ExpandClear("RAVELLER").letters;
  o.at = 120;  // "Two t|ravellers", after the spaces' codes
  ASSERT_EQ(CribMenu(o.crib, m.letters.data() + o.at, o.at).tests(), 0);
  int turns = 0;
  const FindResult r = CribSearchCountingTurns(m, o, turns);
  ExpectFound(m, r);
  EXPECT_EQ(turns, 0);
}

// "warm and" ties its letters in several groups, and the menu solves only
// the first: at 100 letters and 13 pairs the climbs alone never find the
// others' images, even at the true setting over every round. Climbed again
// from the images that let every tie hold and read best, they do.
TEST(Find, CribWithOpenGroupsClimbedFromTheirImages) {
  const Settings s = RandomSettings(4, 13);
  const Message m = Encipher(s, std::string(kProse).substr(0, 100));
  FindOptions o = Narrow(s, 1);
  o.orders = {OrderIndex(s.rotors)};
  o.crib = ExpandClear("warm and").letters;
  o.at = static_cast<int>(ExpandClear("The evening was ").letters.size());
  ExpectFound(m, Find(m.letters, o));
}

// A weak crib at the start of 100 letters of prose: the search at that one
// place over `starts` starts, its stages and the cipher text alone's turns.
struct WeakCribCase {
  std::uint64_t seed;
  int pairs;
  int starts;
  const char* crib;
  int turns;
  std::vector<std::string> stages;
  bool openGroupBonus = true;
};

void ExpectWeakCribFound(const WeakCribCase& c) {
  const Settings s = RandomSettings(c.seed, c.pairs);
  const Message m = Encipher(s, std::string(kProse).substr(0, 100));
  FindOptions o = Narrow(s, c.starts);
  o.crib = ExpandClear(c.crib).letters;
  o.at = 0;
  o.openGroupBonus = c.openGroupBonus;
  ASSERT_EQ(CribMenu(o.crib, m.letters.data(), 0).tests(), 0);
  std::vector<std::string> stages;
  RecordStages(o, stages);
  int turns = 0;
  const FindResult r = CribSearchCountingTurns(m, o, turns);
  ExpectFound(m, r);
  EXPECT_EQ(turns, c.turns);
  EXPECT_EQ(stages, c.stages);
}

// "The eveni" closes no cycle here, and the menu solves only its first group
// of tied letters, leaving the others open. On those few letters the
// permutation's true hit ranked past the best 8,000, found only by a later
// slice of the first round after the cipher text alone's turn; scored again
// with the open groups given the images that read best, it is found in the
// first slice.
TEST(Find, WeakCribHitsScoredWithTheirOpenGroups) {
  ExpectWeakCribFound({275, -1, 3000, "The eveni", 0, {"plugboard", "crib"}});
}

// A crib that closes no cycle fixes few letters, so its true hit can rank
// far down. At one place the first round goes on over every hit, a slice at
// a time, before the later rounds climb any again, and the place is searched
// deeper too: the permutation's true hit ranks past the best 8,000, even
// with the open groups given images, and past the best 65,536 as it was; after
// the second round has climbed the best 8,000 again, the deeper pass scores
// the hits after those again and finds it, before the cipher text alone's
// turn (without that pass a later slice of the first round found it after
// the turn, some 50 s: in scans over some 1,900 seeds and five cribs, five
// messages needed a later slice, and none of them took less). Ranked as a
// plugboard of pairs (each image fixing its own image), the message with
// 13 pairs is found in the first round; on the fixed letters alone its true
// hit ranks past the best 8,000.
TEST(Find, WeakCribClimbsEveryHitOnceBeforeAnyAgain) {
  // The permutation is ranked without the open group's bonus, as it was when
  // these seeds were picked: with it, the true hit is found in the first
  // slice (WeakCribRankedWithItsOpenGroup).
  const std::vector<WeakCribCase> cases{
      {3023,
       -1,
       2000,
       "The ev",
       0,
       {"plugboard", "crib", "plugboard", "plugboard, round 2", "crib, deeper"},
       false},
      {111, 13, 3000, "The eveni", 0, {"plugboard", "crib"}},
  };
  for (const WeakCribCase& c : cases) {
    SCOPED_TRACE(c.pairs);
    ExpectWeakCribFound(c);
  }
}

// The same permutation with each hit also counting how well the largest
// group of letters the crib leaves open can read on its own at its rotor
// setting: the true hit ranks among the best and is found in the first
// slice, before the cipher text alone's turn. (Of 316 seeds from 3,024 on
// with this crib, and 185 with "The e", every one was found so.)
TEST(Find, WeakCribRankedWithItsOpenGroup) {
  ExpectWeakCribFound({3023, -1, 2000, "The ev", 0, {"plugboard", "crib"}});
}

// At one place the hits after the best 65,536 are scored again with their
// open groups too, once the second round has climbed the best 8,000 again
// and before the cipher text alone's turn: over every start of three rotor
// orders, this permutation's true hit ranks past those first scored again,
// and the deeper pass finds it. Ranked without the open groups' bonus: with
// it, all 152 seeds from 4,000 to 4,195 where this crib closes no cycle
// were found in the first slice.
TEST(Find, WeakCribAtItsPlaceSearchedDeeperBeforeTheCipherTextAlone) {
  ExpectWeakCribFound({4084,
                       -1,
                       kPositions,
                       "The eve",
                       0,
                       {"plugboard", "crib", "plugboard", "plugboard, round 2", "crib, deeper"},
                       false});
}

// Of several places, each keeps only the first 3,000 hits of each rotor
// order, and a crib that tests no tie lets 26 through at every start: at its
// true place the true start, 500 starts in, is dropped before any round
// climbs it. With nothing found, the places are searched again one at a
// time, every hit ranked, and in a message this short that comes before the
// cipher text alone's turn. The places that test a tie come first, each
// with few hits; the first that tests none is the true one.
TEST(Find, WeakCribAnywhereSearchedPlaceByPlace) {
  const Settings s = RandomSettings(111, 13);
  const Message m = Encipher(s, std::string(kProse).substr(0, 72));
  ASSERT_EQ(m.letters.size(), 100u);
  FindOptions o = Narrow(s, 1000);
  o.crib = ExpandClear("The eveni").letters;
  ASSERT_EQ(CribMenu(o.crib, m.letters.data(), 0).tests(), 0);
  std::vector<std::string> stages;
  RecordStages(o, stages);
  int turns = 0;
  const FindResult r = CribSearchCountingTurns(m, o, turns);
  ExpectFound(m, r);
  EXPECT_EQ(r.cribAt, 0);
  EXPECT_EQ(turns, 0);
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(stages.back(), "crib, place by place");
}

// A crib that stands nowhere in 72 letters, over 24 rotor orders: enough
// hits at a place that tests no tie to leave some after those searched
// before, twice, so both deeper passes run.
struct DeeperCase {
  Message m;
  FindOptions o;
};

DeeperCase SearchedDeeper() {
  const Settings s = RandomSettings(111, -1);
  DeeperCase c{Encipher(s, std::string(kProse).substr(0, 72)), Narrow(s, 2000)};
  FindOptions& o = c.o;
  for (int order = 1; o.orders.size() < 24; order += 2) {
    if (order != 17 && order != 41) o.orders.push_back((o.orders[1] + order) % 60);
  }
  o.crib = ExpandClear("coffeecoffee").letters;
  return c;
}

// Whether a crib laid at `place` meets its own letter in the cipher text.
bool MeetsItself(const MachineLetters& crib, const MachineLetters& cipher, std::size_t place) {
  for (std::size_t j = 0; j < crib.size(); ++j) {
    if (crib[j] == cipher[place + j]) return true;
  }
  return false;
}

// Two searches, the deeper passes in reach and over every setting, gave the
// same best candidate and the same stages and progress.
void ExpectSameSearches(const FindResult& reached, const FindResult& all,
                        const std::vector<Progress>& inReach, const std::vector<Progress>& every) {
  EXPECT_EQ(reached.scorePerQuadgram, all.scorePerQuadgram);
  EXPECT_EQ(reached.settings.options(), all.settings.options());
  ASSERT_EQ(inReach.size(), every.size());
  for (std::size_t i = 0; i < every.size(); ++i) {
    EXPECT_EQ(inReach[i].stage, every[i].stage) << i;
    EXPECT_EQ(inReach[i].fraction, every[i].fraction) << i;
  }
}

// In a message of 125 to 159 letters (as turnLast = false makes this one)
// the places whose hits fix four letters or fewer are searched deeper
// before the cipher text alone's turn and the later rounds, the others
// after them. The crib stands nowhere; of its places that test no tie, one
// fixes four letters, the rest more, and over three rotor orders they let
// enough hits through for the deeper pass. Each place's share of the plan
// counts once: the progress is full only at the end.
TEST(Find, ShortMessageSearchesPlacesFixingFewDeeperBeforeTheTurn) {
  const Settings s = RandomSettings(111, -1);
  const Message m = Encipher(s, std::string(kProse).substr(0, 72));
  ASSERT_EQ(m.letters.size(), 100u);
  FindOptions o = Narrow(s, 2000);
  o.turnLast = false;
  o.crib = ExpandClear("dnacvaluyyafu").letters;
  int few = 0;
  int more = 0;
  for (std::size_t place = 0; place + o.crib.size() <= m.letters.size(); ++place) {
    if (MeetsItself(o.crib, m.letters, place)) continue;
    const CribMenu menu(o.crib, m.letters.data() + place, static_cast<int>(place));
    if (menu.tests() == 0) ++(menu.fixes() <= 4 ? few : more);
  }
  ASSERT_EQ(few, 1);
  ASSERT_GT(more, 1);
  std::vector<Progress> reports;
  const FindResult r = CribSearchNotingTurns(m, o, reports);
  EXPECT_FALSE(r.found);
  std::vector<std::string> stages;
  for (const Progress& p : reports) stages.push_back(p.stage);
  const auto at = [&](const std::string& stage) {
    return std::find(stages.begin(), stages.end(), stage) - stages.begin();
  };
  const std::string deeper = "crib, place by place, deeper";
  ASSERT_LT(at("turn"), static_cast<std::ptrdiff_t>(stages.size()));
  EXPECT_LT(at(deeper), at("turn"));
  EXPECT_LT(at("turn"), at("plugboard, round 2"));
  EXPECT_EQ(stages.back(), deeper);
  EXPECT_EQ(std::count(stages.begin(), stages.end(), deeper), 2);
  for (std::size_t i = 0; i + 1 < reports.size(); ++i)
    EXPECT_LT(reports[i].fraction, 0.999) << reports[i].stage;
  EXPECT_NEAR(reports.back().fraction, 1.0, 1e-6);
}

// A crib at one place of a short message where it does not stand: past the
// deepest pass the place's other hits go a million at a time (here, over
// three rotor orders, the last third of a million) before the cipher text
// alone's turn, which ends the search here.
TEST(Find, WeakCribAtItsPlaceSearchedFurtherBeforeTheTurn) {
  const Settings s = RandomSettings(9, -1);
  const Message m = Encipher(s, std::string(kProse).substr(0, 72));
  ASSERT_EQ(m.letters.size(), 100u);
  FindOptions o = Narrow(s, kPositions);
  o.crib = ExpandClear("coffeecup").letters;
  o.at = 0;
  ASSERT_FALSE(MeetsItself(o.crib, m.letters, 0));
  ASSERT_EQ(CribMenu(o.crib, m.letters.data(), 0).tests(), 0);
  std::vector<std::string> stages;
  RecordStages(o, stages);
  const Deadline deadline(o.timeLimit);
  SearchContext context(m.letters, o, deadline);
  SearchWithCrib(context, [&] {
    stages.emplace_back("turn");
    return true;
  });
  const auto at = [&](const std::string& stage) {
    return std::find(stages.begin(), stages.end(), stage) - stages.begin();
  };
  ASSERT_EQ(stages.back(), "turn");
  EXPECT_EQ(at("crib, deepest") + 1, at("crib, deeper still"));
  EXPECT_EQ(at("crib, deeper still") + 2, static_cast<std::ptrdiff_t>(stages.size()));
}

// A crib that stands nowhere in the message: every step of the plan runs
// and finds nothing. Four places test no tie; those of them with hits past
// the best searched one at a time (all four) are searched deeper last,
// after the later rounds, and those with hits past those (two) deeper
// still: their hits fix nine letters or more, so after every deeper pass
// (at a place fixing four or fewer, right after its own). The progress
// ends full there, and not before (as it would with a deeper search's
// share missing from the plan).
TEST(Find, CribNowhereSearchedDeeperLast) {
  auto [m, o] = SearchedDeeper();
  o.turnLast = false;  // as in a message of 125 letters or more
  std::vector<Progress> reports;
  RecordReports(o, reports);
  int turns = 0;
  const FindResult r = CribSearchCountingTurns(m, o, turns);
  EXPECT_FALSE(r.found);
  ASSERT_GE(reports.size(), 3u);
  const std::size_t last = reports.size() - 1;
  EXPECT_EQ(reports[last - 2].stage, "plugboard, round 7");
  EXPECT_LT(reports[last - 2].fraction, 0.99);
  EXPECT_EQ(reports[last - 1].stage, "crib, place by place, deeper");
  EXPECT_LT(reports[last - 1].fraction, reports[last].fraction);
  EXPECT_EQ(reports[last].stage, "crib, place by place, deepest");
  EXPECT_NEAR(reports[last].fraction, 1.0, 1e-6);
}

// Under 125 letters the cipher text alone has its turn only after every
// deeper pass over the places: after it come the later rounds alone, and
// the last of them fills the plan.
TEST(Find, CribNowhereInAShortMessageSearchedDeeperBeforeTheTurn) {
  auto [m, o] = SearchedDeeper();
  ASSERT_LT(m.letters.size(), 125u);
  std::vector<Progress> reports;
  const FindResult r = CribSearchNotingTurns(m, o, reports);
  EXPECT_FALSE(r.found);
  const auto turn = std::find_if(reports.begin(), reports.end(),
                                 [](const Progress& p) { return p.stage == "turn"; });
  ASSERT_NE(turn, reports.end());
  for (const char* pass : {"crib, place by place, deeper", "crib, place by place, deepest"}) {
    EXPECT_NE(
        std::find_if(reports.begin(), turn, [&](const Progress& p) { return p.stage == pass; }),
        turn)
        << pass;
  }
  ASSERT_NE(turn + 1, reports.end());
  for (auto p = turn + 1; p != reports.end(); ++p)
    EXPECT_EQ(p->stage.rfind("plugboard, round ", 0), 0u) << p->stage;
  EXPECT_EQ(reports.back().stage, "plugboard, round 7");
  EXPECT_NEAR(reports.back().fraction, 1.0, 1e-6);
}

// The deeper passes rank again only the settings whose best hit reached
// far enough when their place was first ranked whole; ranking every one
// keeps the same hits, so the same candidates are climbed, in the same
// stages.
TEST(Find, DeeperPassesInReachFindWhatEverySettingFinds) {
  auto [m, o] = SearchedDeeper();
  std::vector<Progress> inReach;
  RecordReports(o, inReach);
  int turns = 0;
  const FindResult reached = CribSearchCountingTurns(m, o, turns);
  o.deeperInReach = false;
  std::vector<Progress> every;
  RecordReports(o, every);
  const FindResult all = CribSearchCountingTurns(m, o, turns);
  ASSERT_TRUE(all.scored);
  EXPECT_EQ(reached.scored, all.scored);
  ExpectSameSearches(reached, all, inReach, every);
  EXPECT_TRUE(std::any_of(every.begin(), every.end(), [](const Progress& p) {
    return p.stage == "crib, place by place, deepest";
  }));
}

// At one place the deeper passes come before the cipher text alone's turn,
// and rank again only the settings in reach too: the same candidates in the
// same stages as ranking every one, up to the turn (which ends the search
// here). The crib stands nowhere; its place is one that tests no tie, and
// over every start of 24 rotor orders lets enough hits through for both
// passes.
TEST(Find, DeeperPassesAtOnePlaceInReachFindWhatEverySettingFinds) {
  auto [m, o] = SearchedDeeper();
  o.firstStart = 0;
  o.startCount = kPositions;
  for (std::size_t place = 0; o.at < 0 && place + o.crib.size() <= m.letters.size(); ++place) {
    if (!MeetsItself(o.crib, m.letters, place) &&
        CribMenu(o.crib, m.letters.data() + place, static_cast<int>(place)).tests() == 0)
      o.at = static_cast<int>(place);
  }
  ASSERT_GE(o.at, 0);
  const auto search = [&](bool inReach, std::vector<Progress>& reports) {
    o.deeperInReach = inReach;
    RecordReports(o, reports);
    const Deadline deadline(o.timeLimit);
    SearchContext context(m.letters, o, deadline);
    int turns = 0;
    const FindResult r = SearchWithCrib(context, [&] { return ++turns == 1; });
    EXPECT_EQ(turns, 1);
    return r;
  };
  std::vector<Progress> inReach;
  std::vector<Progress> every;
  const FindResult reached = search(true, inReach);
  const FindResult all = search(false, every);
  ExpectSameSearches(reached, all, inReach, every);
  const std::vector<std::string> last{"plugboard, round 2", "crib, deeper", "crib, deepest"};
  ASSERT_GE(every.size(), last.size());
  for (std::size_t i = 0; i < last.size(); ++i)
    EXPECT_EQ(every[every.size() - last.size() + i].stage, last[i]);
}

// The first round over a group of places rescores and climbs only the
// group's best hits, so a place that kept all its hits is searched on its
// own as well: here a crib that stands nowhere ties some letters at every
// place it can stand, no place drops a hit, and each is still ranked alone;
// none has hits past those, so none is searched deeper.
TEST(Find, CribNowhereEveryPlaceSearchedOnItsOwn) {
  const Settings s = RandomSettings(111, -1);
  const Message m = Encipher(s, std::string(kProse).substr(0, 72));
  FindOptions o = Narrow(s, 2000);
  o.crib = ExpandClear("coffeecoffeecof").letters;
  const std::size_t length = o.crib.size();
  for (std::size_t place = 0; place + length <= m.letters.size(); ++place) {
    if (MeetsItself(o.crib, m.letters, place)) continue;
    ASSERT_GE(CribMenu(o.crib, m.letters.data() + place, static_cast<int>(place)).tests(), 1)
        << place;
  }
  std::vector<Progress> reports;
  RecordReports(o, reports);
  int turns = 0;
  const FindResult r = CribSearchCountingTurns(m, o, turns);
  EXPECT_FALSE(r.found);
  const auto named = [&](const std::string& stage) {
    return std::count_if(reports.begin(), reports.end(),
                         [&](const Progress& p) { return p.stage == stage; });
  };
  EXPECT_GE(named("crib, place by place"), 1);
  EXPECT_EQ(named("crib, place by place, deeper"), 0);
  ASSERT_FALSE(reports.empty());
  EXPECT_NEAR(reports.back().fraction, 1.0, 1e-6);
}

TEST(Find, CribAtAnUnknownPlace) {
  const Settings s = RandomSettings(12, 10);
  const Message m = Encipher(s, std::string(kProse).substr(0, 240));
  FindOptions o = Narrow(s, 1000);
  o.crib = ExpandClear("neither of them had").letters;
  ExpectFound(m, Find(m.letters, o));
}

TEST(Find, CipherTextOnly) {
  // Ten pairs, found by the first pass; a permutation, by the second (whose
  // first climb stalls on about half the permutations: this one it does not).
  for (const auto& [seed, pairs] : {std::pair{13, 10}, std::pair{17, -1}}) {
    SCOPED_TRACE(pairs);
    const Settings s = RandomSettings(seed, pairs);
    const Message m = Encipher(s, kProse);
    ExpectFound(m, Find(m.letters, Narrow(s, 400)));
  }
}

// Any permutation, whose climbs in the second pass miss the true plugboard
// from their random starts: found when any permutation is tried again with
// others, after the passes over pairs.
TEST(Find, CipherTextOnlyRetriesAnyPermutation) {
  const Settings s = RandomSettings(11, -1);
  const Message m = Encipher(s, std::string(kProse).substr(0, 200));
  FindOptions o = Narrow(s, 400);
  std::vector<std::string> stages;
  RecordStages(o, stages);
  ExpectFound(m, Find(m.letters, o));
  EXPECT_EQ(stages,
            (std::vector<std::string>{"ranking settings", "plugboard pairs", "any plugboard",
                                      "plugboard pairs", "any plugboard, again"}));
}

// A short message with a straight plugboard: bending the plugboard towards
// the highest index of coincidence finds pairs where there are none, and a
// quadgram climb by swaps from there stalled far below English on this one
// (-5.4 per quadgram), below other settings' climbs. The climbs over pairs,
// from the bent plugboard and from the straight one, read it in the first
// chunk, which is all the glance looks at (over every start of three rotor
// orders).
TEST(Find, CipherTextOnlyShortWithAStraightPlugboard) {
  const Settings s = RandomSettings(7, 0);
  const Message m = Encipher(s, std::string(kProse).substr(0, 100));
  const FindOptions o = Narrow(s, kPositions);
  const Deadline deadline(o.timeLimit);
  SearchContext context(m.letters, o, deadline);
  ExpectFound(m, GlanceAtCipherText(context));
}

// Thirteen pairs, every letter plugged: the coincidence climb from the
// straight plugboard stalls on this one, the later passes' climbs from a
// built plugboard and from a random plugboard of pairs do not.
TEST(Find, CipherTextOnlyEveryLetterPaired) {
  const Settings s = RandomSettings(21, 13);
  const Message m = Encipher(s, kProse);
  ExpectFound(m, Find(m.letters, Narrow(s, 400)));
}

// Four shards of one search, as four machines would run them: exactly one
// holds the true setting and finds it, and the others find nothing (the pass
// mark is the whole search's). Between them they try every setting once.
TEST(Find, FourShardsOneFindsTheAnswer) {
  const Settings s = RandomSettings(18, 10);
  const Message m = Encipher(s, std::string(kProse).substr(0, 200));
  for (const bool crib : {true, false}) {
    SCOPED_TRACE(crib ? "crib" : "cipher text only");
    FindOptions o = Narrow(s, 400);
    if (crib) {
      o.crib = ExpandClear("the evening was warm").letters;
      o.at = 0;
    }
    int found = 0;
    std::uint64_t tried = 0;
    for (int k = 1; k <= 4; ++k) {
      o.shard = {k, 4};
      const FindResult r = Find(m.letters, o);
      if (r.found) {
        ++found;
        ExpectFound(m, r);
      }
      tried += r.settingsTried;
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(tried, 3u * 400u);
  }
}

// Where the one-go run folds three cipher letters into a character, the
// character's code letters need not be the letters the keys gave, so a crib
// across it would contradict the true settings. It must still find them.
TEST(Find, CribAcrossAFoldedCharacter) {
  std::string prose = kProse;
  prose.erase(std::remove(prose.begin(), prose.end(), ','), prose.end());
  const MachineLetters clear = ExpandClear(prose).letters;
  // Under these settings the message's first folded character is spelt by
  // other letters than the keys gave (the first such from seed 100 up).
  const Settings s = RandomSettings(101, 10);
  const Message m = Encipher(s, prose);
  const CipherText cipher = ReadCipherText(m.cipher);
  ASSERT_EQ(cipher.letters.size(), clear.size());
  const auto fold = std::find(cipher.folded.begin(), cipher.folded.end(), true);
  ASSERT_NE(fold, cipher.folded.end());
  const int p = static_cast<int>(fold - cipher.folded.begin());
  ASSERT_TRUE(p >= 8 && p + 12 <= static_cast<int>(clear.size())) << p;
  ASSERT_TRUE(cipher.folded[p + 1] && cipher.folded[p + 2]);
  const MachineLetters back = Decipher(s, cipher.letters);
  ASSERT_FALSE(std::equal(back.begin() + p, back.begin() + p + 3, clear.begin() + p))
      << "the fold at " << p << " kept the keys' letters";
  FindOptions o = Narrow(s, 600);
  o.crib.assign(clear.begin() + p - 8, clear.begin() + p + 12);
  o.at = p - 8;
  o.folded = cipher.folded;
  ExpectFound(m, Find(cipher.letters, o));
}

TEST(Find, SameSeedSameAnswerWhateverTheThreads) {
  const Settings s = RandomSettings(14, 8);
  const Message m = Encipher(s, std::string(kProse).substr(0, 300));
  FindOptions o = Narrow(s, 600);
  o.crib = ExpandClear("the windows of the").letters;
  o.threads = 1;
  const FindResult one = Find(m.letters, o);
  o.threads = 3;
  const FindResult three = Find(m.letters, o);
  ASSERT_TRUE(one.found);
  EXPECT_EQ(one.settings.options(), three.settings.options());
}

// Forcing the crib's deductions onto the scalar path changes nothing in the
// answer (on a processor without byte permutes both runs are scalar).
TEST(Find, ScalarDeductionsGiveTheSameAnswer) {
  const Settings s = RandomSettings(16, -1);
  const Message m = Encipher(s, std::string(kProse).substr(80, 200));
  FindOptions o = Narrow(s, 800);
  o.crib = ExpandClear("spoken for a quarter").letters;
  const FindResult fast = Find(m.letters, o);
  o.vectors = false;
  const FindResult slow = Find(m.letters, o);
  ExpectFound(m, fast);
  EXPECT_EQ(fast.settings.options(), slow.settings.options());
  EXPECT_EQ(fast.scorePerQuadgram, slow.scorePerQuadgram);
}

// Whatever the search answers, its decipherment holds the crib where it
// says: at --at's place, or at the place it reports. 'the evening was' at 0
// leaves groups of tied letters that close no cycle, which the climbs would
// otherwise move freely.
TEST(Find, FoundDeciphermentHoldsTheCrib) {
  struct Case {
    const char* crib;
    int at;
  };
  const Settings s = RandomSettings(21, 10);
  const Message m = Encipher(s, std::string(kProse).substr(0, 200));
  for (const Case& c : {Case{"the evening was", 0}, Case{"windows of the", -1}}) {
    SCOPED_TRACE(c.crib);
    FindOptions o = Narrow(s, 600);
    o.crib = ExpandClear(c.crib).letters;
    o.at = c.at;
    const FindResult r = Find(m.letters, o);
    ASSERT_TRUE(r.found) << r.limit;
    ASSERT_GE(r.cribAt, 0);
    if (c.at >= 0) {
      EXPECT_EQ(r.cribAt, c.at);
    }
    const MachineLetters clear = Decipher(r.settings, m.letters);
    EXPECT_TRUE(std::equal(o.crib.begin(), o.crib.end(), clear.begin() + r.cribAt));
  }
}

// Chance scores of many climbed candidates reach English on short texts:
// below the shortest length the pass mark allows, no search is made.
TEST(Find, TooShortToBeSure) {
  const Settings s = RandomSettings(22, 5);
  const Message m = Encipher(s, "Meet me at noon.");
  const FindResult r = Find(m.letters, Narrow(s, 100));
  EXPECT_FALSE(r.found);
  EXPECT_FALSE(r.scored);
  EXPECT_GT(r.lettersNeeded, static_cast<int>(m.letters.size()));
}

// In a long message chance scores fall towards random letters' and so does
// the bound they give, so at the true rotor setting a plugboard with a few
// images exchanged deciphers mostly garbage above it. It is worth climbing
// further, but it is not found: a decipherment must read nearer English
// than random letters. (Before, a search could end with such a candidate
// and exit 0 with it.)
TEST(Find, MostlyGarbageAtTheTrueSettingIsNotFound) {
  const Settings s = RandomSettings(5, 10);
  const Message m = Encipher(s, kProse);
  ASSERT_GT(m.letters.size(), 800u);
  const FindOptions o;
  const Deadline deadline(o.timeLimit);
  SearchContext context(m.letters, o, deadline);
  Candidate truth;
  truth.order = OrderIndex(s.rotors);
  truth.start = s.start;
  truth.plug = s.plug;
  context.Judge(truth);
  EXPECT_GE(*truth.margin, 0);
  const auto at = [](char letter) { return static_cast<std::size_t>(letter - 'A'); };
  using Swaps = std::vector<std::pair<char, char>>;
  for (const Swaps& swaps : {Swaps{{'E', 'X'}, {'T', 'Q'}}, Swaps{{'S', 'Z'}, {'A', 'J'}},
                             Swaps{{'E', 'T'}, {'O', 'I'}, {'R', 'H'}}}) {
    Candidate cand = truth;
    for (const auto& [a, b] : swaps) std::swap(cand.plug[at(a)], cand.plug[at(b)]);
    SCOPED_TRACE(swaps.front().first);
    context.Judge(cand);
    EXPECT_GE(*cand.promise, 0);
    EXPECT_LT(*cand.margin, 0);
  }
}

TEST(RotorOrder, EveryOrderOnceAndNoOther) {
  std::vector<std::array<int, kSlots>> seen;
  for (int i = 0; i < kRotorOrders; ++i) seen.push_back(RotorOrder(i));
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(kRotorOrders, 60);
  EXPECT_THROW(RotorOrder(-1), std::out_of_range);
  EXPECT_THROW(RotorOrder(kRotorOrders), std::out_of_range);
}

TEST(Find, ImpossibleCribIsNotFound) {
  const Settings s = RandomSettings(15, 0);
  const Message m = Encipher(s, std::string(kProse).substr(0, 120));
  FindOptions o = Narrow(s, 100);
  o.crib = m.letters;  // the machine never enciphers a letter to itself
  o.crib.resize(10);
  o.at = 0;
  const FindResult r = Find(m.letters, o);
  EXPECT_FALSE(r.found);
  EXPECT_FALSE(r.limit.empty());
}

// A tie that closes a cycle of letters is a test; the search tries the places
// with the most tests first. The letters its hits fix order the deeper
// passes.
TEST(CribMenu, CountsTheTiesThatTestAndTheLettersFixed) {
  struct Case {
    const char* crib;
    const char* cipher;
    int tests;
    int fixes;
  };
  const Case cases[] = {
      {"ABC", "BCD", 0, 4},        // a chain fixes letters without testing any
      {"ABC", "BCA", 1, 3},        // a triangle closes once
      {"ABAB", "BABA", 3, 2},      // one pair of letters tied four times
      {"ABCXY", "BCAYZ", 1, 3},    // a cycle, and a chain apart that is left to the climb
      {"ABCXYZ", "BCAYZX", 2, 6},  // two cycles in two parts
  };
  for (const Case& c : cases) {
    const MachineLetters crib = ExpandClear(c.crib).letters;
    const MachineLetters cipher = ExpandClear(c.cipher).letters;
    const CribMenu menu(crib, cipher.data(), 0);
    EXPECT_EQ(menu.tests(), c.tests) << c.crib << " " << c.cipher;
    EXPECT_EQ(menu.fixes(), c.fixes) << c.crib << " " << c.cipher;
  }
}

// The vector path of the crib's deductions finds exactly what the scalar one
// does, up to the same cap: over few letters (many cycles, several blocks),
// and over every letter, where a crib mostly closes no cycle and its one
// block's hits come straight from the lanes, two letters sometimes taking
// one image.
TEST(CribMenu, VectorAndScalarAgree) {
  std::mt19937_64 rng(5);
  const OrderTable table(RotorOrder(23), 64);
  for (const std::uint64_t letters : {6, 26}) {
    for (int trial = 0; trial < 6; ++trial) {
      MachineLetters crib(8 + trial * 3), cipher(crib.size());
      for (std::size_t j = 0; j < crib.size(); ++j) {
        crib[j] = static_cast<std::uint8_t>(rng() % letters);
        do cipher[j] = static_cast<std::uint8_t>(rng() % letters);
        while (cipher[j] == crib[j]);
      }
      const CribMenu menu(crib, cipher.data(), trial);
      for (const std::size_t cap : {std::size_t{1} << 20, std::size_t{1000}}) {
        std::vector<CribHit> fast, slow;
        menu.SolveRange(table.row(0), 0, kPositions, fast, cap);
        menu.SolveRangeScalar(table.row(0), 0, kPositions, slow, cap);
        ASSERT_EQ(fast.size(), slow.size()) << letters << " letters, trial " << trial;
        for (std::size_t i = 0; i < fast.size(); ++i) {
          EXPECT_EQ(fast[i].start, slow[i].start);
          EXPECT_EQ(fast[i].img, slow[i].img);
          EXPECT_EQ(kLetters - std::count(fast[i].img.begin(), fast[i].img.end(), kUnset),
                    menu.fixes());
        }
      }
    }
  }
}

struct ReadCase {
  const char* name;
  std::string input;
  std::string letters;  // expected machine letters, or empty for an error
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadCipher : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadCipher, Letters) {
  const auto& c = GetParam();
  const CipherText t = ReadCipherText(c.input);
  std::string got;
  for (const auto l : t.letters) got += static_cast<char>('A' + l);
  EXPECT_EQ(got, c.letters);
  EXPECT_EQ(t.error.empty(), !c.letters.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ReadCipher,
    ::testing::Values(ReadCase{"plain", "ABCXYZ\n", "ABCXYZ"}, ReadCase{"lower", "abc", "ABC"},
                      ReadCase{"line_breaks", "AB\r\nCD\nE", "ABCDE"},
                      ReadCase{"folded", "AB CD.E?F'G7", "ABSPCCDSTPEQSLFQPFGQZH"},
                      ReadCase{"grouped", "ABCDE FGHIJ KL\n", "ABCDEFGHIJKL"},
                      ReadCase{"grouped_lines", "ABCDE FGHIJ\nKLMNO PQ\n", "ABCDEFGHIJKLMNOPQ"},
                      ReadCase{"grouped_wide", "ABCDE  FGHIJ   KL\n", "ABCDEFGHIJKL"},
                      ReadCase{"grouped_tabs", "ABCDE\tFGHIJ\t\tKLMNO \tPQ", "ABCDEFGHIJKLMNOPQ"},
                      ReadCase{"tab_not_grouped", "ABC\tDEFGH", ""},
                      ReadCase{"unequal_groups_are_folds", "ABCDEFG HI JKL", "ABCDEFGSPCHISPCJKL"},
                      ReadCase{"empty", "", ""}, ReadCase{"only_breaks", "\n\n", ""},
                      ReadCase{"comma", "AB,C", ""}, ReadCase{"byte", "AB\x01", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zerbin::search

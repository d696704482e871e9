// SPDX-License-Identifier: MIT
// The message's way out in letters and back, and the note on the words the
// receiver's machine folds, checked against the real round trip in the core.
#include "cli/transport.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/folded_words.h"
#include "core/machine.h"
#include "core/message.h"
#include "core/punctuation.h"

namespace {

using zerbin::cli::FoldedWords;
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

// A sender's and a receiver's machine with one rotor order, set to new
// positions for each message; their letter table is built once.
class Exchange {
 public:
  explicit Exchange(const std::array<int, 3>& rotors)
      : sender_(Configured({rotors, {}})), receiver_(Configured({rotors, {}})) {}

  // What the receiver gets: the sender's letters, unfolded, deciphered in
  // one go from the same positions.
  std::string roundTrip(const std::string& clear, const std::array<int, 3>& positions) {
    for (int slot = 0; slot < 3; ++slot) {
      sender_.setPosition(slot, positions[slot]);
      receiver_.setPosition(slot, positions[slot]);
    }
    UnfoldedRun run(sender_);
    std::string letters;
    run.run(clear, letters);
    zerbin::Message message(receiver_);
    message.CipherAll(letters);
    return message.cipherString();
  }

 private:
  zerbin::Machine sender_;
  zerbin::Machine receiver_;
};

// The clear text as the machine carries it, which is what an exact round
// trip gives back.
std::string Carried(std::string_view clear) {
  std::string carried;
  for (const char c : clear) {
    if (zerbin::IsCapital(c) || zerbin::CodeFor(c)) carried += c;
    if (zerbin::IsLower(c)) carried += static_cast<char>(c - 32);
  }
  return carried;
}

std::set<std::string> FlaggedWords(const std::string& clear) {
  FoldedWords words;
  words.scan(clear);
  words.finish();
  std::set<std::string> flagged;
  for (const auto& entry : words.shown()) flagged.insert(entry.substr(0, entry.rfind(" (")));
  return flagged;
}

std::vector<std::string> SplitAtSpaces(const std::string& carried) {
  std::vector<std::string> words(1);
  for (const char c : carried) {
    if (c == ' ') {
      words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  return words;
}

// The carried text with every word not in `keep` replaced by one that cannot
// fold.
std::string KeepOnly(const std::vector<std::string>& words, const std::set<std::string>& keep) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i) text += ' ';
    text += keep.count(words[i]) ? words[i] : "A";
  }
  return text;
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
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, clear.size()}) {
    for (int slot = 0; slot < 3; ++slot) machine.setPosition(slot, s.positions[slot]);
    UnfoldedRun run(machine);
    std::string letters;
    for (std::size_t at = 0; at < clear.size(); at += piece)
      run.run(clear.substr(at, piece), letters);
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
    for (std::size_t at = 0; at < letters.size(); at += 100)
      groups.append(letters.substr(at, 100), out);
    EXPECT_EQ(out.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ \n"), std::string::npos);
    EXPECT_EQ(zerbin::cli::KeepLetters(out.data(), out.size()), letters) << "groups of " << group;
  }
}

TEST(FoldedWords, NoteNamesEachWordOnceAndCountsEveryOne) {
  FoldedWords words;
  // A line break does not part words: the machine never sees it.
  words.scan("we postpone, postpone and the wasp");
  words.scan("colony waits. first? must\npay");
  words.finish();
  EXPECT_EQ(words.note(),
            "zerbin-cli: note: 5 words hold the letters of a code and will read differently when "
            "deciphered: POSTPONE (.), WASPCOLONY ( ), FIRST? (?), MUSTPAY (.)\n");
  FoldedWords none;
  none.scan("the quick brown fox. it's 1984, isn't it?");
  none.finish();
  EXPECT_EQ(none.note(), "");
}

// The claim the note makes, tried on texts full of the letters codes are made
// of: the round trip is exact when no word is named; each word named reads
// differently by itself; and with the named words gone the rest comes back.
TEST(FoldedWords, NamesExactlyTheWordsTheRoundTripChanges) {
  std::mt19937 rng(2026);
  std::vector<Exchange> exchanges;
  for (const auto& rotors : std::array<std::array<int, 3>, 3>{{{1, 0, 4}, {2, 4, 3}, {4, 1, 0}}}) {
    exchanges.emplace_back(rotors);
  }
  std::uniform_int_distribution<int> position(0, 25);
  const std::string_view letters = "SSSSTTTPPPPQQQQZZCLFAEIJ";
  const std::string_view others = ".?'059,\n";
  int flaggedTexts = 0;
  int exactTexts = 0;
  for (int t = 0; t < 3000; ++t) {
    std::string clear;
    const int wordCount = 1 + static_cast<int>(rng() % 6);
    for (int w = 0; w < wordCount; ++w) {
      if (w) clear += rng() % 8 ? ' ' : '\n';
      const int length = 1 + static_cast<int>(rng() % 7);
      for (int i = 0; i < length; ++i) {
        clear += rng() % 6 ? letters[rng() % letters.size()] : others[rng() % others.size()];
      }
    }
    if (rng() % 2) clear += ' ';
    Exchange& exchange = exchanges[rng() % exchanges.size()];
    const std::array<int, 3> at{position(rng), position(rng), position(rng)};
    const std::set<std::string> flagged = FlaggedWords(clear);
    const bool exact = exchange.roundTrip(clear, at) == Carried(clear);
    ASSERT_EQ(exact, flagged.empty()) << clear;
    if (exact) {
      ++exactTexts;
      continue;
    }
    ++flaggedTexts;
    const std::vector<std::string> words = SplitAtSpaces(Carried(clear));
    const std::string rest = KeepOnly(words, {});
    EXPECT_EQ(exchange.roundTrip(rest, at), rest) << clear;
    for (const auto& word : flagged) {
      const std::string alone = KeepOnly(words, {word});
      EXPECT_NE(exchange.roundTrip(alone, at), alone) << word << " in " << clear;
      EXPECT_EQ(FlaggedWords(alone), std::set<std::string>{word}) << clear;
    }
  }
  // Both kinds came up often enough for the claim to be tried.
  EXPECT_GT(flaggedTexts, 300);
  EXPECT_GT(exactTexts, 300);
}

}  // namespace

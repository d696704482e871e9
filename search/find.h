// SPDX-License-Identifier: MIT
// Finding the settings of a cipher text: rotors, start positions, plugboard.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/plugboard.h"
#include "core/settings.h"
#include "core/wiring.h"
#include "search/shard.h"

namespace zerbin::search {

using MachineLetters = std::vector<std::uint8_t>;  // machine letters 0..25

struct Settings {
  std::array<int, kSlots> rotors{};  // rotor types, left to right
  int start = 0;                     // odometer index of the start positions (before the first key)
  std::array<std::uint8_t, kLetters> plug{};  // letter i enters the rotors as plug[i]

  std::array<int, kSlots> positions() const { return OdometerPositions(start); }
  Alphabet alphabet() const;
  MachineSettings machineSettings() const;
  // "-r II,I,V -p KQZ -b ABC...": the zerbin-cli options for these settings.
  std::string options() const;
};

// The clear machine letters the settings give for a cipher text.
MachineLetters Decipher(const Settings& settings, const MachineLetters& cipher);

// How far the search is through its whole plan (every stage, every round):
// `fraction` never goes back. The plan is the most the search does when
// nothing reads as English; it stops earlier when something does.
struct Progress {
  std::string stage;
  double fraction = 0;
};

struct FindOptions {
  MachineLetters crib;  // empty: cipher text only
  int at = -1;          // the crib's first cipher letter; -1: anywhere
  // Cipher letters the crib is not held against (CipherText::folded); may be empty.
  std::vector<bool> folded;
  int threads = 1;
  std::uint64_t seed = 1;
  double timeLimit = 0;  // seconds; 0 means none
  // Set from any thread to end the search early, as the time limit does.
  const std::atomic<bool>* stop = nullptr;
  std::function<void(const Progress&)> progress;  // called from the calling thread only
  // Restrict the search, for tests: rotor orders as indices 0..kRotorOrders-1 (empty: all),
  // and the range of start indices tried.
  std::vector<int> orders;
  int firstStart = 0;
  int startCount = kPositions;
  // The part of those settings this run searches, so that several machines
  // can share a search; std::invalid_argument from Find when not Valid.
  Shard shard;
  // The crib's deductions use the processor's byte permutes where it has
  // them, and the ranking of its hits counts in vector registers; false
  // keeps both scalar everywhere, so tests can compare the two.
  bool vectors = true;
  // With a crib, the search also searches the cipher text alone (a glance
  // first, the whole search when the crib's early rounds find nothing; an
  // answer counts only if it holds the crib); false skips that, so tests can
  // reach the crib search's own stages with any plugboard.
  bool glance = true;
  // Where every hit of a crib's place is ranked, each also counts how well
  // the groups of letters the crib leaves open can read, each on its own
  // (of several places, the largest);
  // false ranks without that, so tests can reach the stages a weak crib's
  // true hit needed before.
  bool openGroupBonus = true;
  // The deeper passes over a crib's places rank again only the rotor
  // settings that the places' first whole rankings found within their
  // reach; false ranks every one, so tests can compare the two.
  bool deeperInReach = true;
  // In a message too short for the cipher text alone to find much, its turn
  // comes after every deeper pass over a crib's places; false gives it its
  // turn where longer messages do, so tests can reach that order on a short
  // message.
  bool turnLast = true;
};

// Settings that score nearly as well as an answer and decipher some of its
// letters otherwise: the found settings with two plugboard images swapped.
struct Rival {
  Settings settings;
  double gap = 0;                // how much lower it scores, in log10 over the message
  std::vector<int> letters;      // the cipher letters (from 0) it deciphers otherwise
  std::array<int, 2> swapped{};  // the two letters (0..25) whose images it swaps
};

struct FindResult {
  bool found = false;
  Settings settings;
  // When found: the rivals close enough that the search cannot tell them
  // from the answer (search/rivals.h), closest first; the answer is unsure
  // when there are any.
  std::vector<Rival> rivals;
  // The best decipherment's score per quadgram, over the letters the crib
  // does not cover, and the pass mark it had to reach; only when scored.
  bool scored = false;
  double scorePerQuadgram = 0;
  double threshold = 0;
  int cribAt = -1;  // where the found decipherment holds the crib
  // When the message is too short to be sure: about how many letters would do.
  int lettersNeeded = 0;
  std::uint64_t settingsTried = 0;
  std::uint64_t lettersTried = 0;
  double seconds = 0;
  std::string limit;  // why nothing was found, when found is false
  static constexpr const char* kStopped = "stopped";
};

FindResult Find(const MachineLetters& cipher, const FindOptions& options);

// The most letters the search reads: a longer message is searched in windows
// of this many letters (the one around the crib, the first one without a
// crib), and the settings found hold for the whole message.
inline constexpr int kSearchWindow = 10000;

// Rotor orders: every way to put kSlots different rotor types in the slots.
inline constexpr int kRotorOrders = [] {
  int count = 1;
  for (int slot = 0; slot < kSlots; ++slot) count *= kRotorTypes - slot;
  return count;
}();

// Rotor order `index` (0 .. kRotorOrders-1), left to right, in the order of
// the types' labels; std::out_of_range for any other index.
std::array<int, kSlots> RotorOrder(int index);

}  // namespace zerbin::search

// SPDX-License-Identifier: MIT
// Shared by the fuzz targets: reading settings from the front of the input,
// and a check that aborts with a message libFuzzer reports as a crash.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/letter_table_cache.h"
#include "core/machine.h"
#include "core/punctuation.h"

namespace zerbin::fuzz {

#define ZERBIN_CHECK(cond)                                                          \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

// Takes bytes from the front; past the end every byte reads as 0.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string_view rest() const {
    return {reinterpret_cast<const char*>(data_) + at_, size_ - at_};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The plugboards the targets choose from. A letter table costs far more to
// build than an input costs to run, so the tables are built once per process
// (Tables()) for these few, and each machine shares them; any other plugboard
// gives its table by the same code, which the core tests check exhaustively.
inline constexpr std::array<std::string_view, 4> kPlugboards{
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ",  // no pairs
    "BACDEFGHIJKLMNOPQRSTUVWXYZ",  // one pair
    "ZYXWVUTSRQPONMLKJIHGFEDCBA",  // thirteen pairs
    "QWERTYUIOPASDFGHJKLZXCVBNM",  // a permutation that is not pairs
};

// Every valid rotor choice with every plugboard above fits.
inline LetterTableCache& Tables() {
  static LetterTableCache tables(kRotorTypes * kRotorTypes * kRotorTypes * kPlugboards.size());
  return tables;
}

// Everything a machine starts from.
struct Settings {
  std::array<int, kSlots> rotorTypes{};
  std::array<int, kSlots> positions{};
  Alphabet alphabet = InitialAlphabet();

  bool valid() const {
    return rotorTypes[0] != rotorTypes[1] && rotorTypes[0] != rotorTypes[2] &&
           rotorTypes[1] != rotorTypes[2];
  }
  int positionIndex() const {
    return (positions[0] * kLetters + positions[1]) * kLetters + positions[2];
  }
  void applyTo(Machine& m) const {
    m.shareTables(Tables());
    for (int slot = 0; slot < kSlots; ++slot) {
      m.setRotorType(slot, rotorTypes[slot]);
      m.setPosition(slot, positions[slot]);
    }
    m.setAlphabet(alphabet);
  }
};

// Seven bytes: rotor types (any, so invalid choices come up too), positions,
// and one of the plugboards above.
inline Settings ReadSettings(Input& in) {
  Settings s;
  for (auto& t : s.rotorTypes) t = in.byte() % kRotorTypes;
  for (auto& p : s.positions) p = in.byte() % kLetters;
  const std::string_view plugboard = kPlugboards[in.byte() % kPlugboards.size()];
  std::copy(plugboard.begin(), plugboard.end(), s.alphabet.begin());
  return s;
}

// The odometer index of a machine's positions, checking each is in range.
inline int CheckedPositionIndex(const Machine& m) {
  const auto& p = m.state().position;
  for (const auto v : p) ZERBIN_CHECK(v >= 0 && v < kLetters);
  return (p[0] * kLetters + p[1]) * kLetters + p[2];
}

// A machine state standing at odometer index `index`, for the literal letter path.
inline MachineState StateAt(const std::array<int, kSlots>& rotorTypes, int index) {
  MachineState s;
  s.position = {static_cast<std::int8_t>(index / (kLetters * kLetters)),
                static_cast<std::int8_t>(index / kLetters % kLetters),
                static_cast<std::int8_t>(index % kLetters)};
  for (int slot = 0; slot < kSlots; ++slot) {
    s.rotorType[slot] = static_cast<std::int8_t>(rotorTypes[slot]);
  }
  s.rotorsValid = true;
  return s;
}

// The letters the machine is fed for one clear character: one for a letter
// of either case, three for a character with a code, none otherwise.
inline std::string_view MachineLetters(char c, char (&buffer)[3]) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (c >= 'A' && c <= 'Z') {
    buffer[0] = c;
    return {buffer, 1};
  }
  if (const auto code = CodeFor(c)) {
    for (int i = 0; i < 3; ++i) buffer[i] = (*code)[i];
    return {buffer, 3};
  }
  return {};
}

// Chunk sizes from one byte of the input: a few letters to a few blocks,
// varying from chunk to chunk, as a stream is read.
class Chunking {
 public:
  explicit Chunking(std::uint8_t seed) : b_(seed) {}
  std::size_t next() {
    const std::uint8_t b = b_;
    b_ = static_cast<std::uint8_t>(b_ * 37 + 101);
    return b < 200 ? 1 + b % 32 : 64 * (b - 199);
  }

 private:
  std::uint8_t b_;
};

}  // namespace zerbin::fuzz

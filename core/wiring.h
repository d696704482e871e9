// SPDX-License-Identifier: MIT
// The machine's fixed wiring: five rotors and one reflector.
//
// Messages can only be exchanged between installations that use the same
// tables, so these values never change once released.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zerbin {

inline constexpr int kLetters = 26;
inline constexpr int kRotorTypes = 5;
inline constexpr int kSlots = 3;
// The rotor positions repeat with this period (an odometer of three wheels).
inline constexpr int kPositions = kLetters * kLetters * kLetters;

// The three positions, left to right, as one odometer index 0..kPositions-1
// (the right rotor turns fastest), and back.
constexpr int OdometerIndex(int left, int middle, int right) {
  return (left * kLetters + middle) * kLetters + right;
}
constexpr std::array<int, kSlots> OdometerPositions(int index) {
  return {index / (kLetters * kLetters), index / kLetters % kLetters, index % kLetters};
}

// The letter index of a sum or a difference of letter indices, of any sign.
constexpr int Mod26(int v) {
  const int r = v % kLetters;
  return r < 0 ? r + kLetters : r;
}

using Wiring = std::array<std::uint8_t, kLetters>;

// Every row is a permutation of 0..25 without fixed points.
inline constexpr std::array<Wiring, kRotorTypes> RotorWiring{{
    {7, 19, 3, 22, 13, 1, 24, 10, 16, 5, 21, 0, 14, 25, 8, 18, 2, 11, 23, 4, 12, 6, 15, 20, 9, 17},
    {12, 4, 17, 9, 23, 0, 15, 21, 2, 18, 6, 25, 20, 8, 11, 3, 24, 13, 1, 22, 10, 5, 19, 14, 7, 16},
    {21, 8, 0, 14, 25, 11, 3, 18, 22, 6, 15, 2, 19, 5, 24, 10, 1, 12, 9, 23, 7, 4, 16, 20, 13, 17},
    {5, 23, 10, 16, 1, 19, 8, 25, 13, 2, 22, 17, 4, 9, 20, 12, 0, 24, 6, 15, 3, 11, 18, 7, 21, 14},
    {18, 11, 24, 6, 15, 21, 2, 19, 0, 13, 4, 22, 9, 16, 25, 7, 20, 1, 23, 10, 5, 14, 3, 12, 8, 17},
}};

// An involution of 0..25 without fixed points: thirteen disjoint pairs.
inline constexpr Wiring ReflectorWiring{13, 9, 20, 17, 22, 15, 11, 24, 14, 1, 23, 6, 25,
                                        0,  8, 5,  19, 3,  21, 16, 2,  18, 4, 10, 7, 12};

inline constexpr std::array<std::string_view, kRotorTypes> RotorLabels{"I", "II", "III", "IV", "V"};

constexpr bool IsDerangement(const Wiring& w) {
  std::array<bool, kLetters> seen{};
  for (int i = 0; i < kLetters; ++i) {
    if (w[i] >= kLetters || w[i] == i || seen[w[i]]) return false;
    seen[w[i]] = true;
  }
  return true;
}

constexpr bool IsFixedPointFreeInvolution(const Wiring& w) {
  if (!IsDerangement(w)) return false;
  for (int i = 0; i < kLetters; ++i) {
    if (w[w[i]] != i) return false;
  }
  return true;
}

constexpr Wiring Inverse(const Wiring& w) {
  Wiring inv{};
  for (int i = 0; i < kLetters; ++i) inv[w[i]] = static_cast<std::uint8_t>(i);
  return inv;
}

// Each rotor's way back, for the return through the rotors after the reflector.
inline constexpr std::array<Wiring, kRotorTypes> RotorInverse = [] {
  std::array<Wiring, kRotorTypes> inverse{};
  for (int t = 0; t < kRotorTypes; ++t) inverse[t] = Inverse(RotorWiring[t]);
  return inverse;
}();

// Letter index x into a rotor standing at position p, through w (a row of
// RotorWiring or RotorInverse), and back out of the shift.
constexpr int Through(const Wiring& w, int x, int p) {
  const int in = x + p;
  const int out = w[in < kLetters ? in : in - kLetters] - p;
  return out < 0 ? out + kLetters : out;
}

static_assert(IsDerangement(RotorWiring[0]) && IsDerangement(RotorWiring[1]) &&
              IsDerangement(RotorWiring[2]) && IsDerangement(RotorWiring[3]) &&
              IsDerangement(RotorWiring[4]));
static_assert(IsFixedPointFreeInvolution(ReflectorWiring));

}  // namespace zerbin

// SPDX-License-Identifier: MIT
#include "core/letter_trace.h"

#include <cassert>

namespace zerbin {

namespace {

// The index whose entry in `row` is `value`, searched from 0 upwards.
int Search(const Wiring& row, int value) {
  int i = 0;
  while (row[i] != value) ++i;
  return i;
}

char Letter(int x) {
  return static_cast<char>('A' + x);
}

}  // namespace

LetterTrace TraceLetter(const MachineState& state, const Alphabet& alphabet, char c) {
  assert(c >= 'A' && c <= 'Z');
  const auto& p = state.position;
  const auto& t = state.rotorType;
  const auto& W = RotorWiring;
  LetterTrace trace;
  trace.key = c;
  int s = 0;
  auto record = [&](int x) { trace.stage[s++] = Letter(x); };

  int x = alphabet[c - 'A'] - 'A';  // plugboard in
  record(x);
  x = Mod26(W[t[2]][Mod26(x + p[2])] - p[2]);  // right rotor in
  record(x);
  x = Mod26(W[t[1]][Mod26(x + p[1])] - p[1]);  // middle rotor in
  record(x);
  x = Mod26(W[t[0]][Mod26(x + p[0])] - p[0]);  // left rotor in
  record(x);
  x = ReflectorWiring[x];
  record(x);
  x = Mod26(Search(W[t[0]], Mod26(x + p[0])) - p[0]);  // left rotor out
  record(x);
  x = Mod26(Search(W[t[1]], Mod26(x + p[1])) - p[1]);  // middle rotor out
  record(x);
  x = Mod26(Search(W[t[2]], Mod26(x + p[2])) - p[2]);  // right rotor out
  record(x);
  int m = 0;  // plugboard out: the inverse of the alphabet
  while (alphabet[m] != 'A' + x) ++m;
  record(m);
  return trace;
}

}  // namespace zerbin

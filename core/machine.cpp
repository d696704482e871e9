// SPDX-License-Identifier: MIT
#include "core/machine.h"

#include <algorithm>
#include <cassert>

#include "core/letter_trace.h"

namespace zerbin {

// Keeps the rotor types, positions and plugboard, and maps letters through them. Each change is
// written to the state first and then told to the observers. A change of rotor type or plugboard
// also marks the letter table stale, while a position only selects a row and leaves the table
// valid. The table is built on demand in letterTable; EncipherLetter does without it and walks the
// path itself.
Machine::Machine() : alphabet_(InitialAlphabet()) {}

void Machine::addObserver(MachineObserver* observer) {
  observers_.push_back(observer);
}

// Removes every entry for this observer, so one added twice is gone after a single call.
void Machine::removeObserver(MachineObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Machine::setSlotPosition(int slot, int value) {
  state_.position[slot] = static_cast<std::int8_t>(value);
  for (auto* o : observers_) o->positionChanged(slot);
}

void Machine::setSlotType(int slot, int type) {
  state_.rotorType[slot] = static_cast<std::int8_t>(type);
  tableStale_ = true;
  for (auto* o : observers_) o->rotorChanged(slot);
}

void Machine::settingsChanged() {
  tableStale_ = true;
  for (auto* o : observers_) o->alphabetChanged();
}

void Machine::PositionUp(int slot) {
  setSlotPosition(slot, Mod26(state_.position[slot] + 1));
}

void Machine::PositionDown(int slot) {
  setSlotPosition(slot, Mod26(state_.position[slot] - 1));
}

void Machine::RotorUp(int slot) {
  setSlotType(slot, (state_.rotorType[slot] + 1) % kRotorTypes);
  CheckRotors();
}

void Machine::RotorDown(int slot) {
  const int t = state_.rotorType[slot] - 1;
  // In C++ the remainder of -1 is still negative, so the wrap from type 0 is chosen by hand.
  setSlotType(slot, t < 0 ? kRotorTypes - 1 : t);
  CheckRotors();
}

// Records and reports a repeated rotor type but does not undo it, so stepping through the types
// may pass over a duplicate.
bool Machine::CheckRotors() {
  const auto& t = state_.rotorType;
  state_.rotorsValid = t[0] != t[1] && t[0] != t[2] && t[1] != t[2];
  for (auto* o : observers_) o->rotorsChecked(state_.rotorsValid);
  return state_.rotorsValid;
}

void Machine::setPosition(int slot, int value) {
  assert(value >= 0 && value < kLetters);
  setSlotPosition(slot, value);
}

void Machine::setRotorType(int slot, int type) {
  assert(type >= 0 && type < kRotorTypes);
  setSlotType(slot, type);
  CheckRotors();
}

MachineSettings Machine::settings() const {
  MachineSettings s;
  std::copy(state_.rotorType.begin(), state_.rotorType.end(), s.rotors.begin());
  std::copy(state_.position.begin(), state_.position.end(), s.positions.begin());
  s.plugboard = alphabet_;
  return s;
}

void Machine::applySettings(const MachineSettings& settings) {
  for (int slot = 0; slot < kSlots; ++slot) {
    assert(settings.rotors[slot] >= 0 && settings.rotors[slot] < kRotorTypes);
    setSlotType(slot, settings.rotors[slot]);
  }
  // Checked once, after all three types are in. Going from 0, 1, 2 to 1, 0, 2 passes through 1, 1,
  // 2, which observers would otherwise be told is invalid.
  CheckRotors();
  for (int slot = 0; slot < kSlots; ++slot) setPosition(slot, settings.positions[slot]);
  setAlphabet(settings.plugboard);
}

void Machine::SwapPair(int first, int second) {
  std::swap(alphabet_[first], alphabet_[second]);
  settingsChanged();
}

void Machine::ResetAlphabet() {
  alphabet_ = InitialAlphabet();
  settingsChanged();
}

void Machine::setAlphabet(const Alphabet& alphabet) {
  assert(IsPermutation(alphabet));
  alphabet_ = alphabet;
  settingsChanged();
}

// p refers to the live state, so each test sees the position just written, and a rotor carries to
// its left neighbour only on reaching 0. From 0, 25, 25 the slots go to 1, 0, 0.
void Machine::StepRotors() {
  auto& p = state_.position;
  setSlotPosition(2, Mod26(p[2] + 1));
  if (p[2] != 0) return;
  setSlotPosition(1, Mod26(p[1] + 1));
  if (p[1] != 0) return;
  setSlotPosition(0, Mod26(p[0] + 1));
}

// Takes back one StepRotors: the borrow moves left when a rotor wraps from 0 to 25, so 1, 0, 0
// returns to 0, 25, 25.
void Machine::UnstepRotors() {
  auto& p = state_.position;
  setSlotPosition(2, Mod26(p[2] - 1));
  if (p[2] != kLetters - 1) return;
  setSlotPosition(1, Mod26(p[1] - 1));
  if (p[1] != kLetters - 1) return;
  setSlotPosition(0, Mod26(p[0] - 1));
}

// Expects a capital, as c indexes the alphabet directly. The positions stay as they are.
char Machine::MapLetter(char c) const {
  const auto& p = state_.position;
  const auto& t = state_.rotorType;
  int x = alphabet_[c - 'A'] - 'A';
  x = Through(RotorWiring[t[2]], x, p[2]);
  x = Through(RotorWiring[t[1]], x, p[1]);
  x = Through(RotorWiring[t[0]], x, p[0]);
  x = ReflectorWiring[x];
  x = Through(RotorInverse[t[0]], x, p[0]);
  x = Through(RotorInverse[t[1]], x, p[1]);
  x = Through(RotorInverse[t[2]], x, p[2]);
  // The plugboard's way back is its inverse.
  const char* hit = std::find(alphabet_.data(), alphabet_.data() + kLetters, 'A' + x);
  return static_cast<char>('A' + (hit - alphabet_.data()));
}

// The rotors move before the letter is mapped, so the first letter already meets the positions one
// step on.
char Machine::EncipherLetter(char c) {
  StepRotors();
  return MapLetter(c);
}

int Machine::positionIndex() const {
  const auto& p = state_.position;
  return OdometerIndex(p[0], p[1], p[2]);
}

void Machine::setPositionIndex(int index) {
  const std::array<int, kSlots> wanted = OdometerPositions(index);
  for (int slot = 0; slot < kSlots; ++slot) {
    // Slots already in place are skipped, which spares observers a notice for them.
    if (state_.position[slot] != wanted[slot]) setSlotPosition(slot, wanted[slot]);
  }
}

// Don't hold the reference across a change of rotor type or plugboard: the next call replaces
// table_, which may free the old table.
const LetterTable& Machine::letterTable() const {
  if (tableStale_ || !table_) {
    table_ = tableCache_ ? tableCache_->table(state_.rotorType, alphabet_)
                         : std::make_shared<const LetterTable>(state_.rotorType, alphabet_);
    tableStale_ = false;
  }
  return *table_;
}

char MapLetterLiteral(const MachineState& state, const Alphabet& alphabet, char c) {
  return TraceLetter(state, alphabet, c).result();
}

}  // namespace zerbin

// SPDX-License-Identifier: MIT
// The rotor machine: settings, stepping and the letter path.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/letter_table.h"
#include "core/letter_table_cache.h"
#include "core/plugboard.h"
#include "core/settings.h"
#include "core/wiring.h"

namespace zerbin {

struct MachineState {
  std::array<std::int8_t, kSlots> position{0, 0, 0};   // 0..25, slot 0 is the slow left rotor
  std::array<std::int8_t, kSlots> rotorType{0, 0, 0};  // 0..4, the row of RotorWiring
  bool rotorsValid = false;  // set only by CheckRotors: three different rotors
};

// Told about every change the window shows. Calls arrive synchronously, from
// inside the operation that made the change.
class MachineObserver {
 public:
  virtual ~MachineObserver() = default;
  virtual void positionChanged(int /*slot*/) {}
  virtual void rotorChanged(int /*slot*/) {}
  virtual void rotorsChecked(bool /*valid*/) {}
  virtual void alphabetChanged() {}
};

class Machine {
 public:
  Machine();

  const MachineState& state() const { return state_; }
  const Alphabet& alphabet() const { return alphabet_; }

  void addObserver(MachineObserver* observer);
  void removeObserver(MachineObserver* observer);

  // The selector buttons. RotorUp/RotorDown are followed by CheckRotors.
  void PositionUp(int slot);
  void PositionDown(int slot);
  void RotorUp(int slot);
  void RotorDown(int slot);
  bool CheckRotors();

  // All settings at once: the rotors (then CheckRotors), the positions and
  // the plugboard, each change told to the observers as the selectors and
  // the plugboard window tell theirs. Every value must be in range.
  MachineSettings settings() const;
  void applySettings(const MachineSettings& settings);

  // Direct settings, for scripted use. setRotorType runs CheckRotors.
  void setPosition(int slot, int value);
  void setRotorType(int slot, int type);

  // The plugboard. Every change keeps the alphabet a permutation of A..Z.
  void SwapPair(int first, int second);
  void ResetAlphabet();
  void setAlphabet(const Alphabet& alphabet);  // must satisfy IsPermutation

  // One key press: step, then map at the new positions.
  void StepRotors();
  void UnstepRotors();
  char MapLetter(char c) const;
  char EncipherLetter(char c);

  // Batch support: the positions as one odometer index 0..kPositions-1, and
  // the table of every letter at every index for the present settings.
  int positionIndex() const;
  void setPositionIndex(int index);
  const LetterTable& letterTable() const;
  // Takes letter tables from `cache` (which must outlive the machine) instead
  // of building its own, so machines set to settings seen before share one.
  void shareTables(LetterTableCache& cache) { tableCache_ = &cache; }

 private:
  void setSlotPosition(int slot, int value);
  void setSlotType(int slot, int type);
  void settingsChanged();

  MachineState state_;
  Alphabet alphabet_;
  std::vector<MachineObserver*> observers_;
  // Built (or taken from the cache) on first use after a settings change.
  mutable std::shared_ptr<const LetterTable> table_;
  LetterTableCache* tableCache_ = nullptr;
  mutable bool tableStale_ = true;
};

// The letter path read literally: the last letter of TraceLetter, whose way
// back searches the rotor rows and the plugboard. Slow; kept as the reference
// the fast paths are checked against.
char MapLetterLiteral(const MachineState& state, const Alphabet& alphabet, char c);

}  // namespace zerbin

// SPDX-License-Identifier: MIT
// Random settings and text through the one-go encipherment (CipherAll).
//
// The text is run once or, when the input asks, in two runs with ClearAll
// between them, so the fold state carries over a cleared cipher string.
// Checks:
//  - the machine letters, reproduced one key press at a time with
//    EncipherLetter from the same start, never equal the letter fed, and fed
//    back through the machine from the same start give the text's machine
//    letters (its letters and code letters) back;
//  - the cipher string is those machine letters folded by FoldLetterLiteral
//    (a fold finding fewer than three characters is skipped), and the rotors
//    end where that many key presses leave them;
//  - the streamed run (CipherAll in chunks, writing out and forgetting the
//    settled part after each, as zerbin-cli does) gives the same bytes and
//    fold state as the run in memory.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/fold_automaton.h"
#include "core/message.h"
#include "fuzz/fuzz_input.h"

namespace zerbin::fuzz {
namespace {

struct ReferenceFold {
  std::string cipher;
  int state = 0;

  void append(char y, bool fromLetter) {
    cipher.push_back(y);
    if (!fromLetter) return;
    const FoldStep step = FoldLetterLiteral(state, y);
    state = step.state;
    if (step.folded && cipher.size() >= 3) cipher.replace(cipher.size() - 3, 3, 1, step.folded);
  }
};

// One key press at a time, with the literal automaton, and the reciprocity
// checks on every letter.
struct Reference {
  Machine machine;
  Machine receiver;
  ReferenceFold fold;

  explicit Reference(const Settings& s) {
    s.applyTo(machine);
    s.applyTo(receiver);
  }

  void run(std::string_view text) {
    if (!machine.state().rotorsValid) return;
    for (const char c : text) {
      char buffer[3];
      const std::string_view letters = MachineLetters(c, buffer);
      for (const char letter : letters) {
        const char y = machine.EncipherLetter(letter);
        ZERBIN_CHECK(y != letter);
        ZERBIN_CHECK(receiver.EncipherLetter(y) == letter);
        fold.append(y, letters.size() == 1);
      }
    }
  }
};

// Building a machine's letter table costs far more than a typical input, so
// the two machines under test are kept per rotor choice and plugboard across
// inputs; only their positions are set anew. The table depends on nothing else.
std::pair<Machine*, Machine*> MachinesFor(const Settings& s) {
  using Key = std::pair<std::array<int, kSlots>, Alphabet>;
  static std::map<Key, std::unique_ptr<Machine[]>> cache;
  if (cache.size() > 64) cache.clear();
  auto& machines = cache[Key{s.rotorTypes, s.alphabet}];
  if (!machines) {
    machines = std::make_unique<Machine[]>(2);
    s.applyTo(machines[0]);
    s.applyTo(machines[1]);
  }
  for (int i = 0; i < 2; ++i) {
    for (int slot = 0; slot < kSlots; ++slot) machines[i].setPosition(slot, s.positions[slot]);
  }
  return {&machines[0], &machines[1]};
}

// Writes out what zerbin-cli would, chunk by chunk.
std::string Streamed(Message& message, std::string_view text, Input& chunking) {
  std::string written;
  while (!text.empty()) {
    const std::uint8_t b = chunking.byte();
    const std::size_t n = std::min<std::size_t>(text.size(), b < 200 ? 1 + b % 32 : 64 * (b - 199));
    message.CipherAll(text.substr(0, n));
    text.remove_prefix(n);
    const std::string_view settled = message.settledCipher();
    written += settled;
    message.forgetSettled(settled.size());
  }
  return written + message.cipherString();
}

}  // namespace
}  // namespace zerbin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zerbin;
  using namespace zerbin::fuzz;
  Input in(data, size);
  const Settings settings = ReadSettings(in);
  const std::uint8_t split = in.byte();
  const std::uint8_t chunkSeed = in.byte();
  const std::string_view text = in.rest();
  // Either one run, or two with ClearAll between; split 0 is one run.
  const std::size_t at = split == 0 ? text.size() : text.size() * (split - 1) / 255;
  const std::string_view runs[2] = {text.substr(0, at), text.substr(at)};
  const bool two = split != 0;

  Reference ref(settings);
  const auto [wholeMachine, streamedMachine] = MachinesFor(settings);
  Machine& whole = *wholeMachine;
  Message inMemory(whole);
  Message streamed(*streamedMachine);
  Input chunking(&chunkSeed, 1);

  std::size_t machineLetters = 0;
  for (int r = 0; r < (two ? 2 : 1); ++r) {
    const std::string_view run = two ? runs[r] : text;
    ref.run(run);
    inMemory.CipherAll(run);
    ZERBIN_CHECK(inMemory.cipherString() == ref.fold.cipher);
    ZERBIN_CHECK(inMemory.foldState() == ref.fold.state);
    ZERBIN_CHECK(CheckedPositionIndex(whole) == CheckedPositionIndex(ref.machine));

    ZERBIN_CHECK(Streamed(streamed, run, chunking) == inMemory.cipherString());
    ZERBIN_CHECK(streamed.foldState() == inMemory.foldState());
    ZERBIN_CHECK(streamedMachine->positionIndex() == whole.positionIndex());

    if (settings.valid()) {
      for (const char c : run) {
        char buffer[3];
        machineLetters += MachineLetters(c, buffer).size();
      }
    }
    inMemory.ClearAll();
    streamed.ClearAll();
    ref.fold.cipher.clear();
  }
  ZERBIN_CHECK(whole.positionIndex() ==
               static_cast<int>((settings.positionIndex() + machineLetters) % kPositions));
  return 0;
}

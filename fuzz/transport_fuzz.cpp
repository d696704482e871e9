// SPDX-License-Identifier: MIT
// A message sent with `zerbin-cli -g` and read back with `zerbin-cli -l`:
// random settings, group length and clear text through UnfoldedRun, Groups
// and KeepLetters, each fed in chunks as zerbin-cli streams its input.
//
// Checks:
//  - the letters written are the machine's letters, one key press at a time
//    from the same start (the letter table, the first few also by the letter
//    path read literally); the rotors end where that many presses leave them,
//    and the fold state is the one CipherAll of the same text ends in;
//  - the groups are of the length asked (the last perhaps shorter), ten to a
//    line, and reading them back with KeepLetters gives exactly the letters;
//  - the receiver, with the same settings, turns those letters back into the
//    clear text's machine letters (its letters and code letters).
#include <memory>
#include <string>

#include "cli/transport.h"
#include "core/message.h"
#include "fuzz/fuzz_input.h"

namespace zerbin::fuzz {
namespace {

std::string Unfolded(Machine& machine, std::string_view text, std::uint8_t seed, int* state) {
  cli::UnfoldedRun run(machine);
  Chunking chunking(seed);
  std::string letters;
  while (!text.empty()) {
    const std::size_t n = std::min(text.size(), chunking.next());
    run.run(text.substr(0, n), letters);
    text.remove_prefix(n);
  }
  if (state) *state = run.foldState();
  return letters;
}

// The machine letters of the clear text, and the cipher letters for them.
void Expected(const Settings& s, std::string_view clear, std::string& keys, std::string& cipher) {
  if (!s.valid()) return;
  std::array<std::int8_t, kSlots> types{};
  for (int slot = 0; slot < kSlots; ++slot)
    types[slot] = static_cast<std::int8_t>(s.rotorTypes[slot]);
  const std::shared_ptr<const LetterTable> table = Tables().table(types, s.alphabet);
  int index = s.positionIndex();
  for (const char c : clear) {
    char buffer[3];
    for (const char key : MachineLetters(c, buffer)) {
      index = (index + 1) % kPositions;
      const char y = table->row(index)[key - 'A'];
      if (cipher.size() < 8) {
        ZERBIN_CHECK(y == MapLetterLiteral(StateAt(s.rotorTypes, index), s.alphabet, key));
      }
      keys.push_back(key);
      cipher.push_back(y);
    }
  }
}

void CheckGroups(std::string_view out, int group) {
  int inGroup = 0;
  int groups = 0;
  for (const char c : out) {
    if (c == ' ' || c == '\n') {
      ZERBIN_CHECK(inGroup == group);
      ++groups;
      ZERBIN_CHECK((c == '\n') == (groups % cli::kGroupsPerLine == 0));
      inGroup = 0;
    } else {
      ZERBIN_CHECK(IsCapital(c));
      ++inGroup;
    }
  }
  ZERBIN_CHECK(inGroup <= group);
  ZERBIN_CHECK(out.empty() || inGroup > 0);
}

}  // namespace
}  // namespace zerbin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zerbin;
  using namespace zerbin::fuzz;
  Input in(data, size);
  const Settings settings = ReadSettings(in);
  const std::uint8_t g = in.byte();
  const int group = g < 200 ? 1 + g % 16 : 1 + (g - 200) * 18;  // up to 991
  const std::uint8_t seed = in.byte();
  const std::string_view clear = in.rest();

  std::string keys;
  std::string expected;
  Expected(settings, clear, keys, expected);

  Machine sender;
  settings.applyTo(sender);
  int state = 0;
  const std::string letters = Unfolded(sender, clear, seed, &state);
  ZERBIN_CHECK(letters == expected);
  ZERBIN_CHECK(sender.positionIndex() ==
               static_cast<int>((settings.positionIndex() + keys.size()) % kPositions));

  Machine whole;
  settings.applyTo(whole);
  Message message(whole);
  message.CipherAll(clear);
  ZERBIN_CHECK(message.foldState() == state);
  ZERBIN_CHECK(whole.positionIndex() == sender.positionIndex());

  cli::Groups groups(group);
  std::string written;
  Chunking chunking(static_cast<std::uint8_t>(seed ^ 0x5A));
  for (std::string_view rest = letters; !rest.empty();) {
    const std::size_t n = std::min(rest.size(), chunking.next());
    groups.append(rest.substr(0, n), written);
    rest.remove_prefix(n);
  }
  CheckGroups(written, group);
  std::string received = written + "\n";
  const std::string_view read = cli::KeepLetters(received.data(), received.size());
  ZERBIN_CHECK(read == letters);

  Machine receiver;
  settings.applyTo(receiver);
  ZERBIN_CHECK(Unfolded(receiver, read, seed, nullptr) == keys);
  return 0;
}

// SPDX-License-Identifier: MIT
// Find picks the stage for the options: the crib search (crib_search) or the
// search from the cipher text alone (text_search); both climb plugboards
// (climb) over the shared context (context), on threads (parallel), within
// the time budget (deadline).
#include "search/find.h"

#include <chrono>
#include <stdexcept>

#include "core/machine.h"
#include "search/context.h"
#include "search/crib_search.h"
#include "search/text_search.h"

namespace zerbin::search {

namespace {

// Every rotor order, in the order of the types' labels: each slot takes the
// lowest type not yet used, then the next, like counting.
constexpr std::array<std::array<int, kSlots>, kRotorOrders> kOrders = [] {
  std::array<std::array<int, kSlots>, kRotorOrders> orders{};
  std::array<int, kSlots> slot{};
  int count = 0;
  for (int code = 0; count < kRotorOrders; ++code) {
    int rest = code;
    bool distinct = true;
    for (int s = kSlots - 1; s >= 0; --s) {
      slot[s] = rest % kRotorTypes;
      rest /= kRotorTypes;
    }
    for (int a = 0; a < kSlots; ++a) {
      for (int b = a + 1; b < kSlots; ++b) distinct = distinct && slot[a] != slot[b];
    }
    if (distinct) orders[count++] = slot;
  }
  return orders;
}();

}  // namespace

std::array<int, kSlots> RotorOrder(int index) {
  if (index < 0 || index >= kRotorOrders)
    throw std::out_of_range("rotor order " + std::to_string(index) + " of " +
                            std::to_string(kRotorOrders));
  return kOrders[static_cast<std::size_t>(index)];
}

Alphabet Settings::alphabet() const {
  Alphabet a = InitialAlphabet();
  for (int i = 0; i < kLetters; ++i) a[i] = static_cast<char>('A' + plug[i]);
  return a;
}

std::string Settings::options() const {
  return FormatSettings(machineSettings());
}

MachineSettings Settings::machineSettings() const {
  return {.rotors = rotors, .positions = positions(), .plugboard = alphabet()};
}

MachineLetters Decipher(const Settings& settings, const MachineLetters& cipher) {
  Machine machine;
  machine.applySettings(settings.machineSettings());
  MachineLetters out;
  out.reserve(cipher.size());
  for (const auto c : cipher)
    out.push_back(
        static_cast<std::uint8_t>(machine.EncipherLetter(static_cast<char>('A' + c)) - 'A'));
  return out;
}

FindResult Find(const MachineLetters& cipher, const FindOptions& options) {
  const auto begin = std::chrono::steady_clock::now();
  SearchContext context(cipher, options);
  FindResult result = options.crib.empty() ? SearchCipherText(context) : SearchWithCrib(context);
  result.settingsTried = context.settingsTried;
  result.lettersTried = context.lettersTried;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return result;
}

}  // namespace zerbin::search

// SPDX-License-Identifier: MIT
#include "core/settings.h"

#include <cctype>
#include <vector>

#include "core/punctuation.h"
#include "core/quote.h"

namespace zerbin {

namespace {

// Turns machine settings into a line of options and reads such a line back. ParseSettings splits
// the line into words, ReadOptionWord matches each against kOptions, and the matching entry's
// parser writes its value into a local MachineSettings. Errors travel as strings, where an empty
// one means success, and the first error ends the reading. The words are views into the caller's
// line, which must stay alive while it is parsed.
std::optional<int> RotorIndex(std::string_view label) {
  for (int t = 0; t < kRotorTypes; ++t) {
    if (RotorLabels[t] == label) return t;
  }
  return std::nullopt;
}

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t from = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Blanks at the end of the line leave i equal to from, so they add no empty word.
    if (i > from) words.push_back(line.substr(from, i - from));
  }
  return words;
}

}  // namespace

// Rotor types and positions are used unchecked, so they must be in range. Rotors {1, 0, 4} with
// positions {10, 16, 25} give "-r II,I,V -p KQZ", followed by the plugboard.
std::string FormatSettings(const MachineSettings& settings) {
  std::string s = "-r ";
  for (int i = 0; i < kSlots; ++i) {
    if (i) s += ',';
    s += RotorLabels[settings.rotors[i]];
  }
  s += " -p ";
  for (const int p : settings.positions) s += static_cast<char>('A' + p);
  s += " -b ";
  s += Letters(settings.plugboard);
  return s;
}

std::string ParseRotorList(std::string_view text, std::array<int, kSlots>& rotors) {
  std::array<int, kSlots> found{};
  int count = 0;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    const std::string_view label =
        text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
    // Tested before anything is stored, so a fourth label can't write past the end of found.
    if (count == kSlots) return "--rotors takes exactly three rotors, e.g. II,I,V";
    const auto index = RotorIndex(label);
    // An empty label matches no rotor, so empty text and a trailing comma after one or two rotors,
    // as in "II,I,", are refused here.
    if (!index) {
      return "unknown rotor " + Quoted(label) + " in --rotors (known: I, II, III, IV, V)";
    }
    for (int i = 0; i < count; ++i) {
      if (found[i] == *index) {
        return "rotor " + std::string(label) + " is chosen twice; the three rotors must differ";
      }
    }
    found[count++] = *index;
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  if (count != kSlots) return "--rotors takes exactly three rotors, e.g. II,I,V";
  // Copied out only when the whole list has passed; on an error the caller's rotors keep their
  // values.
  rotors = found;
  return {};
}

std::string ParsePositionLetters(std::string_view text, std::array<int, kSlots>& positions) {
  if (text.size() != kSlots) return "--positions takes three letters, e.g. KQZ";
  std::array<int, kSlots> found{};
  for (int i = 0; i < kSlots; ++i) {
    const char c = ToCapital(text[i]);
    if (!IsCapital(c)) return "--positions takes three letters, e.g. KQZ";
    found[i] = c - 'A';
  }
  positions = found;
  return {};
}

std::string ParsePlugboardLetters(std::string_view text, Alphabet& plugboard) {
  // The exact length is required here because ParsePlugboard would silently cut a longer text to
  // 26 characters.
  if (text.size() != kLetters) return "--plugboard takes 26 letters, a permutation of A to Z";
  auto parsed = ParsePlugboard(text, /*foldLowerCase=*/true);
  if (!parsed.alphabet) return "--plugboard is not a permutation of A to Z: " + parsed.error;
  plugboard = *parsed.alphabet;
  return {};
}

namespace {

struct Option {
  char brief;
  std::string_view name;
  std::string (*parse)(std::string_view, MachineSettings&);
};

// The lambdas capture nothing, so they convert to plain function pointers. The table has static
// storage, which keeps the pointers that ReadOptionWord returns valid.
constexpr std::array<Option, 3> kOptions{{
    {'r', "rotors",
     [](std::string_view v, MachineSettings& s) { return ParseRotorList(v, s.rotors); }},
    {'p', "positions",
     [](std::string_view v, MachineSettings& s) { return ParsePositionLetters(v, s.positions); }},
    {'b', "plugboard",
     [](std::string_view v, MachineSettings& s) { return ParsePlugboardLetters(v, s.plugboard); }},
}};

// What one word names: an option (or none), and its value when the word
// carries it ("-rII,I,V", "--rotors=II,I,V").
struct OptionWord {
  const Option* option = nullptr;
  std::optional<std::string_view> value;
};

OptionWord ReadOptionWord(std::string_view word) {
  OptionWord read;
  if (word.starts_with("--")) {
    const std::size_t equals = word.find('=');
    // In "--rotors=II,I,V" the equals sign is at offset 8, so the name is the 6 characters from
    // offset 2 and the value starts at 9.
    const std::string_view name =
        word.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
    for (const Option& o : kOptions) {
      if (o.name == name) read.option = &o;
    }
    // "--rotors=" carries a value that is present but empty, so the next word is not taken in its
    // place and the parser refuses the empty text.
    if (read.option && equals != std::string_view::npos) read.value = word.substr(equals + 1);
  } else if (word.size() >= 2 && word[0] == '-') {
    for (const Option& o : kOptions) {
      if (o.brief == word[1]) read.option = &o;
    }
    if (read.option && word.size() > 2) read.value = word.substr(2);
  }
  return read;
}

}  // namespace

SettingsParse ParseSettings(std::string_view line) {
  SettingsParse result;
  const auto fail = [&result](std::string error) {
    result.error = std::move(error);
    return result;
  };
  std::vector<std::string_view> words = Words(line);
  if (!words.empty() && words.front() == "zerbin-cli") words.erase(words.begin());
  if (words.empty()) return fail("no settings: expected a line such as -r II,I,V -p KQZ");

  // Starts from the defaults, so an option that is left out keeps its default, and one given twice
  // ends with its last value.
  MachineSettings settings;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    auto [option, value] = ReadOptionWord(word);
    if (!option) {
      return fail(word.starts_with("-")
                      ? "unknown option " + Quoted(word)
                      : "unexpected " + Quoted(word) + "; settings are the options -r, -p and -b");
    }
    if (!value) {
      if (i + 1 == words.size()) return fail("option " + Quoted(word) + " needs a value");
      // The next word is taken whatever it looks like: in "-r -p KQZ" the rotor parser gets "-p"
      // and refuses it.
      value = words[++i];
    }
    std::string error = option->parse(*value, settings);
    if (!error.empty()) return fail(std::move(error));
  }
  // Reached only when every word was accepted, so a partly read line never comes out as settings.
  result.settings = settings;
  return result;
}

}  // namespace zerbin

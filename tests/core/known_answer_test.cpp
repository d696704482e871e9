// SPDX-License-Identifier: MIT
// Known answers: the texts in known_answers.txt, enciphered and deciphered
// by this build, must come out as released versions made them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/key_replay.h"
#include "core/message.h"

namespace zerbin {
namespace {

using Positions = std::array<int, kSlots>;

// One row of the test, filled from one block of the file. Each member has a default, so a row can
// be made from a name alone or from a name and an error, and fields that could not be read still
// hold defined values.
struct KnownAnswer {
  std::string name{};
  std::array<int, kSlots> rotors{};
  Positions start{};
  Alphabet plugboard = InitialAlphabet();
  // Decides which text field the block must have, "keys" or "clear"; both are stored in `clear`.
  bool keys = false;    // typed key by key, else enciphered in one go
  std::string clear{};  // the clear text, or the key presses
  std::string cipher{};
  Positions end{};
  int fold = 0;
  std::string back{};
  // Holds the first failure only; the test stops on it before setting up a machine.
  std::string error{};  // why the block could not be read
};

void PrintTo(const KnownAnswer& v, std::ostream* os) {
  *os << v.name;
}

// One capital per slot, counted from A: "ABZ" gives {0, 1, 25}.
std::optional<Positions> ParsePositions(const std::string& text) {
  if (text.size() != kSlots) return std::nullopt;
  Positions p{};
  for (int slot = 0; slot < kSlots; ++slot) {
    if (!IsCapital(text[slot])) return std::nullopt;
    p[slot] = text[slot] - 'A';
  }
  return p;
}

// Turns labels parted by single spaces into their indexes in RotorLabels, in slot order.
std::optional<std::array<int, kSlots>> ParseRotors(const std::string& text) {
  std::array<int, kSlots> rotors{};
  std::size_t at = 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    // For the last label `find` returns npos, and the minimum makes the label end with the text.
    const std::size_t space = std::min(text.find(' ', at), text.size());
    const auto label = std::string_view(text).substr(at, space - at);
    const auto* it = std::find(RotorLabels.begin(), RotorLabels.end(), label);
    if (it == RotorLabels.end()) return std::nullopt;
    rotors[slot] = static_cast<int>(it - RotorLabels.begin());
    at = space + 1;
  }
  // After the last label `at` stands one past the end: "II III I" has 8 characters and leaves 9. A
  // fourth label leaves `at` within the text.
  if (at <= text.size()) return std::nullopt;  // more than three
  return rotors;
}

// Appends the quoted text at the start of `field` to `out`; false when it is
// not one well-formed quoted text.
bool AppendQuoted(std::string_view field, std::string& out) {
  // The length check keeps a lone quote from serving as both the opening and the closing one.
  if (field.size() < 2 || field.front() != '"' || field.back() != '"') return false;
  field = field.substr(1, field.size() - 2);
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '"') return false;
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    // A backslash with nothing after it had escaped the closing quote, so the text was never
    // closed.
    if (++i == field.size()) return false;
    switch (field[i]) {
      case 'b':
        out += '\b';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      case 'x': {
        // Both digits must lie inside the quotes: in "\x4" the x is at index 1 of 3 characters,
        // and 1 + 2 reaches the end.
        if (i + 2 >= field.size()) return false;
        const std::string hex(field.substr(i + 1, 2));
        // Checked first because std::stoi would skip leading blanks, take a sign, stop quietly
        // after one good digit, or throw when there is none.
        if (!std::isxdigit(static_cast<unsigned char>(hex[0])) ||
            !std::isxdigit(static_cast<unsigned char>(hex[1]))) {
          return false;
        }
        // Values above 7f are allowed and become single bytes, so texts can hold bytes outside
        // ASCII.
        out += static_cast<char>(std::stoi(hex, nullptr, 16));
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // A carriage return is dropped at the end only, which lets files with CRLF line ends read the
  // same.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Reads every block; a block that cannot be read comes back with `error`
// set, so that its row fails rather than vanishing.
std::vector<KnownAnswer> ReadKnownAnswers(const char* path) {
  std::vector<KnownAnswer> vectors;
  std::ifstream in(path);
  if (!in) {
    // An empty list would give no test that could fail, so a missing file becomes a row of its
    // own.
    vectors.push_back({.name = "file_missing", .error = std::string("cannot read ") + path});
    return vectors;
  }
  const std::vector<std::string> required{"rotors", "start", "plugboard", "mode",
                                          "cipher", "end",   "fold",      "back"};
  std::vector<std::string> seen;
  // Points into the last element of `vectors`, which a push_back may move; it is therefore cleared
  // at each new field, before a row can be added.
  std::string* text = nullptr;  // the text a continuation line extends
  // Makes a row if there is none yet to carry the message. Later failures in a block are often
  // results of the first, so they do not replace it.
  auto fail = [&](int line, const std::string& why) {
    if (vectors.empty()) vectors.push_back({.name = "line_" + std::to_string(line)});
    if (vectors.back().error.empty()) {
      vectors.back().error = "line " + std::to_string(line) + ": " + why;
    }
  };
  // Checks the last block against `seen`, so it must run before `seen` is cleared and the next row
  // is added, and once more after the last line.
  auto finish = [&](int line) {
    if (vectors.empty()) return;
    for (const auto& key : required) {
      if (std::find(seen.begin(), seen.end(), key) == seen.end()) fail(line, "no " + key);
    }
    if (std::find(seen.begin(), seen.end(), vectors.back().keys ? "keys" : "clear") == seen.end()) {
      fail(line, "no clear text or keys for the mode");
    }
  };

  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') {
      text = nullptr;
      continue;
    }
    // Only an indented quote continues a text; one in the first column is read as a field line.
    if (line.front() == '"' && raw.front() != '"') {
      if (!text || !AppendQuoted(line, *text)) fail(number, "stray continuation");
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      fail(number, "no field name");
      continue;
    }
    const std::string key(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    text = nullptr;
    if (key == "name") {
      finish(number);
      seen.clear();
      vectors.push_back({.name = std::string(value)});
      // GoogleTest takes only these characters in a test name, and the instantiation uses the name
      // unchanged.
      const bool plain = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
      });
      if (!plain) fail(number, "a name is letters, digits and underscores");
      continue;
    }
    if (vectors.empty()) {
      fail(number, "a field before the first name");
      continue;
    }
    KnownAnswer& v = vectors.back();
    // Noted before parsing, so a field that is present but unreadable does not count as absent.
    seen.push_back(key);
    const std::string s(value);
    bool ok = true;
    if (key == "rotors") {
      const auto rotors = ParseRotors(s);
      ok = rotors.has_value();
      if (ok) v.rotors = *rotors;
    } else if (key == "start" || key == "end") {
      const auto p = ParsePositions(s);
      ok = p.has_value();
      if (ok) (key == "start" ? v.start : v.end) = *p;
    } else if (key == "plugboard") {
      const auto parsed = ParsePlugboard(s, false);
      ok = parsed.alphabet && s.size() == kLetters;
      if (ok) v.plugboard = *parsed.alphabet;
    } else if (key == "mode") {
      ok = s == "batch" || s == "keys";
      v.keys = s == "keys";
    } else if (key == "fold") {
      ok = s.size() == 1 && s[0] >= '0' && s[0] <= '7';
      if (ok) v.fold = s[0] - '0';
    } else if (key == "clear" || key == "keys" || key == "cipher" || key == "back") {
      // Stays set after this line so that continuation lines append to the same string.
      text = key == "cipher" ? &v.cipher : key == "back" ? &v.back : &v.clear;
      ok = AppendQuoted(value, *text);
    } else {
      ok = false;
    }
    if (!ok) fail(number, "cannot read " + key + ": " + s);
  }
  finish(0);
  return vectors;
}

void Configure(Machine& machine, const KnownAnswer& v) {
  for (int slot = 0; slot < kSlots; ++slot) {
    machine.setRotorType(slot, v.rotors[slot]);
    machine.setPosition(slot, v.start[slot]);
  }
  machine.setAlphabet(v.plugboard);
}

// Positions are compared as letters so that a mismatch prints in the notation of the file.
std::string Shown(const Machine& machine) {
  std::string letters;
  for (int slot = 0; slot < kSlots; ++slot)
    letters += static_cast<char>('A' + machine.state().position[slot]);
  return letters;
}

std::string Shown(const Positions& p) {
  std::string letters;
  for (int value : p) letters += static_cast<char>('A' + value);
  return letters;
}

class KnownAnswers : public ::testing::TestWithParam<KnownAnswer> {};

TEST_P(KnownAnswers, EncipherAndDecipherAsReleased) {
  const KnownAnswer& v = GetParam();
  ASSERT_EQ(v.error, "");

  Machine sender;
  Configure(sender, v);
  // With invalid rotors CipherAll leaves the text unenciphered, and the comparisons below would
  // only show an empty cipher.
  ASSERT_TRUE(sender.state().rotorsValid);
  Message sent(sender);
  if (v.keys) {
    KeyReplay pane(sent);
    for (const char key : v.clear) pane.press(key);
  } else {
    sent.CipherAll(v.clear);
  }
  EXPECT_EQ(sent.cipherString(), v.cipher);
  EXPECT_EQ(Shown(sender), Shown(v.end));
  EXPECT_EQ(sent.foldState(), v.fold);

  Machine receiver;
  Configure(receiver, v);
  Message received(receiver);
  // Fed from the recorded cipher, not from the sender's result, so deciphering is checked even
  // when enciphering has gone wrong.
  received.CipherAll(v.cipher);
  EXPECT_EQ(received.cipherString(), v.back);
  // One key press per cipher letter both ways, unless a fold took some away.
  if (std::all_of(v.cipher.begin(), v.cipher.end(), IsCapital)) {
    EXPECT_EQ(Shown(receiver), Shown(v.end));
  }
}

// The file is read while tests are being registered, before any runs, which is why reading errors
// travel in the rows. Names must also be unique among the blocks.
INSTANTIATE_TEST_SUITE_P(File, KnownAnswers,
                         ::testing::ValuesIn(ReadKnownAnswers(ZERBIN_KNOWN_ANSWERS)),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zerbin

// SPDX-License-Identifier: MIT
// Any bytes through the search's readers: ReadCipherText, as zerbin-find
// reads a cipher text, and ExpandClear, as it reads a crib.
//
// Checks:
//  - a cipher text is refused with a reason, or read as the letters its kept
//    text spells (a capital one letter, a code character its three code
//    letters, marked as folded), and the kept text is what was read with the
//    line breaks and group separators taken out;
//  - the same bytes made into letters and written grouped, as `zerbin-cli -g`
//    writes them (groups of one length, ten to a line), read back as those
//    letters whenever there are at least three groups;
//  - a crib is refused at a character that has no machine letters, or read as
//    the machine letters of each character in turn.
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "search/cipher_text.h"

namespace zerbin::fuzz {
namespace {

char Upper(char c) {
  return IsLower(c) ? static_cast<char>(c - 32) : c;
}

// The machine letters of a text, one character at a time; false when a
// character has none.
bool Spell(std::string_view text, std::vector<std::uint8_t>& letters, std::vector<bool>* folded) {
  for (const char raw : text) {
    const char c = Upper(raw);
    char buffer[3];
    const std::string_view spelt = MachineLetters(c, buffer);
    if (spelt.empty()) return false;
    for (const char letter : spelt) {
      letters.push_back(static_cast<std::uint8_t>(letter - 'A'));
      if (folded) folded->push_back(spelt.size() == 3);
    }
  }
  return true;
}

void CheckCipherText(std::string_view input) {
  const search::CipherText read = search::ReadCipherText(input);
  if (read.letters.empty()) {
    ZERBIN_CHECK(!read.error.empty());
    ZERBIN_CHECK(read.folded.empty());
    return;
  }
  ZERBIN_CHECK(read.error.empty());
  ZERBIN_CHECK(read.folded.size() == read.letters.size());
  std::vector<std::uint8_t> letters;
  std::vector<bool> folded;
  ZERBIN_CHECK(Spell(read.text, letters, &folded));
  ZERBIN_CHECK(letters == read.letters);
  ZERBIN_CHECK(folded == read.folded);
  // The kept text is the input, upper case, less line breaks and perhaps
  // less every blank between groups (spaces and tabs).
  std::string plain;
  std::string noBlanks;
  for (const char c : input) {
    if (c == '\n' || c == '\r') continue;
    plain.push_back(Upper(c));
    if (c != ' ' && c != '\t') noBlanks.push_back(Upper(c));
  }
  ZERBIN_CHECK(read.text == plain || read.text == noBlanks);
}

void CheckGrouped(std::string_view bytes, std::size_t groupLength, bool crlf) {
  std::string letters;
  for (const char c : bytes)
    letters.push_back(static_cast<char>('A' + static_cast<unsigned char>(c) % kLetters));
  std::string grouped;
  std::size_t groups = 0;
  for (std::size_t at = 0; at < letters.size(); at += groupLength) {
    if (groups > 0) grouped += groups % 10 == 0 ? (crlf ? "\r\n" : "\n") : " ";
    grouped.append(letters, at, groupLength);
    ++groups;
  }
  if (!grouped.empty()) grouped += crlf ? "\r\n" : "\n";
  const search::CipherText read = search::ReadCipherText(grouped);
  if (letters.empty()) {
    ZERBIN_CHECK(read.letters.empty() && !read.error.empty());
    return;
  }
  if (groups < 3) return;  // two groups read as one text with a space in it
  ZERBIN_CHECK(read.error.empty());
  ZERBIN_CHECK(read.text == letters);
}

void CheckCrib(std::string_view crib) {
  const search::ClearLetters read = search::ExpandClear(crib);
  if (read.bad) {
    ZERBIN_CHECK(read.letters.empty());
    ZERBIN_CHECK(crib.find(*read.bad) != std::string_view::npos);
    char buffer[3];
    ZERBIN_CHECK(MachineLetters(Upper(*read.bad), buffer).empty());
    // Everything before the first such character has letters.
    std::vector<std::uint8_t> before;
    ZERBIN_CHECK(Spell(crib.substr(0, crib.find(*read.bad)), before, nullptr));
    return;
  }
  std::vector<std::uint8_t> letters;
  ZERBIN_CHECK(Spell(crib, letters, nullptr));
  ZERBIN_CHECK(letters == read.letters);
}

}  // namespace
}  // namespace zerbin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zerbin::fuzz;
  Input in(data, size);
  const std::uint8_t shape = in.byte();
  const std::string_view rest = in.rest();
  CheckCipherText(rest);
  CheckGrouped(rest, 1 + shape % 16, shape & 0x80);
  CheckCrib(rest);
  return 0;
}

// SPDX-License-Identifier: MIT
#include "core/plugboard.h"

#include <gtest/gtest.h>

namespace zerbin {
namespace {

// Runs candidate plugboard texts through the parser and compares the outcome with a table of
// expectations. Each row either names the alphabet that must come back or, with a null there, a
// fragment of the refusal. One parameterised test serves both kinds and branches on that null. A
// separate test pins the starting alphabet and shows the permutation check rejecting a repeated
// letter.
struct PasteCase {
  const char* name;
  const char* text;
  bool foldLowerCase;
  const char* expected;  // the alphabet taken, or nullptr when refused
  const char* reason;    // part of the refusal
};

void PrintTo(const PasteCase& c, std::ostream* os) {
  *os << c.name;
}

class PlugboardParseTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PlugboardParseTest, TakesPermutationsAndRefusesTheRest) {
  const auto& c = GetParam();
  const PlugboardParse parsed = ParsePlugboard(c.text, c.foldLowerCase);
  if (c.expected) {
    // Asserted, not merely expected, because the lines below dereference the optional.
    ASSERT_TRUE(parsed.alphabet) << parsed.error;
    EXPECT_EQ(Letters(*parsed.alphabet), c.expected);
    EXPECT_TRUE(IsPermutation(*parsed.alphabet));
  } else {
    EXPECT_FALSE(parsed.alphabet);
    // A substring search, so a row can give just the telling part: in "ABCDEFGHIJKLM0OPQ..." the
    // digit follows 13 letters and is reported as "character 14", counting from one.
    EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << parsed.error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlugboardParseTest,
    ::testing::Values(
        PasteCase{"identity", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", false, "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                  ""},
        PasteCase{"swapped", "BACDEFGHIJKLMNOPQRSTUVWXZY", false, "BACDEFGHIJKLMNOPQRSTUVWXZY", ""},
        PasteCase{"longer text is cut", "QWERTYUIOPASDFGHJKLZXCVBNM and more", false,
                  "QWERTYUIOPASDFGHJKLZXCVBNM", ""},
        PasteCase{"lower case folded", "qwertyuiopasdfghjklzxcvbnm", true,
                  "QWERTYUIOPASDFGHJKLZXCVBNM", ""},
        PasteCase{"lower case refused", "qwertyuiopasdfghjklzxcvbnm", false, nullptr,
                  "character 1 is not a capital"},
        PasteCase{"empty", "", false, nullptr, "has 0 characters"},
        PasteCase{"short", "ABCDEFGHIJKLMNOPQRSTUVWXY", false, nullptr, "has 25 characters"},
        PasteCase{"repeated letter", "ABCDEFGHIJKLMNOPQRSTUVWXYA", false, nullptr,
                  "letter A appears twice"},
        PasteCase{"digit", "ABCDEFGHIJKLM0OPQRSTUVWXYZ", false, nullptr, "character 14"},
        PasteCase{"space", "ABCDEFGHIJKLM OPQRSTUVWXYZ", false, nullptr, "character 14"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        // GoogleTest accepts only letters, digits and underscores here, so "longer text is cut"
        // becomes "longer_text_is_cut"; names must stay distinct after this.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(Plugboard, InitialAlphabetIsAToZWithTwoNuls) {
  const Alphabet a = InitialAlphabet();
  EXPECT_STREQ(a.data(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_TRUE(IsPermutation(a));
  Alphabet broken = a;
  // D gives way to a second A: still all capitals, but no longer a permutation.
  broken[3] = 'A';
  EXPECT_FALSE(IsPermutation(broken));
}

}  // namespace
}  // namespace zerbin

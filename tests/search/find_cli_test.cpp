// SPDX-License-Identifier: MIT
// zerbin-find as a program: what it prints, and its exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "search/pass_mark.h"

namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class FindCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // A parameterised test's name holds a '/': keep the directory one level
    // deep, so that TearDown removes all of it.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ = std::filesystem::temp_directory_path() /
           ("zerbin-find-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs `program args < input`; args are already shell-quoted.
  Outcome Run(const char* program, const std::string& args, const std::string& input) {
    std::ofstream(dir_ / "in", std::ios::binary) << input;
    const std::string command = std::string(program) + " " + args + " < " + (dir_ / "in").string() +
                                " > " + (dir_ / "out").string() + " 2> " + (dir_ / "err").string();
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir_ / "out"), Slurp(dir_ / "err")};
  }

  // The settings line zerbin-find printed, given back to zerbin-cli with the
  // cipher text: what they decipher it to. Settings that differ from the
  // true ones only where the message never goes decipher the same.
  std::string DecipherWith(const std::string& found, const std::string& cipher) {
    const std::string line = found.substr(0, found.find('\n'));
    const Outcome o = Run(ZERBIN_CLI_PATH, line, cipher.substr(0, cipher.size() - 1));
    EXPECT_EQ(o.status, 0) << line << "\n" << o.err;
    return o.out;
  }

  std::filesystem::path dir_;
};

// A crib at a known place, searched over every rotor order and start: the
// first line is the settings, the second what zerbin-cli deciphers with them.
TEST_F(FindCli, PrintsSettingsAndTheDecipheredMessage) {
  const std::string settings = "-r II,I,V -p KQZ -b QWERTYUIOPASDFGHJKLZXCVBNM";
  const std::string clear =
      "Meet me at the old mill at 9 tonight. Bring the maps and the lamp, and do not tell anyone "
      "where you are going.";
  const Outcome cipher = Run(ZERBIN_CLI_PATH, settings, clear);
  ASSERT_EQ(cipher.status, 0);
  const Outcome found =
      Run(ZERBIN_FIND_PATH, "-q --threads 2 --crib 'MEET ME AT THE OLD MILL' --at 0", cipher.out);
  ASSERT_EQ(found.status, 0) << found.err;
  const std::string deciphered =
      Run(ZERBIN_CLI_PATH, settings, cipher.out.substr(0, cipher.out.size() - 1)).out;
  EXPECT_EQ(found.out.substr(found.out.find('\n') + 1), deciphered);
  EXPECT_EQ(DecipherWith(found.out, cipher.out), deciphered) << found.out;
  EXPECT_TRUE(found.err.empty()) << found.err;
}

// The same search as four shards, as four machines would run it: the one
// whose part holds the settings prints them, the others exit 3 and say which
// part they searched.
TEST_F(FindCli, FourShardsExactlyOneFinds) {
  const std::string settings = "-q -r II,I,V -p KQZ -b QWERTYUIOPASDFGHJKLZXCVBNM";
  const Outcome cipher = Run(ZERBIN_CLI_PATH, settings,
                             "Meet me at the old mill at 9 tonight. Bring the maps and the lamp, "
                             "and do not tell anyone where you are going.");
  ASSERT_EQ(cipher.status, 0);
  const std::string deciphered =
      Run(ZERBIN_CLI_PATH, settings, cipher.out.substr(0, cipher.out.size() - 1)).out;
  int found = 0;
  for (int k = 1; k <= 4; ++k) {
    const std::string shard = std::to_string(k) + "/4";
    const Outcome o =
        Run(ZERBIN_FIND_PATH,
            "-q --threads 2 --crib 'MEET ME AT THE OLD MILL' --at 0 --shard " + shard, cipher.out);
    if (o.status == 0) {
      ++found;
      EXPECT_EQ(DecipherWith(o.out, cipher.out), deciphered) << o.out;
    } else {
      EXPECT_EQ(o.status, 3) << o.err;
      EXPECT_NE(o.err.find("nothing convincing found in shard " + shard), std::string::npos)
          << o.err;
    }
  }
  EXPECT_EQ(found, 1);
}

// A short message in which the plugboard entries of Q and G decide one
// letter, QUAY or GUAY, and the two score nearly alike: the likelier settings
// on standard output as ever, exit 4, and on standard error each close rival
// with the part of the message it reads otherwise, as zerbin-cli reads it.
TEST_F(FindCli, ExitsFourWithTheRivalsWhenNotSureOfALetter) {
  const std::string settings = "-r III,V,II -p BJV -b ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const Outcome cipher = Run(ZERBIN_CLI_PATH, "-q " + settings,
                             "THE PARCEL IS WITH THE BAKER ON QUAY STREET ASK FOR HIS WIFE");
  ASSERT_EQ(cipher.status, 0);
  const Outcome o = Run(ZERBIN_FIND_PATH, "-q --threads 2 --crib 'THE PARCEL' --at 0", cipher.out);
  ASSERT_EQ(o.status, 4) << o.out << o.err;
  EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 2) << o.out;
  EXPECT_EQ(o.err.rfind("zerbin-find: not sure of ", 0), 0u) << o.err;

  std::istringstream err(o.err);
  std::string line;
  std::getline(err, line);
  std::string everyAnswer = o.out.substr(0, o.out.find('\n'));
  int rivals = 0;
  while (std::getline(err, line)) {
    if (line.rfind("  the images of ", 0) != 0) continue;
    ++rivals;
    // "  the images of G and Q swapped: -r ...": the two letters' images
    // are those of the printed settings, swapped.
    const std::string rival = line.substr(line.find(": ") + 2);
    const auto images = [](const std::string& settings) {
      return settings.substr(settings.find("-b ") + 3);
    };
    std::string expected = images(o.out.substr(0, o.out.find('\n')));
    std::swap(expected[static_cast<std::size_t>(line[16] - 'A')],
              expected[static_cast<std::size_t>(line[22] - 'A')]);
    EXPECT_EQ(images(rival), expected) << line;
    everyAnswer += "\n" + rival;
    std::string part;
    ASSERT_TRUE(std::getline(err, part)) << o.err;
    ASSERT_EQ(part.rfind("    ", 0), 0u) << part;
    part = part.substr(4);
    if (part.rfind("...", 0) == 0) part = part.substr(3);
    if (part.size() >= 3 && part.compare(part.size() - 3, 3, "...") == 0)
      part.resize(part.size() - 3);
    EXPECT_NE(DecipherWith(rival, cipher.out).find(part), std::string::npos) << rival << part;
  }
  EXPECT_GE(rivals, 1) << o.err;
  // One of the settings offered is the true one.
  EXPECT_NE(everyAnswer.find(settings), std::string::npos) << everyAnswer;
}

// Input too short or too meaningless to be sure of: exit 3, never an answer.
// The two cribs are the letters' own first words at their true place; the
// messages are too short beside them to tell a decipherment from chance.
struct UnsureCase {
  const char* name;
  const char* args;
  std::string input;
  const char* message;
};

std::string RandomLetters(std::size_t n, unsigned seed) {
  std::string s;
  std::uint32_t x = seed;
  for (std::size_t i = 0; i < n; ++i) {
    x = x * 1664525u + 1013904223u;
    s.push_back(static_cast<char>('A' + (x >> 16) % 26));
  }
  return s;
}

void PrintTo(const UnsureCase& c, std::ostream* os) {
  *os << c.name;
}

class FindCliUnsure : public FindCli, public ::testing::WithParamInterface<UnsureCase> {};

TEST_P(FindCliUnsure, ExitsThreeWithoutAnAnswer) {
  const auto& c = GetParam();
  const Outcome o =
      Run(ZERBIN_FIND_PATH, std::string("-q --threads 2 --time-limit 1 ") + c.args, c.input);
  EXPECT_EQ(o.status, 3) << o.out;
  EXPECT_TRUE(o.out.empty()) << o.out;
  EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("best 0.00"), std::string::npos) << o.err;
}

constexpr const char* kTooShort = "too short to be sure";

INSTANTIATE_TEST_SUITE_P(
    Cases, FindCliUnsure,
    ::testing::Values(UnsureCase{"one_letter", "", "A\n", kTooShort},
                      UnsureCase{"two_letters", "", "AB\n", kTooShort},
                      UnsureCase{"folded_characters", "", "SPCSTPQZASPC\n", kTooShort},
                      UnsureCase{"random_30", "", RandomLetters(30, 1), kTooShort},
                      UnsureCase{"random_60", "", RandomLetters(60, 2), "nothing convincing found"},
                      UnsureCase{"random_300_crib", "--crib 'AT THE'", RandomLetters(300, 3),
                                 "nothing convincing found"},
                      // "Meet Anna at the cafe at 10, not 11." under -r II,I,V -p KQZ -b QWERTY...
                      UnsureCase{"meet_anna", "--crib 'MEET ANNA' --at 0",
                                 "JRLZQMXBSYYGVBOKKQQVRLFLTWZKCQMPZXWRBNIXTAUMVVPTNQORPRCELJTCG\n",
                                 kTooShort},
                      // "Meet me at the old bridge at noon." under -r III,V,II -p RDX -b RBCDKF...
                      UnsureCase{"meet_me", "--crib 'MEET ME' --at 0",
                                 "ALZBJFGIRCITFUTRGLNKIVPENRWMSVDFRPQQZJSNPZNRSBRPUI\n",
                                 kTooShort}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
  const char* name;
  const char* args;
  std::string input;
  int status;
  const char* message;      // part of the error on standard error
  bool inputFault = false;  // the input is at fault, not the command line
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class FindCliErrors : public FindCli, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(FindCliErrors, ExitStatusAndMessage) {
  const auto& c = GetParam();
  const Outcome o = Run(ZERBIN_FIND_PATH, std::string("-q --threads 2 ") + c.args, c.input);
  EXPECT_EQ(o.status, c.status) << o.err;
  EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  // The hint to read the help follows a wrong command line, and only that.
  const bool hint = o.err.find("Try 'zerbin-find --help'") != std::string::npos;
  EXPECT_EQ(hint, c.status == 2 && !c.inputFault) << o.err;
  EXPECT_TRUE(o.out.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindCliErrors,
    ::testing::Values(
        ErrorCase{"no_letters", "", "\n\n", 2,
                  "zerbin-find: error: the cipher text holds no letters", true},
        ErrorCase{"bad_character", "", "ABC,DEF", 2, "holds ','", true},
        ErrorCase{"crib_without_code", "--crib 'A,B'", "ABCDEFGH", 2, "the crib holds ','"},
        ErrorCase{"empty_crib", "--crib ''", "ABCDEFGH", 2, "the crib is empty"},
        ErrorCase{"at_past_the_end", "--crib ABC --at 6", "ABCDEFGH", 2, "run past the end", true},
        ErrorCase{"crib_longer_than_text", "--crib ABCDEFGHIJ", "ABCDEFGH", 2,
                  "longer than the cipher text", true},
        ErrorCase{"at_without_crib", "--at 3", "ABCDEFGH", 2, "--at needs --crib"},
        ErrorCase{"bad_threads", "--threads 0", "ABCDEFGH", 2, "--threads"},
        ErrorCase{"bad_time_limit", "--time-limit -1", "ABCDEFGH", 2, "--time-limit"},
        ErrorCase{"shard_past_the_count", "--shard 5/4", "ABCDEFGH", 2,
                  "zerbin-find: error: --shard takes K/N"},
        ErrorCase{"shard_zero", "--shard 0/4", "ABCDEFGH", 2, "--shard takes K/N"},
        ErrorCase{"shard_too_many", "--shard 1/10001", "ABCDEFGH", 2, "<= 10000), not '1/10001'"},
        ErrorCase{"shard_without_count", "--shard 2", "ABCDEFGH", 2, "--shard takes K/N"},
        ErrorCase{"shard_not_a_number", "--shard 1/x", "ABCDEFGH", 2, "--shard takes K/N"},
        ErrorCase{"unknown_option", "--frobnicate", "ABCDEFGH", 2, "unknown option"},
        ErrorCase{"missing_value", "--crib", "ABCDEFGH", 2, "needs a value"},
        ErrorCase{"two_files", "a b", "ABCDEFGH", 2, "at most one input file"},
        ErrorCase{"missing_file", "/nonexistent/zerbin", "", 1,
                  "zerbin-find: error: cannot open '/nonexistent/zerbin': No such file or "
                  "directory"},
        ErrorCase{"folder", "/", "", 1, "zerbin-find: error: cannot read '/': Is a directory"},
        ErrorCase{"tab_in_ungrouped_text", "", "ABC\tDEF", 2, "holds the byte 9", true},
        // Every crib letter meets itself: no place is possible, nothing is found.
        ErrorCase{"nothing_found", "--crib AAAA", std::string(100, 'A'), 3,
                  "nothing convincing found (the crib meets its own letter"}),
    [](const auto& info) { return std::string(info.param.name); });

// The README's example: the shipped letter, line breaks turned into spaces
// (as `tr -s '\n' ' '` does), comes back exactly from zerbin-cli, with no
// note of a skipped character or a folded word, and the crib at its start
// finds the settings that enciphered it.
TEST_F(FindCli, ExampleLetterRoundTripsAndItsCribFindsIt) {
  std::string letter;
  for (const char c : Slurp(ZERBIN_EXAMPLE_LETTER)) {
    if (c != '\n')
      letter.push_back(c);
    else if (letter.empty() || letter.back() != ' ')
      letter.push_back(' ');
  }
  ASSERT_GT(letter.size(), 300u);
  const std::string settings = "-r II,I,V -p KQZ -b NYRLKZGHIJEDMAOPQCSTUVWXBF";
  const Outcome cipher = Run(ZERBIN_CLI_PATH, "-g 5 " + settings, letter);
  ASSERT_EQ(cipher.status, 0);
  EXPECT_TRUE(cipher.err.empty()) << cipher.err;
  std::string capitals = letter;
  std::transform(capitals.begin(), capitals.end(), capitals.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  EXPECT_EQ(Run(ZERBIN_CLI_PATH, "-l " + settings, cipher.out).out, capitals + "\n");

  const Outcome found =
      Run(ZERBIN_FIND_PATH, "-q --threads 2 --crib 'DEAR TOM THANK YOU' --at 0", cipher.out);
  ASSERT_EQ(found.status, 0) << found.err;
  EXPECT_EQ(found.out, settings + "\n" + capitals + "\n");
}

// The shortest messages the search takes are set by the pass mark; the help
// and the manual give them as they stand.
TEST_F(FindCli, HelpAndManualGiveTheShortestLengths) {
  using zerbin::search::PassMark;
  using zerbin::search::Plan;
  const std::string alone = std::to_string(PassMark::Shortest(Plan::kCipherText));
  const std::string crib = std::to_string(PassMark::Shortest(Plan::kCrib));
  std::string help = Run(ZERBIN_FIND_PATH, "--help", "").out;
  std::replace(help.begin(), help.end(), '\n', ' ');
  EXPECT_NE(help.find("under " + alone + " letters, or under " + crib + " besides"),
            std::string::npos)
      << help;
  std::string manual = Slurp(ZERBIN_FIND_MANUAL);
  std::replace(manual.begin(), manual.end(), '\n', ' ');
  EXPECT_NE(manual.find("under " + alone + " cipher letters, or under " + crib + " besides"),
            std::string::npos);
}

}  // namespace

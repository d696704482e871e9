// SPDX-License-Identifier: MIT
// zerbin-cli end to end, as the built binary.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli_runner.h"
#include "core/message.h"

namespace {

using zerbin::testing::Outcome;
using zerbin::testing::ReadFile;
using Cli = zerbin::testing::CliRunner;

// What the core gives for the same settings, to compare the binary with.
std::string CoreBatch(const std::string& text, std::array<int, 3> rotors, std::string positions,
                      const std::string& plug = "") {
  zerbin::Machine m;
  for (int s = 0; s < 3; ++s) {
    m.setRotorType(s, rotors[s]);
    m.setPosition(s, positions[s] - 'A');
  }
  if (!plug.empty()) m.setAlphabet(*zerbin::ParsePlugboard(plug, true).alphabet);
  zerbin::Message msg(m);
  msg.CipherAll(text);
  return msg.cipherString() + "\n";
}

TEST_F(Cli, EnciphersAndDecipersWithSettings) {
  const std::string clear = "Meet me at 9. Bring the 'key'?\n";
  const std::string args = "-r II,I,V -p kqz -b bacdefghijklmnopqrstuvwxzy --state";
  const Outcome enc = run(args, clear);
  ASSERT_EQ(enc.status, 0) << enc.err;
  EXPECT_EQ(enc.out, CoreBatch(clear, {1, 0, 4}, "KQZ", "BACDEFGHIJKLMNOPQRSTUVWXZY"));
  const Outcome dec = run(args, enc.out);
  ASSERT_EQ(dec.status, 0);
  EXPECT_EQ(dec.out, "MEET ME AT 9. BRING THE 'KEY'?\n");
  EXPECT_EQ(enc.err, dec.err);  // same number of key presses
  EXPECT_EQ(enc.err.rfind("positions ", 0), 0u);
  EXPECT_NE(enc.err.find(" fold "), std::string::npos);
}

TEST_F(Cli, DefaultsAreRotorsIIIIIIAtAAAWithoutPlugs) {
  const Outcome r = run("--state", "HELLO");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out, CoreBatch("HELLO", {0, 1, 2}, "AAA"));
  EXPECT_EQ(r.err, "positions AAF fold " + std::to_string([&] {
                     zerbin::Machine m;
                     for (int s = 0; s < 3; ++s) m.setRotorType(s, s);
                     zerbin::Message msg(m);
                     msg.CipherAll("HELLO");
                     return msg.foldState();
                   }()) +
                       "\n");
  EXPECT_EQ(run("", "").out, "\n");
}

struct KeyCase {
  const char* name;
  std::string keys;
  std::string letters;  // the letters left enciphered, typed from AAA
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class CliKeys : public Cli, public ::testing::WithParamInterface<KeyCase> {};

// Rotors II III I at AAA. The window agrees on each of these: see
// tests/ui/cli_agreement_test.cpp.
TEST_P(CliKeys, ReplaysKeysAsTheClearPaneReceivesThem) {
  const KeyCase& c = GetParam();
  const Outcome r = run("-k --state -r II,III,I", c.keys);
  ASSERT_EQ(r.status, 0) << r.err;
  zerbin::Machine m;
  for (int s = 0; s < 3; ++s) m.setRotorType(s, (s + 1) % 3);
  std::string expected;
  for (char letter : c.letters) expected += m.EncipherLetter(letter);
  EXPECT_EQ(r.out, expected + "\n");
  const char last = static_cast<char>('A' + c.letters.size());
  EXPECT_EQ(r.err, std::string("positions AA") + last + " fold 0\n");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CliKeys,
    ::testing::Values(KeyCase{"backspace", "AB\x08", "A"},
                      KeyCase{"escape_ignored", "AB\x1b\x08", "A"},
                      KeyCase{"tab_ignored", "AB\t\x08", "A"},
                      KeyCase{"delete_ignored", "AB\x7f\x08", "A"},
                      KeyCase{"two_byte_character_one_backspace", "A\xc3\xa9\x08\x08", ""},
                      KeyCase{"invalid_byte_one_character", "A\xff\x08\x08", ""},
                      KeyCase{"line_breaks_each_one_key", "AB\r\n\x08\x08\x08", "A"},
                      KeyCase{"space_undoes_three", "AB \bc", "ABC"},
                      KeyCase{"backspace_on_empty_pane_keeps_cipher", "A\b\b\bB", "B"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cli, ShowWiringPrintsTheTables) {
  const Outcome r = run("--show-wiring", "");
  ASSERT_EQ(r.status, 0);
  std::string expected;
  for (int t = 0; t < zerbin::kRotorTypes; ++t) {
    expected += "rotor " + std::string(zerbin::RotorLabels[t]) + " ";
    for (auto v : zerbin::RotorWiring[t]) expected += static_cast<char>('A' + v);
    expected += "\n";
  }
  expected += "reflector ";
  for (auto v : zerbin::ReflectorWiring) expected += static_cast<char>('A' + v);
  EXPECT_EQ(r.out, expected + "\n");
}

TEST_F(Cli, HelpAndVersion) {
  const Outcome help = run("--help", "");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--rotors"), std::string::npos);
  EXPECT_NE(help.out.find("[I,II,III]"), std::string::npos);
  const Outcome version = run("--version", "");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "zerbin-cli 1.6\n");
}

struct BadArgs {
  const char* args;
  const char* message;
};

void PrintTo(const BadArgs& b, std::ostream* os) {
  *os << b.args;
}

class CliErrors : public Cli, public ::testing::WithParamInterface<BadArgs> {};

TEST_P(CliErrors, ExitTwoWithOneLineAndNoOutput) {
  const Outcome r = run(GetParam().args, "HELLO");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("zerbin-cli: error: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Options, CliErrors,
    ::testing::Values(
        BadArgs{"-r I,I,II", "rotor I is chosen twice"},
        BadArgs{"-r I,II,VI", "unknown rotor 'VI'"}, BadArgs{"-r I,II", "exactly three rotors"},
        BadArgs{"-r I,II,III,IV", "exactly three rotors"},
        BadArgs{"-r i,ii,iii", "unknown rotor 'i'"}, BadArgs{"-r ''", "unknown rotor ''"},
        BadArgs{"-p AB", "three letters"}, BadArgs{"-p ABCD", "three letters"},
        BadArgs{"-p A1C", "three letters"}, BadArgs{"-b ABC", "26 letters"},
        BadArgs{"-b ABCDEFGHIJKLMNOPQRSTUVWXYA", "letter A appears twice"},
        BadArgs{"-b ABCDEFGHIJKLMNOPQRSTUVWXY.", "character 26"},
        BadArgs{"--bogus", "unknown option '--bogus'"}, BadArgs{"-x", "unknown option '-x'"},
        BadArgs{"--rotors", "needs a value"}, BadArgs{"extra", "unexpected argument 'extra'"}),
    [](const auto& info) {
      std::string name = std::to_string(info.index) + "_";
      for (char ch : std::string(info.param.args))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

struct ExitCase {
  const char* name;
  const char* args;
  const char* in;  // redirections; "" for the fixture's files, {dir} for its folder
  const char* out;
  const char* err;
  int status;
  const char* message;  // part of standard error, when it goes to the fixture's file
};

void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.name;
}

class CliExitStatus : public Cli, public ::testing::WithParamInterface<ExitCase> {
 protected:
  std::string place(std::string text) const {
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) {
      text.replace(at, 5, dir.string());
    }
    return text;
  }
};

// 0 done, 1 a file or stream failed (nothing is lost silently), 2 bad usage.
TEST_P(CliExitStatus, StatusAndMessage) {
  const ExitCase& c = GetParam();
  const std::string input = "HELLO WORLD\n";
  const Outcome r = run(c.args, input, place(c.in), place(c.out), place(c.err));
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(dir / "in"), input);  // never written to, even when it is the output
}

INSTANTIATE_TEST_SUITE_P(
    Streams, CliExitStatus,
    ::testing::Values(ExitCase{"done", "", "", "", "", 0, ""},
                      ExitCase{"devices_are_not_one_file", "", "< /dev/null", "> /dev/null", "", 0,
                               ""},
                      ExitCase{"same_file_appended", "", "", ">> {dir}/in", "", 1,
                               "standard input is the same file as standard output"},
                      ExitCase{"same_file_keys", "-k", "", ">> {dir}/in", "", 1, "same file"},
                      ExitCase{"same_file_read_write", "", "", "1<> {dir}/in", "", 1, "same file"},
                      ExitCase{"state_to_full_device", "--state", "", "", "2> /dev/full", 1, ""},
                      ExitCase{"state_to_closed_stream", "-k --state", "", "", "2>&-", 1, ""},
                      ExitCase{"closed_error_stream_without_state", "", "", "", "2>&-", 0, ""},
                      ExitCase{"output_to_full_device", "", "", "> /dev/full", "", 1,
                               "cannot write standard output"},
                      ExitCase{"bad_usage", "-r I", "", "", "", 2, "exactly three rotors"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cli, WriteErrorsExitOneWithAMessage) {
  const Outcome full = run("", std::string(1 << 20, 'A'), "", "> /dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("cannot write standard output"), std::string::npos) << full.err;

  // A reader that goes away: the rest of the output has nowhere to go.
  {
    std::ofstream in(dir / "big", std::ios::binary);
    in << std::string(8 << 20, 'A');
  }
  const std::string command = "set -o pipefail; " + std::string(ZERBIN_CLI_PATH) + " < " +
                              (dir / "big").string() + " 2> " + (dir / "err").string() +
                              " | head -c 10 > /dev/null";
  const int raw = std::system(("bash -c '" + command + "'").c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_NE(ReadFile(dir / "err").find("cannot write standard output"), std::string::npos);
}

TEST_F(Cli, ReadErrorExitsOne) {
  // A directory as standard input cannot be read.
  const std::string command = std::string(ZERBIN_CLI_PATH) + " < " + dir.string() + " > " +
                              (dir / "out").string() + " 2> " + (dir / "err").string();
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_NE(ReadFile(dir / "err").find("cannot read standard input"), std::string::npos);
}

TEST_F(Cli, LargeInputMatchesTheCoreAcrossChunkBoundaries) {
  std::string text;
  for (std::size_t i = 0; i < 700000; ++i) text += "QSLQZJSPCSTPxy. 9?\n"[(i * 7919) % 19];
  const Outcome r = run("-r V,III,I -p ZZX", text);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string expected = CoreBatch(text, {4, 2, 0}, "ZZX");
  ASSERT_EQ(r.out.size(), expected.size());
  EXPECT_TRUE(r.out == expected);  // no diff of megabytes on failure
}

}  // namespace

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

TEST_F(Cli, KeyStreamFollowsTheBackspaceRule) {
  // "AB", a space, Backspace (three steps back), "c": 2 + 1 letters, positions AAD.
  const Outcome r = run("-k --state -r II,I,V", std::string("AB \bc"));
  ASSERT_EQ(r.status, 0);
  zerbin::Machine m;
  m.setRotorType(0, 1);
  m.setRotorType(1, 0);
  m.setRotorType(2, 4);
  std::string expected;
  for (char c : std::string("ABC")) expected += m.EncipherLetter(c);
  EXPECT_EQ(r.out, expected + "\n");
  EXPECT_EQ(r.err, "positions AAD fold 0\n");

  // Backspace on an empty clear text with cipher present does nothing.
  const Outcome empty = run("-k --state", std::string("A\b\b\bB"));
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.err, "positions AAB fold 0\n");
}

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
        BadArgs{"--bogus", "unknown option --bogus"}, BadArgs{"-x", "unknown option -x"},
        BadArgs{"--rotors", "needs a value"}, BadArgs{"extra", "unexpected argument 'extra'"}),
    [](const auto& info) {
      std::string name = std::to_string(info.index) + "_";
      for (char ch : std::string(info.param.args))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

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

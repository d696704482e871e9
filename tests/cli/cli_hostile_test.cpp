// SPDX-License-Identifier: MIT
// zerbin-cli against hostile surroundings: standard streams closed or full,
// every byte value as input, and malformed options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "cli_runner.h"
#include "core/key_replay.h"
#include "core/message.h"

namespace {

using zerbin::testing::Outcome;
using HostileCli = zerbin::testing::CliRunner;

// Exactly one error line with the program's prefix: a sanitizer's report or
// a crash would add more.
void ExpectOneErrorLine(const std::string& err, const std::string& part) {
  EXPECT_EQ(err.rfind("zerbin-cli: error: ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err.find('\0'), std::string::npos);
  EXPECT_NE(err.find(part), std::string::npos) << err;
}

struct Unwritable {
  const char* name;
  const char* args;
  const char* input;
  const char* stdoutTo;  // a closed or a full standard output
};

void PrintTo(const Unwritable& c, std::ostream* os) {
  *os << c.name;
}

class UnwritableOutput : public HostileCli, public ::testing::WithParamInterface<Unwritable> {};

// Every mode that writes, with standard output closed or full: exit 1 with
// the reason, never a crash or a silent success.
TEST_P(UnwritableOutput, ExitsOneWithTheReason) {
  const auto& c = GetParam();
  const Outcome r = run(c.args, c.input, "", c.stdoutTo);
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 1);
  ExpectOneErrorLine(r.err, "cannot write standard output");
}

INSTANTIATE_TEST_SUITE_P(
    Streams, UnwritableOutput,
    ::testing::Values(Unwritable{"closed_batch", "", "HELLO WORLD", ">&-"},
                      Unwritable{"closed_batch_empty_input", "", "", ">&-"},
                      Unwritable{"closed_keys", "-k --state", "AB \b7", ">&-"},
                      Unwritable{"closed_help", "--help", "", ">&-"},
                      Unwritable{"closed_version", "--version", "", ">&-"},
                      Unwritable{"closed_wiring", "--show-wiring", "", ">&-"},
                      Unwritable{"full_batch_empty_input", "", "", ">/dev/full"},
                      Unwritable{"full_keys", "-k", "AB \b7", ">/dev/full"},
                      Unwritable{"full_help", "-h", "", ">/dev/full"},
                      Unwritable{"full_version", "--version", "", ">/dev/full"},
                      Unwritable{"full_wiring", "--show-wiring", "", ">/dev/full"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileCli, ClosedInputExitsOneAndWritesNothing) {
  for (const char* args : {"", "-k"}) {
    const Outcome r = run(args, "", "<&-");
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_EQ(r.out, "") << args;
    ExpectOneErrorLine(r.err, "cannot read standard input");
  }
}

TEST_F(HostileCli, ClosedErrorStreamKeepsTheExitStatus) {
  const Outcome bad = run("--bogus", "HELLO", "", "", "2>&-");
  ASSERT_TRUE(bad.exited);
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");

  const Outcome good = run("", "HELLO", "", "", "2>&-");
  ASSERT_TRUE(good.exited);
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.out.size(), 6u);
}

// Every byte value, NUL and the high half included, with runs of Backspace
// in between: both modes take them all and agree with the core.
TEST_F(HostileCli, EveryByteValueInBothModes) {
  std::string input;
  for (int round = 0; round < 3; ++round) {
    for (int b = 0; b < 256; ++b) input += static_cast<char>((b * 37 + round) & 0xFF);
    input += std::string(40 * (round + 1), '\b');
  }

  zerbin::Machine batchMachine, keyMachine;
  for (int slot = 0; slot < zerbin::kSlots; ++slot) {
    batchMachine.setRotorType(slot, slot);
    keyMachine.setRotorType(slot, slot);
  }
  zerbin::Message batch(batchMachine);
  batch.CipherAll(input);
  zerbin::Message keys(keyMachine);
  zerbin::KeyReplay replay(keys);
  replay.type(input);
  replay.finish();

  const Outcome b = run("-q", input);
  ASSERT_TRUE(b.exited);
  EXPECT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(b.out, batch.cipherString() + "\n");
  const Outcome k = run("-k -q", input);
  ASSERT_TRUE(k.exited);
  EXPECT_EQ(k.status, 0) << k.err;
  EXPECT_EQ(k.out, keys.cipherString() + "\n");
  EXPECT_EQ(b.err + k.err, "");
}

struct BadOption {
  const char* args;     // shell-quoted
  const char* message;  // part of the one error line
};

void PrintTo(const BadOption& c, std::ostream* os) {
  *os << c.args;
}

class MalformedOptions : public HostileCli, public ::testing::WithParamInterface<BadOption> {};

// Whatever is wrong, and whatever else is asked for: exit 2, nothing on
// standard output, one error line naming the problem, then the hint.
TEST_P(MalformedOptions, ExitTwoNamingTheProblem) {
  const Outcome r = run(GetParam().args, "HELLO");
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  const std::string hint = "Try 'zerbin-cli --help' for more information.\n";
  ASSERT_GE(r.err.size(), hint.size()) << r.err;
  EXPECT_EQ(r.err.substr(r.err.size() - hint.size()), hint);
  ExpectOneErrorLine(r.err.substr(0, r.err.size() - hint.size()), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Options, MalformedOptions,
    ::testing::Values(
        // a value missing, empty or of the wrong shape
        BadOption{"-p", "option '-p' needs a value"}, BadOption{"-b", "option '-b' needs a value"},
        BadOption{"--positions=", "three letters"},
        BadOption{"-p '\xc3\x84"
                  "B'",
                  "three letters"},
        BadOption{"-r I,,II", "unknown rotor ''"}, BadOption{"-r I,II,III,", "exactly three"},
        BadOption{"-r ' I,II,III'", "unknown rotor ' I'"},
        BadOption{"-b abcdefghijklmnopqrstuvwxya", "letter A appears twice"},
        BadOption{"-b ABCDEFGHIJKLMNOPQRSTUVWXYZA", "26 letters"}, BadOption{"-b ''", "26 letters"},
        // a value given to an option that takes none
        BadOption{"--keys=yes", "option --keys takes no value"},
        BadOption{"--state=1", "option --state takes no value"},
        BadOption{"--show-wiring=x", "option --show-wiring takes no value"},
        BadOption{"--version=2", "option --version takes no value"},
        BadOption{"--help=x", "option --help takes no value"},
        // options that do not exist, and stray arguments
        BadOption{"-kx", "unknown option '-x'"}, BadOption{"'-\xff'", "unknown option '-\xff'"},
        BadOption{"--s", "option '--s' is ambiguous; it could be --state, --show-wiring"},
        BadOption{"--p=AAA", "option '--p=AAA' is ambiguous; it could be --positions, --plugboard"},
        // values shown with control characters escaped, and cut
        BadOption{"-r 'I\x01\x1b,II,III'", "unknown rotor 'I\\x01\\x1b' in"},
        BadOption{"'--bogus\n\tx'", "unknown option '--bogus\\n\\tx'\n"},
        BadOption{"-r I,II,IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII",
                  "unknown rotor 'IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII'... in"},
        BadOption{"-g 0", "--group takes a number of letters from 1 to 999, not '0'"},
        BadOption{"--group=x", "not 'x'"}, BadOption{"-g 1000", "not '1000'"},
        BadOption{"-g ''", "not ''"}, BadOption{"-g 99999999999999999999", "from 1 to 999"},
        // an error wins over a request that would otherwise end the run early
        BadOption{"--help --bogus", "unknown option '--bogus'"},
        BadOption{"--show-wiring -r I,I,II", "rotor I is chosen twice"}),
    [](const auto& info) {
      std::string name = std::to_string(info.index) + "_";
      for (const char ch : std::string(info.param.args)) {
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      }
      return name;
    });

}  // namespace

// SPDX-License-Identifier: MIT
// zerbin-cli end to end, as the built binary.
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli_runner.h"
#include "core/message.h"
#include "core/punctuation.h"

namespace {

using zerbin::testing::Outcome;
using zerbin::testing::ReadFile;
using Cli = zerbin::testing::CliRunner;

// What the core gives for the same settings, to compare the binary with.
std::string CoreBatch(const std::string& text, std::array<int, 3> rotors, std::string positions,
                      const std::string& plug = "") {
  // The machine gets its rotors, positions and plugboard before the Message is built on it, so the
  // first key already meets these settings. Letters come back with one newline added, because the
  // binary ends its cipher line that way.
  zerbin::Machine m;
  for (int s = 0; s < 3; ++s) {
    // Rotor types count from zero here, while the command line uses Roman numerals: `-r II,I,V`
    // corresponds to {1, 0, 4}.
    m.setRotorType(s, rotors[s]);
    // Positions must be three capitals: "KQZ" becomes 10, 16 and 25. Lower case would give numbers
    // outside 0 to 25.
    m.setPosition(s, positions[s] - 'A');
  }
  // The parse result is dereferenced unchecked, so callers must pass a valid alphabet. An empty
  // string skips the step and leaves the machine's own plugboard.
  if (!plug.empty()) m.setAlphabet(*zerbin::ParsePlugboard(plug, true).alphabet);
  zerbin::Message msg(m);
  msg.CipherAll(text);
  return msg.cipherString() + "\n";
}

// Enciphering and deciphering use the same arguments, since a second pass from the same start
// undoes the first. The text comes back in capitals.
TEST_F(Cli, EnciphersAndDecipersWithSettings) {
  const std::string clear = "Meet me at 9. Bring the 'key'?\n";
  // Lower-case `-p` and `-b` values are deliberate input here: the expected text is built from
  // their capital forms. This plugboard swaps A with B and Y with Z.
  const std::string args = "-r II,I,V -p kqz -b bacdefghijklmnopqrstuvwxzy --state";
  const Outcome enc = run(args, clear);
  ASSERT_EQ(enc.status, 0) << enc.err;
  EXPECT_EQ(enc.out, CoreBatch(clear, {1, 0, 4}, "KQZ", "BACDEFGHIJKLMNOPQRSTUVWXZY"));
  const Outcome dec = run(args, enc.out);
  ASSERT_EQ(dec.status, 0);
  EXPECT_EQ(dec.out, "MEET ME AT 9. BRING THE 'KEY'?\n");
  EXPECT_EQ(enc.err, dec.err);  // same number of key presses
  // `rfind(text, 0)` can match only at index 0, so comparing it with 0 is a "starts with" test.
  // The same idiom is used further down.
  EXPECT_EQ(enc.err.rfind("positions ", 0), 0u);
  EXPECT_NE(enc.err.find(" fold "), std::string::npos);
}

TEST_F(Cli, DefaultsAreRotorsIIIIIIAtAAAWithoutPlugs) {
  const Outcome r = run("--state", "HELLO");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out, CoreBatch("HELLO", {0, 1, 2}, "AAA"));
  // Five letters move the right-hand position from A to F and carry nothing to the left, hence
  // AAF. The fold number is not hard-coded but taken from a second machine fed the same text.
  EXPECT_EQ(r.err, "positions AAF fold " + std::to_string([&] {
                     zerbin::Machine m;
                     for (int s = 0; s < 3; ++s) m.setRotorType(s, s);
                     zerbin::Message msg(m);
                     msg.CipherAll("HELLO");
                     return msg.foldState();
                   }()) +
                       "\n");
  // Empty input still produces the closing newline.
  EXPECT_EQ(run("", "").out, "\n");
}

struct KeyCase {
  // The name becomes the suffix of the test's name, where GoogleTest accepts only letters, digits
  // and underscores, and each must be unique within the suite.
  const char* name;
  std::string keys;
  // The length matters as well as the letters: the test derives the final right-hand position from
  // it.
  std::string letters;  // the letters left enciphered, typed from AAA
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class CliKeys : public Cli, public ::testing::WithParamInterface<KeyCase> {};

// Rotors II III I at AAA. The window agrees on each of these: see
// tests/ui/cli_agreement_test.cpp.
TEST_P(CliKeys, ReplaysKeysAsTheClearPaneReceivesThem) {
  const KeyCase& c = GetParam();
  const Outcome r = run("-k -q --state -r II,III,I", c.keys);
  ASSERT_EQ(r.status, 0) << r.err;
  zerbin::Machine m;
  for (int s = 0; s < 3; ++s) m.setRotorType(s, (s + 1) % 3);
  std::string expected;
  for (char letter : c.letters) expected += m.EncipherLetter(letter);
  EXPECT_EQ(r.out, expected + "\n");
  // One step for each surviving letter: "ABC" ends at D, and no letters at all ends at A. This
  // holds while only the right-hand position moves, so keep the cases short.
  const char last = static_cast<char>('A' + c.letters.size());
  EXPECT_EQ(r.err, std::string("positions AA") + last + " fold 0\n");
}

// A backspace must take back the whole previous key. In "AB \bc" the position goes to C after AB,
// to F after the three letters of the space, back to C, then to D for c. Line breaks, a two-byte
// character and an invalid byte each need one backspace of their own. The last two cases need \b,
// because in \x08 a following c or B would be read as a further hex digit.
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
  // The whole output is rebuilt from the core's tables, so the row order, the labels and the
  // single spaces are part of what is checked. Table entries are offsets from A.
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
  EXPECT_EQ(help.out.rfind("Usage: zerbin-cli [OPTION]... [FILE]...\n", 0), 0u);
  for (const char* part :
       {"--rotors", "[I,II,III]", "--letters-only", "--group=N", "--quiet", "\nExit status:\n"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
  const std::string last = "Report problems on the Zerbin issue tracker:\n";
  EXPECT_NE(help.out.find(last), std::string::npos);
  // The search starts just after the heading, and the next newline must be the last byte. So
  // exactly one line may follow the heading.
  EXPECT_EQ(help.out.find('\n', help.out.find(last) + last.size()), help.out.size() - 1);

  const Outcome version = run("--version", "");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("zerbin-cli (Zerbin) " ZERBIN_PROJECT_VERSION "\n", 0), 0u);
  EXPECT_NE(version.out.find("\nCopyright (c) the Zerbin authors.\n"), std::string::npos);
  EXPECT_NE(version.out.find("\nLicense: MIT"), std::string::npos);
}

struct BadArgs {
  const char* args;
  // Any part of the error line will do; the common prefix is checked separately.
  const char* message;
};

void PrintTo(const BadArgs& b, std::ostream* os) {
  *os << b.args;
}

class CliErrors : public Cli, public ::testing::WithParamInterface<BadArgs> {};

TEST_P(CliErrors, ExitTwoWithOneLineAndNoOutput) {
  // Valid input is supplied on purpose: the empty output then shows that the arguments were
  // refused before any text was enciphered.
  const Outcome r = run(GetParam().args, "HELLO");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("zerbin-cli: error: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// Rotor names are case-sensitive, unlike the values of `-p` and `-b`. The two long alphabets both
// have 26 characters, so they pass the length check and fail on content: one repeats A in place of
// Z, the other has a full stop at place 26, counted from one. The quotes in `-r ''` let the shell
// pass an empty value.
INSTANTIATE_TEST_SUITE_P(
    Options, CliErrors,
    ::testing::Values(BadArgs{"-r I,I,II", "rotor I is chosen twice"},
                      BadArgs{"-r I,II,VI", "unknown rotor 'VI'"},
                      BadArgs{"-r I,II", "exactly three rotors"},
                      BadArgs{"-r I,II,III,IV", "exactly three rotors"},
                      BadArgs{"-r i,ii,iii", "unknown rotor 'i'"},
                      BadArgs{"-r ''", "unknown rotor ''"}, BadArgs{"-p AB", "three letters"},
                      BadArgs{"-p ABCD", "three letters"}, BadArgs{"-p A1C", "three letters"},
                      BadArgs{"-b ABC", "26 letters"},
                      BadArgs{"-b ABCDEFGHIJKLMNOPQRSTUVWXYA", "letter A appears twice"},
                      BadArgs{"-b ABCDEFGHIJKLMNOPQRSTUVWXY.", "character 26"},
                      BadArgs{"--bogus", "unknown option '--bogus'"},
                      BadArgs{"-x", "unknown option '-x'"}, BadArgs{"--rotors", "needs a value"}),
    [](const auto& info) {
      // The index keeps names distinct even if two argument strings flatten to the same text: `-p
      // AB`, at index 6, becomes "6__p_AB".
      std::string name = std::to_string(info.index) + "_";
      for (char ch : std::string(info.param.args))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// The cipher line in groups of n letters, ten groups a line.
std::string Grouped(const std::string& line, int n) {
  // A separator is written before a letter, never after one, so no line ends in a space. With n =
  // 5, a space comes before letter 6 and a newline before letter 51; with n = 2, the newlines come
  // before letters 21 and 41.
  std::string out;
  int letters = 0;
  for (const char c : line) {
    if (c == '\n') break;
    // A folded character stands for several machine letters, so a one-line cipher text holding one
    // cannot be regrouped into what `-g` prints. The failure is not fatal and the loop goes on.
    if (!zerbin::IsCapital(c)) ADD_FAILURE() << "a folded character; pick another input";
    if (letters > 0 && letters % n == 0) out += letters % (10 * n) == 0 ? '\n' : ' ';
    out += c;
    ++letters;
  }
  return out + "\n";
}

struct InputCase {
  const char* name;
  const char* args;   // after -r II,I,V -p KQZ; {dir}/a holds "HELLO ", {dir}/b "WORLD"
  std::string input;  // standard input
  std::string clear;  // what the same run reads, as one text
  // This must repeat the number given in args, because the expected grouping is computed from here
  // and not from the arguments.
  int group;          // -g, 0 without
  std::string err;
};

void PrintTo(const InputCase& c, std::ostream* os) {
  *os << c.name;
}

class CliInput : public Cli, public ::testing::WithParamInterface<InputCase> {};

TEST_P(CliInput, OperandsAndOptions) {
  const InputCase& c = GetParam();
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the binary starts.
  std::ofstream(dir / "a") << "HELLO ";
  std::ofstream(dir / "b") << "WORLD";
  std::string args = c.args;
  // Each pass replaces the five characters of one "{dir}". The loop ends because the folder's path
  // does not contain that text itself.
  for (std::size_t at; (at = args.find("{dir}")) != std::string::npos;) {
    args.replace(at, 5, dir.string());
  }
  const Outcome r = run("-r II,I,V -p KQZ " + args, c.input);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string expected = CoreBatch(c.clear, {1, 0, 4}, "KQZ");
  EXPECT_EQ(r.out, c.group ? Grouped(expected, c.group) : expected);
  // An exact match: where the case gives no text, any note on standard error fails it.
  EXPECT_EQ(r.err, c.err);
}

// Operands are joined with nothing between them, and a second dash adds nothing because standard
// input is already used up. The note counts every skipped character but lists each kind once:
// "A,B,C;D," has three commas and a semicolon, so it says 4 and shows two. Line breaks are not
// counted. With `-l`, digits, punctuation and accented letters are dropped without a note.
INSTANTIATE_TEST_SUITE_P(
    Options, CliInput,
    ::testing::Values(
        InputCase{"files_in_order", "{dir}/a {dir}/b", "", "HELLO WORLD", 0, ""},
        InputCase{"dash_is_standard_input", "{dir}/a - {dir}/b", "BIG ", "HELLO BIG WORLD", 0, ""},
        InputCase{"standard_input_read_once", "- {dir}/a -", "SAY ", "SAY HELLO ", 0, ""},
        InputCase{"options_after_operands", "{dir}/b -g 5", "", "WORLD", 5, ""},
        InputCase{"double_dash", "-- {dir}/a", "", "HELLO ", 0, ""},
        InputCase{"letters_only", "-l", "he llo,\n12 W\xc3\xa9OR'LD.?\n", "HELLOWORLD", 0, ""},
        InputCase{"groups_of_five", "-g 5", "ABCDEFGHIJKLMNOPQRSTUVW", "ABCDEFGHIJKLMNOPQRSTUVW", 5,
                  ""},
        InputCase{"ten_groups_a_line", "--group=2", std::string(45, 'E'), std::string(45, 'E'), 2,
                  ""},
        InputCase{"groups_of_nothing", "-g 5", "", "", 5, ""},
        InputCase{"note_on_skipped", "", "Hi, there; ok! caf\xc3\xa9\n",
                  "Hi, there; ok! caf\xc3\xa9\n", 0,
                  "zerbin-cli: note: 4 characters have no code and were skipped: , ; ! \xc3\xa9\n"},
        InputCase{"note_counts_every_one", "", "A,B,C;D,\r\n", "A,B,C;D,\r\n", 0,
                  "zerbin-cli: note: 4 characters have no code and were skipped: , ;\n"},
        InputCase{"note_escapes_controls", "", "A\tB", "A\tB", 0,
                  "zerbin-cli: note: 1 character has no code and was skipped: \\t\n"},
        InputCase{"note_invalid_byte_as_latin1", "", "caf\xe9\x01", "caf\xe9\x01", 0,
                  "zerbin-cli: note: 2 characters have no code and were skipped: \xc3\xa9 \\x01\n"},
        InputCase{"quiet", "-q", "Hi, there", "Hi, there", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The usual exchange: the sender writes groups, the receiver reads letters.
TEST_F(Cli, RoundTripThroughGroups) {
  // Five characters here have no code: two commas, the semicolon, the exclamation mark and the
  // accented letter. Line breaks vanish as well, which is why ANNA and THE run together in the
  // result.
  const std::string letter =
      "Dear Anna,\n"
      "the meeting is on Tuesday at 10. Bring John's notes; don't forget the key!\n"
      "Regards, Zo\xc3\xab\n";
  std::ofstream(dir / "letter.txt") << letter;
  const std::string cli = ZERBIN_CLI_PATH;
  // Only the sender's standard error goes to the file, so the note compared below cannot be mixed
  // with the receiver's messages.
  const std::string command = cli + " -g 5 -r II,I,V -p KQZ < " + (dir / "letter.txt").string() +
                              " 2> " + (dir / "err").string() + " | " + cli +
                              " -l -r II,I,V -p KQZ > " + (dir / "out").string();
  // A plain pipeline returns the status of its last command, so this checks the receiver; the
  // sender is judged by the text and the note.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadFile(dir / "out"),
            "DEAR ANNATHE MEETING IS ON TUESDAY AT 10. BRING JOHN'S NOTES DON'T FORGET THE KEY"
            "REGARDS ZO\n");
  EXPECT_EQ(ReadFile(dir / "err"),
            "zerbin-cli: note: 5 characters have no code and were skipped: , ; ! \xc3\xab\n");
}

// About one cipher letter in a thousand ends a code group and is folded into
// its character; in groups the machine's own letters go out and come back.
TEST_F(Cli, FoldedCharactersSurviveGroups) {
  // Words without Q and S, so that no code group turns up in the clear text
  // by chance; spaces and full stops are code groups on purpose.
  const std::string alphabet = "ABCDEFGHIJKLMNOPRTUVWXY ABCDEFGHIJKLMNOPRTUVWXY. ";
  std::string clear;
  std::uint32_t seed = 12345;
  for (int i = 0; i < 6000; ++i) {
    // A fixed seed makes the text the same on every run. The unsigned product wraps by definition,
    // and the upper half is used because the low bits of such a generator repeat after short
    // cycles.
    seed = seed * 1103515245u + 12345u;
    clear += alphabet[(seed >> 16) % alphabet.size()];
  }
  const std::string plain = CoreBatch(clear, {1, 0, 4}, "KQZ");
  // Guards the premise: without a folded character in the one-line cipher text, the checks below
  // would pass without testing folding.
  ASSERT_NE(plain.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"), std::string::npos)
      << "no folded character in this cipher text; pick another seed";

  const Outcome sent = run("-g 5 -r II,I,V -p KQZ", clear);
  ASSERT_EQ(sent.status, 0);
  EXPECT_EQ(sent.out.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ \n"), std::string::npos);
  // `-l` makes the receiver ignore the blanks between groups, which would otherwise be enciphered
  // as spaces and put the machines out of step.
  const Outcome received = run("-l -r II,I,V -p KQZ", sent.out);
  ASSERT_EQ(received.status, 0);
  EXPECT_TRUE(received.out == clear + "\n");
  // Read without -l, the plain cipher text deciphers the same way.
  EXPECT_TRUE(run("-r II,I,V -p KQZ", plain).out == clear + "\n");
}

// The one-go run folds three cipher letters into a space here (…LQZH1LZ… in
// one line): in groups the three letters the machine gave go out instead, and
// the receiver reads the text back.
TEST_F(Cli, FoldedCharacterComesBackFromGroups) {
  const std::string clear = "c) You must license the entire work, as\n";
  std::ofstream(dir / "letter.txt") << clear;
  // As above, the test means something only while this text and these settings produce a folded
  // character.
  ASSERT_NE(CoreBatch(clear, {1, 0, 4}, "KQZ").find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"),
            std::string::npos);
  const std::string cli = ZERBIN_CLI_PATH;
  // `tee` keeps a copy of what the sender wrote while the receiver reads the same bytes, so one
  // run serves both checks.
  const std::string command = cli + " -q -g 5 -r II,I,V -p KQZ < " + (dir / "letter.txt").string() +
                              " | tee " + (dir / "sent").string() + " | " + cli +
                              " -q -l -r II,I,V -p KQZ > " + (dir / "out").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadFile(dir / "out"), "C YOU MUST LICENSE THE ENTIRE WORK AS\n");
  // The groups hold the letters each key gave, one by one.
  zerbin::Machine m;
  for (int s = 0; s < 3; ++s) {
    m.setRotorType(s, std::array{1, 0, 4}[s]);
    m.setPosition(s, "KQZ"[s] - 'A');
  }
  std::string letters;
  for (const char c : clear) {
    if (zerbin::IsCapital(c)) letters += m.EncipherLetter(c);
    // In ASCII a small letter lies 32 above its capital: 'y' is 121 and 'Y' is 89.
    if (zerbin::IsLower(c)) letters += m.EncipherLetter(static_cast<char>(c - 32));
    // A character with a code presses one key for each letter of that code. Those with neither a
    // letter nor a code, such as the bracket, press none and must not move the rotors.
    if (const auto code = zerbin::CodeFor(c)) {
      for (const char letter : *code) letters += m.EncipherLetter(letter);
    }
  }
  std::string sent = ReadFile(dir / "sent");
  // Spaces and newlines in the sent text are only group separators, so they go before the
  // comparison.
  std::erase_if(sent, [](char c) { return c == ' ' || c == '\n'; });
  EXPECT_EQ(sent, letters);
}

struct NoteCase {
  const char* name;
  const char* args;
  std::string err;
};

void PrintTo(const NoteCase& c, std::ostream* os) {
  *os << c.name;
}

class CliFoldedWordsNote : public Cli, public ::testing::WithParamInterface<NoteCase> {};

// Every mode that reads clear text names the words the receiver's machine
// will fold; -l reads a cipher text, and -q silences the note.
TEST_P(CliFoldedWordsNote, NamesWordsHoldingACodesLetters) {
  const NoteCase& c = GetParam();
  // POSTPONE contains STP, the code of the full stop, and WASPCOLONY contains SPC, the code of the
  // space. They therefore come back as "PO.ONE" and "WA OLONY".
  const std::string clear = "We postpone the waspcolony\n";
  const Outcome sent = run(std::string(c.args) + " -r II,I,V -p KQZ", clear);
  ASSERT_EQ(sent.status, 0);
  EXPECT_EQ(sent.err, c.err);
  // The note tells the truth: those words are what comes back changed.
  if (!std::string_view(c.args).starts_with("-g")) return;
  // Both runs with `-g` reach this point, the quiet one included: `-q` hides the note but does not
  // change the cipher text.
  const Outcome received = run("-l -r II,I,V -p KQZ", sent.out);
  EXPECT_EQ(received.out, "WE PO.ONE THE WA OLONY\n");
}

// Objects in one source file are initialised in order of definition, so this string has to stay
// above the suite that uses it.
const std::string kFoldedWordsNote =
    "zerbin-cli: note: 2 words hold the letters of a code and will read differently when "
    "deciphered: POSTPONE (.), WASPCOLONY ( )\n";

INSTANTIATE_TEST_SUITE_P(Modes, CliFoldedWordsNote,
                         ::testing::Values(NoteCase{"groups", "-g 5", kFoldedWordsNote},
                                           NoteCase{"one_line", "", kFoldedWordsNote},
                                           NoteCase{"keys", "-k", kFoldedWordsNote},
                                           NoteCase{"quiet", "-g 5 -q", ""},
                                           NoteCase{"letters_only", "-l", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExitCase {
  const char* name;
  const char* args;
  const char* in;  // redirections; "" for the fixture's files, {dir} for its folder
  const char* out;
  const char* err;
  int status;
  // When empty, the search for it succeeds at once and the test skips its check for empty output.
  const char* message;  // part of standard error, when it goes to the fixture's file
};

void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.name;
}

class CliExitStatus : public Cli, public ::testing::WithParamInterface<ExitCase> {
 protected:
  // Used for the arguments, the three redirections and the message alike, so that an expected
  // message can name a path in the scratch folder.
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
  std::ofstream(dir / "a") << "HELLO";
  std::filesystem::create_directory(dir / "folder");
  const Outcome r = run(place(c.args), input, place(c.in), place(c.out), place(c.err));
  // Checked first, because after a signal the status is only the placeholder -1.
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_NE(r.err.find(place(c.message)), std::string::npos) << r.err;
  // Every failure with a message is found before anything is written.
  if (*c.message) {
    // In "missing_file" the first operand is readable, yet nothing of it may appear before the
    // second is reported. Where output is redirected elsewhere, the scratch file does not exist
    // and reads as empty.
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(ReadFile(dir / "in"), input);  // never written to, even when it is the output
}

// The same-file cases use `>>` and `1<>` because a plain `>` would make the shell empty the file
// before the program starts. /dev/null on both sides must still be accepted. A closed or full
// error stream counts as a failure when `--state` has to write there; closed without `--state`, it
// leaves the status at 0.
INSTANTIATE_TEST_SUITE_P(
    Streams, CliExitStatus,
    ::testing::Values(
        ExitCase{"done", "", "", "", "", 0, ""},
        ExitCase{"devices_are_not_one_file", "", "< /dev/null", "> /dev/null", "", 0, ""},
        ExitCase{"same_file_appended", "", "", ">> {dir}/in", "", 1,
                 "standard input is the same file as standard output"},
        ExitCase{"same_file_keys", "-k", "", ">> {dir}/in", "", 1, "same file"},
        ExitCase{"same_file_read_write", "", "", "1<> {dir}/in", "", 1, "same file"},
        ExitCase{"state_to_full_device", "--state", "", "", "2> /dev/full", 1, ""},
        ExitCase{"state_to_closed_stream", "-k --state", "", "", "2>&-", 1, ""},
        ExitCase{"closed_error_stream_without_state", "", "", "", "2>&-", 0, ""},
        ExitCase{"output_to_full_device", "", "", "> /dev/full", "", 1,
                 "cannot write standard output"},
        ExitCase{"bad_usage", "-r I", "", "", "", 2, "exactly three rotors"},
        ExitCase{"file_operand_is_the_output", "{dir}/a", "", ">> {dir}/a", "", 1,
                 "'{dir}/a' is the same file as standard output"},
        ExitCase{"missing_file", "{dir}/a {dir}/missing", "", "", "", 1,
                 "cannot open '{dir}/missing': No such file or directory"},
        ExitCase{"empty_file_name", "''", "", "", "", 1, "cannot open '': "},
        ExitCase{"folder", "{dir}/folder", "", "", "", 1, "cannot read '{dir}/folder': "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cli, WriteErrorsExitOneButAClosedPipeEndsQuietly) {
  const Outcome full = run("", std::string(1 << 20, 'A'), "", "> /dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("cannot write standard output"), std::string::npos) << full.err;

  // A reader that goes away ends the program by SIGPIPE without a word, as
  // it ends cat: the shell sees 128 + 13.
  {
    // The inner scope closes the stream, so the file is complete before the shell opens it. Eight
    // mebibytes are far more than a pipe holds, so the program is still writing when `head`
    // leaves.
    std::ofstream in(dir / "big", std::ios::binary);
    in << std::string(8 << 20, 'A');
  }
  // Without pipefail the pipeline would return the status of `head`. That option is why bash is
  // called by name, and since the command is wrapped in single quotes, it must not contain one
  // itself.
  const std::string command = "set -o pipefail; " + std::string(ZERBIN_CLI_PATH) + " < " +
                              (dir / "big").string() + " 2> " + (dir / "err").string() +
                              " | head -c 10 > /dev/null";
  const int raw = std::system(("bash -c '" + command + "'").c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 128 + SIGPIPE);
  EXPECT_EQ(ReadFile(dir / "err"), "");
}

TEST_F(Cli, ReadErrorExitsOne) {
  // A directory as standard input cannot be read.
  const std::string command = std::string(ZERBIN_CLI_PATH) + " < " + dir.string() + " > " +
                              (dir / "out").string() + " 2> " + (dir / "err").string();
  // The shell can open a directory for reading, so the program does start, and the failure comes
  // from its first read.
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_NE(ReadFile(dir / "err").find("cannot read standard input"), std::string::npos);
}

TEST_F(Cli, LargeInputMatchesTheCoreAcrossChunkBoundaries) {
  std::string text;
  // 7919 leaves 15 when divided by 19, so the index runs 0, 15, 11, 7, 3 and so on, visiting all
  // 19 characters before it repeats. That mixes capitals, small letters, coded characters and line
  // breaks.
  for (std::size_t i = 0; i < 700000; ++i) text += "QSLQZJSPCSTPxy. 9?\n"[(i * 7919) % 19];
  const Outcome r = run("-r V,III,I -p ZZX", text);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string expected = CoreBatch(text, {4, 2, 0}, "ZZX");
  // Comparing sizes first gives a short, readable failure when text is lost or doubled.
  ASSERT_EQ(r.out.size(), expected.size());
  EXPECT_TRUE(r.out == expected);  // no diff of megabytes on failure
}

}  // namespace

// SPDX-License-Identifier: MIT
#include "core/settings.h"

#include <gtest/gtest.h>

#include <random>

#include "core/machine.h"

namespace zerbin {
namespace {

// Checks machine settings in two directions: as a line of options that is printed and parsed back,
// and as a value applied to a machine. Random settings feed the round trip and the apply test,
// while a table covers spellings and refusals that printing would not produce. The apply test then
// compares one call with the separate setters, by the events observers hear and by the letters
// that come out.
MachineSettings RandomSettings(std::mt19937& rng) {
  MachineSettings s;
  // Shuffling all five types and taking the first three gives three different rotors; the parser
  // refuses a repeated one.
  std::array<int, kRotorTypes> types{0, 1, 2, 3, 4};
  std::shuffle(types.begin(), types.end(), rng);
  for (int slot = 0; slot < kSlots; ++slot) {
    s.rotors[slot] = types[slot];
    s.positions[slot] = static_cast<int>(rng() % kLetters);
  }
  // Stops after the 26 letters, so whatever follows them in the array keeps its place.
  std::shuffle(s.plugboard.begin(), s.plugboard.begin() + kLetters, rng);
  return s;
}

TEST(SettingsLine, RoundTripsEverySettingsValue) {
  // A fixed seed lets a failing round be repeated with the same build.
  std::mt19937 rng(16);
  for (int i = 0; i < 500; ++i) {
    const MachineSettings s = RandomSettings(rng);
    const std::string line = FormatSettings(s);
    const SettingsParse parsed = ParseSettings(line);
    ASSERT_TRUE(parsed.settings) << line << ": " << parsed.error;
    EXPECT_EQ(*parsed.settings, s) << line;
  }
  EXPECT_EQ(FormatSettings(MachineSettings{}), "-r I,II,III -p AAA -b ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

struct LineCase {
  const char* name;
  const char* line;
  const char* expected;  // FormatSettings of the result, or nullptr when refused
  const char* reason;    // the refusal, whole
};

// Must stay in the namespace of LineCase, where GoogleTest finds it by argument lookup. The rows
// below have no name generator, so this is what puts the case name in the output.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class SettingsLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(SettingsLineTest, ReadsZerbinCliOptionsOrSaysWhyNot) {
  const LineCase& c = GetParam();
  const SettingsParse parsed = ParseSettings(c.line);
  if (c.expected) {
    ASSERT_TRUE(parsed.settings) << parsed.error;
    // Reprinting brings every accepted spelling to one form: "--positions=kqz" and "-p KQZ" both
    // end as "-p KQZ".
    EXPECT_EQ(FormatSettings(*parsed.settings), c.expected);
  } else {
    EXPECT_FALSE(parsed.settings);
    // The whole message is compared, so any rewording of a refusal must be repeated in the table.
    EXPECT_EQ(parsed.error, c.reason);
  }
}

constexpr const char* kStraight = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Accepted rows also show that options may come in any order, that a leading program name is
// skipped, and that a left-out -b gives the straight plugboard.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsLineTest,
    ::testing::Values(
        LineCase{"printed_line", "-r II,I,V -p KQZ -b QWERTYUIOPASDFGHJKLZXCVBNM",
                 "-r II,I,V -p KQZ -b QWERTYUIOPASDFGHJKLZXCVBNM", ""},
        LineCase{"long_forms_any_order_lower_case",
                 "  --positions=kqz\t--rotors II,I,V  --plugboard=qwertyuiopasdfghjklzxcvbnm\n",
                 "-r II,I,V -p KQZ -b QWERTYUIOPASDFGHJKLZXCVBNM", ""},
        LineCase{"joined_values_and_program_name", "zerbin-cli -rIV,III,II -pZZA",
                 "-r IV,III,II -p ZZA -b ABCDEFGHIJKLMNOPQRSTUVWXYZ", ""},
        LineCase{"empty", " \t", nullptr, "no settings: expected a line such as -r II,I,V -p KQZ"},
        LineCase{"three_equal_rotors", "-r I,I,I -p AAA", nullptr,
                 "rotor I is chosen twice; the three rotors must differ"},
        LineCase{"unknown_rotor", "-r II,I,VI", nullptr,
                 "unknown rotor 'VI' in --rotors (known: I, II, III, IV, V)"},
        LineCase{"two_rotors", "-r II,I", nullptr,
                 "--rotors takes exactly three rotors, e.g. II,I,V"},
        LineCase{"position_not_a_letter", "-r II,I,V -p K1Z", nullptr,
                 "--positions takes three letters, e.g. KQZ"},
        LineCase{"plugboard_repeat", "-b AACDEFGHIJKLMNOPQRSTUVWXYZ", nullptr,
                 "--plugboard is not a permutation of A to Z: the letter A appears twice"},
        LineCase{"plugboard_short", "-b ABC", nullptr,
                 "--plugboard takes 26 letters, a permutation of A to Z"},
        LineCase{"value_missing", "-r II,I,V -p", nullptr, "option '-p' needs a value"},
        LineCase{"unknown_option", "-r II,I,V -g 5", nullptr, "unknown option '-g'"},
        LineCase{"stray_word", "II,I,V KQZ", nullptr,
                 "unexpected 'II,I,V'; settings are the options -r, -p and -b"}));

// Records the order of the observer calls.
class Recorder : public MachineObserver {
 public:
  std::string calls;
  void positionChanged(int slot) override { add('p', slot); }
  void rotorChanged(int slot) override { add('r', slot); }
  void rotorsChecked(bool valid) override { calls += valid ? "V" : "X"; }
  void alphabetChanged() override { calls += "a"; }

 private:
  void add(char kind, int slot) {
    calls += kind;
    // One digit is enough because slots run from 0 to 2; a rotor change in slot 1 is logged as
    // "r1".
    calls += static_cast<char>('0' + slot);
  }
};

TEST(MachineSettingsTest, ApplyIsTheSetterSequenceInOneCall) {
  std::mt19937 rng(18);
  const MachineSettings s = RandomSettings(rng);
  Machine machine;
  Recorder recorder;
  // Registered before the settings are applied, so the log holds every event of that call and
  // nothing else.
  machine.addObserver(&recorder);
  machine.applySettings(s);
  EXPECT_EQ(machine.settings(), s);
  EXPECT_TRUE(machine.state().rotorsValid);
  // Every selector and the plugboard heard of it, the rotors checked once.
  EXPECT_EQ(recorder.calls, "r0r1r2Vp0p1p2a");

  // Rotors and positions are set slot by slot here, a different order from the log above; only the
  // final state has to match.
  Machine byHand;
  for (int slot = 0; slot < kSlots; ++slot) {
    byHand.setRotorType(slot, s.rotors[slot]);
    byHand.setPosition(slot, s.positions[slot]);
  }
  byHand.setAlphabet(s.plugboard);
  // Each key steps the machine first, so 26 keys turn the right rotor full circle and carry into
  // the middle one once, wherever the random positions start.
  for (const char c : std::string_view(kStraight)) {
    // Both machines advance once per letter, so a wrong rotor, position or plugboard can show up
    // in the output.
    EXPECT_EQ(machine.EncipherLetter(c), byHand.EncipherLetter(c));
  }
}

}  // namespace
}  // namespace zerbin

// SPDX-License-Identifier: MIT
// The command-line conventions every Zerbin program keeps, as one table over
// the built programs: GNU --help and --version (without a display for the
// window program), a full device as standard output, usage errors, and FILE
// operands.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace {

using zerbin::testing::ReadFile;

struct Program {
  std::string name;
  std::string path;
  bool takesFiles;
};

std::vector<Program> Programs() {
  std::vector<Program> programs{{"zerbin-cli", ZERBIN_CLI_PATH, true},
                                {"zerbin-find", ZERBIN_FIND_PATH, true}};
  if (*ZERBIN_PATH) programs.push_back({"zerbin", ZERBIN_PATH, false});
  return programs;
}

struct Convention {
  const char* name;
  const char* args;      // {dir} stands for a scratch folder
  const char* input;     // standard input
  const char* redirect;  // standard output: "" for the scratch file, or a redirection
  bool filesOnly;        // only for programs that read FILE operands
  int status;
  // Standard output starts with this ({name} is the program's name)...
  const char* out;
  // ... and standard error is exactly this.
  const char* err;
};

const std::string kVersion = ZERBIN_PROJECT_VERSION;

const Convention kConventions[] = {
    {"help", "--help", "", "", false, 0, "Usage: {name} [OPTION]...", ""},
    {"version", "--version", "", "", false, 0,
     "{name} (Zerbin) " ZERBIN_PROJECT_VERSION
     "\nCopyright (c) the Zerbin authors.\nLicense: MIT <https://opensource.org/licenses/MIT>.\n",
     ""},
    {"help_to_full_device", "--help", "", "> /dev/full", false, 1, "",
     "{name}: error: cannot write standard output: No space left on device\n"},
    {"version_to_full_device", "--version", "", "> /dev/full", false, 1, "",
     "{name}: error: cannot write standard output: No space left on device\n"},
    {"unknown_option", "--no-such-option", "", "", false, 2, "",
     "{name}: error: unknown option '--no-such-option'\n"
     "Try '{name} --help' for more information.\n"},
    {"missing_file", "{dir}/missing", "", "", true, 1, "",
     "{name}: error: cannot open '{dir}/missing': No such file or directory\n"},
    {"folder", "{dir}", "", "", true, 1, "",
     "{name}: error: cannot read '{dir}': Is a directory\n"},
    // A dash reads standard input: three full stops, nine letters to the
    // machine (zerbin-cli enciphers them; for zerbin-find they are too few).
    {"dash_is_standard_input", "-q -", "...", "", true, -1, "", nullptr},
};

struct Case {
  Program program;
  Convention convention;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.program.name << " " << c.convention.name;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const auto& p : Programs()) {
    for (const auto& c : kConventions) {
      if (!c.filesOnly || p.takesFiles) cases.push_back({p, c});
    }
  }
  return cases;
}

std::string Fill(std::string text, const std::string& name, const std::string& dir) {
  for (std::size_t at; (at = text.find("{name}")) != std::string::npos;) text.replace(at, 6, name);
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
  return text;
}

class Conventions : public zerbin::testing::CliRunner,
                    public ::testing::WithParamInterface<Case> {};

TEST_P(Conventions, HoldForEveryProgram) {
  const Program& p = GetParam().program;
  const Convention& c = GetParam().convention;
  const std::string d = dir.string();
  { std::ofstream(dir / "in") << c.input; }
  // No display at all: the window program must answer without one.
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C " + p.path + " " +
      Fill(c.args, p.name, d) + " < " + (dir / "in").string() + " " +
      (*c.redirect ? std::string(c.redirect) : "> " + (dir / "out").string()) + " 2> " +
      (dir / "err").string();
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  const int status = WEXITSTATUS(raw);
  const std::string out = ReadFile(dir / "out");
  const std::string err = ReadFile(dir / "err");
  if (c.err == nullptr) {
    // Read, not refused: the text went through the program.
    if (p.name == "zerbin-cli") {
      EXPECT_EQ(status, 0) << err;
      EXPECT_EQ(out.size(), 10u) << out;  // three code groups and a newline
    } else {
      EXPECT_EQ(status, 3) << err;
      EXPECT_NE(err.find("9 letters"), std::string::npos) << err;
    }
    return;
  }
  EXPECT_EQ(status, c.status) << err;
  EXPECT_EQ(out.substr(0, Fill(c.out, p.name, d).size()), Fill(c.out, p.name, d));
  EXPECT_EQ(err, Fill(c.err, p.name, d));
  if (std::string_view(c.name) == "help") {
    for (const char* part : {"\n  -h, --help ", "\n      --version ", "\nExit status:\n  0 ",
                             "\nReport problems on the Zerbin issue tracker:\n"}) {
      EXPECT_NE(out.find(part), std::string::npos) << p.name << " --help lacks " << part;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Conventions, ::testing::ValuesIn(Cases()), [](const auto& info) {
  std::string name = info.param.program.name + "_" + info.param.convention.name;
  for (char& ch : name) {
    if (ch == '-') ch = '_';
  }
  return name;
});

}  // namespace

// SPDX-License-Identifier: MIT
// Test fixture: runs the built zerbin-cli through /bin/sh in a fresh folder,
// so its standard streams can be fed, closed (`>&-`) or pointed anywhere.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zerbin::testing {

struct Outcome {
  bool exited;  // false when a signal ended it
  int status;   // the exit status, -1 after a signal
  std::string out;
  std::string err;
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class CliRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("zerbin-cli-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial_));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs the binary with `args` (already shell-quoted) and `input` on its
  // standard input. A non-empty `in`, `out` or `err` replaces that stream's
  // redirection; by default they go to files in `dir`, read back here.
  Outcome run(const std::string& args, const std::string& input, const std::string& in = "",
              const std::string& out = "", const std::string& err = "") {
    std::ofstream(dir / "in", std::ios::binary) << input;
    const std::string command = std::string(ZERBIN_CLI_PATH) + " " + args + " " +
                                (in.empty() ? "< " + (dir / "in").string() : in) + " " +
                                (out.empty() ? "> " + (dir / "out").string() : out) + " " +
                                (err.empty() ? "2> " + (dir / "err").string() : err);
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir / "out"),
            ReadFile(dir / "err")};
  }

  std::filesystem::path dir;

 private:
  static inline int serial_ = 0;
};

}  // namespace zerbin::testing

// SPDX-License-Identifier: MIT
// zerbin-cli: the machine without the window, for scripts and pipes.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "core/key_replay.h"
#include "core/machine.h"
#include "core/message.h"
#include "core/version.h"

namespace {

constexpr std::size_t kChunk = 1 << 18;  // input read per call; output leaves in blocks of ~this

void Error(const std::string& message) {
  std::fprintf(stderr, "zerbin-cli: error: %s\n", message.c_str());
}

// Writes everything or reports why not.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Error(std::string(fd == STDERR_FILENO ? "cannot write standard error: "
                                            : "cannot write standard output: ") +
            std::strerror(errno));
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Reads up to buffer.size() bytes; -1 after reporting an error.
ssize_t ReadSome(std::vector<char>& buffer) {
  while (true) {
    const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (n >= 0) return n;
    if (errno != EINTR) {
      Error(std::string("cannot read standard input: ") + std::strerror(errno));
      return -1;
    }
  }
}

std::string WiringLine(std::string_view name, const zerbin::Wiring& row) {
  std::string line(name);
  line += ' ';
  for (const auto v : row) line += static_cast<char>('A' + v);
  line += '\n';
  return line;
}

int ShowWiring() {
  std::string text;
  for (int t = 0; t < zerbin::kRotorTypes; ++t) {
    text += WiringLine("rotor " + std::string(zerbin::RotorLabels[t]), zerbin::RotorWiring[t]);
  }
  text += WiringLine("reflector", zerbin::ReflectorWiring);
  return WriteAll(STDOUT_FILENO, text) ? 0 : 1;
}

// The whole input as one run of the batch encipherment, streamed.
bool RunBatch(zerbin::Message& message) {
  std::vector<char> buffer(kChunk);
  while (true) {
    const ssize_t n = ReadSome(buffer);
    if (n < 0) return false;
    if (n == 0) break;
    message.CipherAll({buffer.data(), static_cast<std::size_t>(n)});
    const std::string_view settled = message.settledCipher();
    if (!WriteAll(STDOUT_FILENO, settled)) return false;
    message.forgetSettled(settled.size());
  }
  return WriteAll(STDOUT_FILENO, message.cipherString() + "\n");
}

// The input typed into the clear pane, character by character.
bool RunKeys(zerbin::Message& message) {
  std::vector<char> buffer(kChunk);
  zerbin::KeyReplay replay(message);
  while (true) {
    const ssize_t n = ReadSome(buffer);
    if (n < 0) return false;
    if (n == 0) break;
    replay.type({buffer.data(), static_cast<std::size_t>(n)});
  }
  replay.finish();
  // Written as it is: a copy with the newline would double the peak memory.
  return WriteAll(STDOUT_FILENO, message.cipherString()) && WriteAll(STDOUT_FILENO, "\n");
}

// Reading a file that is also the output would read what was just written
// and grow it until the disk is full.
bool SameRegularFile(int a, int b) {
  struct stat first, second;
  return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && S_ISREG(first.st_mode) &&
         S_ISREG(second.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe shows up as a write error, reported like any other.
  std::signal(SIGPIPE, SIG_IGN);

  const auto parsed = zerbin::cli::ParseOptions(argc, argv);
  if (!parsed.options) {
    Error(parsed.error);
    std::fputs("Try 'zerbin-cli --help' for more information.\n", stderr);
    return 2;
  }
  const auto& options = *parsed.options;
  if (options.help) return WriteAll(STDOUT_FILENO, zerbin::cli::kUsage) ? 0 : 1;
  if (options.version)
    return WriteAll(STDOUT_FILENO, std::string("zerbin-cli ") + zerbin::kVersionShort + "\n") ? 0
                                                                                              : 1;
  if (options.showWiring) return ShowWiring();

  if (SameRegularFile(STDIN_FILENO, STDOUT_FILENO)) {
    Error("standard input is the same file as standard output; nothing written");
    return 1;
  }

  zerbin::Machine machine;
  for (int slot = 0; slot < zerbin::kSlots; ++slot) {
    machine.setRotorType(slot, options.rotors[slot]);
    machine.setPosition(slot, options.positions[slot]);
  }
  machine.setAlphabet(options.plugboard);
  zerbin::Message message(machine);

  if (!(options.keys ? RunKeys(message) : RunBatch(message))) return 1;

  if (options.state) {
    std::string positions;
    for (const auto p : machine.state().position) positions += static_cast<char>('A' + p);
    // The state is part of the result: losing it is a failure.
    const std::string line =
        "positions " + positions + " fold " + std::to_string(message.foldState()) + "\n";
    if (!WriteAll(STDERR_FILENO, line)) return 1;
  }
  return 0;
}

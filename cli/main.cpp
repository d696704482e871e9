// SPDX-License-Identifier: MIT
// zerbin-cli: the machine without the window, for scripts and pipes.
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
      Error(std::string("cannot write standard output: ") + std::strerror(errno));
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

// Every byte a key press into the clear pane.
bool RunKeys(zerbin::Message& message) {
  std::vector<char> buffer(kChunk);
  zerbin::KeyReplay replay(message);
  while (true) {
    const ssize_t n = ReadSome(buffer);
    if (n < 0) return false;
    if (n == 0) break;
    for (ssize_t i = 0; i < n; ++i) replay.press(buffer[i]);
  }
  return WriteAll(STDOUT_FILENO, message.cipherString() + "\n");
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
    std::fprintf(stderr, "positions %s fold %d\n", positions.c_str(), message.foldState());
  }
  return 0;
}

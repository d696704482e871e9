// SPDX-License-Identifier: MIT
// zerbin-cli: the machine without the window, for scripts and pipes.
#include <unistd.h>

#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cipher_output.h"
#include "cli/folded_words.h"
#include "cli/input.h"
#include "cli/options.h"
#include "cli/program.h"
#include "cli/skipped.h"
#include "cli/transport.h"
#include "core/key_replay.h"
#include "core/machine.h"
#include "core/message.h"
#include "core/punctuation.h"

namespace {

using zerbin::cli::Program;

constexpr std::size_t kChunk = 1 << 18;  // input read per call; output leaves in blocks of ~this

std::string WiringLine(std::string_view name, const zerbin::Wiring& row) {
  std::string line(name);
  line += ' ';
  for (const auto v : row) line += static_cast<char>('A' + v);
  line += '\n';
  return line;
}

int ShowWiring(const Program& program) {
  std::string text;
  for (int t = 0; t < zerbin::kRotorTypes; ++t) {
    text += WiringLine("rotor " + std::string(zerbin::RotorLabels[t]), zerbin::RotorWiring[t]);
  }
  text += WiringLine("reflector", zerbin::ReflectorWiring);
  return program.answer(text);
}

// The input through the machine: in one go (streamed), in one go unfolded
// for groups, or as key presses.
class Run {
 public:
  Run(const Program& program, const zerbin::cli::Options& options, zerbin::Machine& machine,
      zerbin::Message& message)
      : options_(options),
        message_(message),
        replay_(message),
        unfolded_(machine),
        skipped_(options.keys),
        output_(program, options.group) {}

  bool feed(char* data, std::size_t size) {
    std::string_view text(data, size);
    if (options_.lettersOnly) {
      text = zerbin::cli::KeepLetters(data, size);
    } else if (!options_.quiet) {
      skipped_.scan(text);
      if (!options_.keys) words_.scan(text);
    }
    if (options_.keys) {
      replay_.type(text);
      return true;
    }
    if (unfolds()) {
      // In groups the cipher text is the machine's letters as they come, not
      // folded: the receiver reads back only letters, and a fold would have
      // put a code's letters in place of the three the machine gave.
      letters_.clear();
      unfolded_.run(text, letters_);
      return output_.write(letters_);
    }
    message_.CipherAll(text);
    const std::string_view settled = message_.settledCipher();
    if (!output_.write(settled)) return false;
    message_.forgetSettled(settled.size());
    return true;
  }

  bool finish() {
    if (options_.keys) {
      replay_.finish();
      if (!options_.lettersOnly && !options_.quiet) words_.scan(replay_.clearText());
    }
    skipped_.finish();
    words_.finish();
    // Written as it stands: a copy would double the peak memory of -k.
    return output_.write(message_.cipherString()) && output_.finish();
  }

  int foldState() const { return unfolds() ? unfolded_.foldState() : message_.foldState(); }

  std::string note() const {
    return options_.quiet ? std::string() : skipped_.note() + words_.note();
  }

 private:
  // Key presses never fold; a one-go run in groups is not folded either.
  bool unfolds() const { return options_.group != 0 && !options_.keys; }

  const zerbin::cli::Options& options_;
  zerbin::Message& message_;
  zerbin::KeyReplay replay_;
  zerbin::cli::UnfoldedRun unfolded_;
  zerbin::cli::SkippedCharacters skipped_;
  zerbin::cli::FoldedWords words_;
  zerbin::cli::CipherOutput output_;
  std::string letters_;
};

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away ends the program quietly, as it ends any filter,
  // whatever the signal's handling was when the program started.
  std::signal(SIGPIPE, SIG_DFL);

  const Program program("zerbin-cli");
  const auto parsed = zerbin::cli::ParseOptions(argc, argv);
  if (!parsed.options) return program.usageError(parsed.error);
  const auto& options = *parsed.options;
  if (options.help) return program.answer(zerbin::cli::kUsage);
  if (options.version) return program.answer(program.versionText());
  if (options.showWiring) return ShowWiring(program);

  zerbin::cli::Input input(program, options.files);
  if (!input.check()) return 1;
  if (!options.quiet && input.readsTerminal()) {
    program.writeAll(
        STDERR_FILENO,
        "zerbin-cli: reading the terminal; end the text with Ctrl+D on a line of its own\n");
  }

  zerbin::Machine machine;
  machine.applySettings(options.settings);
  zerbin::Message message(machine);
  Run run(program, options, machine, message);

  std::vector<char> buffer(kChunk);
  while (true) {
    const ssize_t n = input.read(buffer);
    if (n < 0) return 1;
    if (n == 0) break;
    if (!run.feed(buffer.data(), static_cast<std::size_t>(n))) return 1;
  }
  if (!run.finish()) return 1;

  // The note is advice: a stream that cannot take it changes nothing.
  if (const std::string note = run.note(); !note.empty()) program.writeAll(STDERR_FILENO, note);
  if (options.state) {
    std::string positions;
    for (const auto p : machine.state().position) positions += static_cast<char>('A' + p);
    // The state is part of the result: losing it is a failure.
    const std::string line =
        "positions " + positions + " fold " + std::to_string(run.foldState()) + "\n";
    if (!program.writeAll(STDERR_FILENO, line)) return 1;
  }
  return 0;
}

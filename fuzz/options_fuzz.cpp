// SPDX-License-Identifier: MIT
// zerbin-cli's command line: the input split at NUL bytes into arguments,
// through ParseOptions.
//
// Checks:
//  - the arguments are refused with a reason, or read as options in range;
//  - a reason shows no control character (values are quoted and escaped, and
//    it goes to a terminal);
//  - reading the same arguments again, from a fresh copy, gives the same
//    result (nothing of one reading may leak into the next);
//  - options read are written back as a canonical command line (the
//    settings as FormatSettings writes them, each flag, -g, then "--" and
//    the files), which reads back as the same options.
#include <memory>
#include <string>
#include <vector>

#include "cli/options.h"
#include "fuzz/fuzz_input.h"

namespace zerbin::fuzz {
namespace {

using cli::Options;
using cli::ParseResult;

// Arguments in their own heap blocks, as a sanitizer can watch them.
class Arguments {
 public:
  explicit Arguments(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
      auto copy = std::make_unique<char[]>(a.size() + 1);
      std::copy(a.begin(), a.end(), copy.get());
      copy[a.size()] = '\0';
      pointers_.push_back(copy.get());
      storage_.push_back(std::move(copy));
    }
    pointers_.push_back(nullptr);
  }
  ParseResult parse() {
    return cli::ParseOptions(static_cast<int>(storage_.size()), pointers_.data());
  }

 private:
  std::vector<std::unique_ptr<char[]>> storage_;
  std::vector<char*> pointers_;
};

bool SameOptions(const Options& a, const Options& b) {
  return a.settings == b.settings && a.keys == b.keys && a.lettersOnly == b.lettersOnly &&
         a.group == b.group && a.quiet == b.quiet && a.state == b.state &&
         a.showWiring == b.showWiring && a.help == b.help && a.version == b.version &&
         a.files == b.files;
}

bool SameResult(const ParseResult& a, const ParseResult& b) {
  if (a.options.has_value() != b.options.has_value() || a.error != b.error) return false;
  return !a.options || SameOptions(*a.options, *b.options);
}

std::vector<std::string> Canonical(const Options& o) {
  std::vector<std::string> args{"zerbin-cli"};
  const std::string line = FormatSettings(o.settings);
  for (std::size_t from = 0; from <= line.size();) {
    const std::size_t space = std::min(line.find(' ', from), line.size());
    args.push_back(line.substr(from, space - from));
    from = space + 1;
  }
  const std::pair<bool, const char*> flags[] = {
      {o.keys, "-k"},           {o.lettersOnly, "-l"}, {o.quiet, "-q"},
      {o.state, "--state"},     {o.help, "-h"},        {o.showWiring, "--show-wiring"},
      {o.version, "--version"},
  };
  for (const auto& [on, flag] : flags) {
    if (on) args.push_back(flag);
  }
  if (o.group != 0) args.push_back("--group=" + std::to_string(o.group));
  args.push_back("--");
  args.insert(args.end(), o.files.begin(), o.files.end());
  return args;
}

}  // namespace
}  // namespace zerbin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zerbin;
  using namespace zerbin::fuzz;
  std::vector<std::string> args{"zerbin-cli"};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::size_t from = 0; from < text.size() && args.size() < 32;) {
    const std::size_t nul = std::min(text.find('\0', from), text.size());
    args.emplace_back(text.substr(from, nul - from));
    from = nul + 1;
  }

  const ParseResult first = Arguments(args).parse();
  const ParseResult second = Arguments(args).parse();
  ZERBIN_CHECK(SameResult(first, second));
  if (!first.options) {
    ZERBIN_CHECK(!first.error.empty());
    for (const char c : first.error) {
      const auto code = static_cast<unsigned char>(c);
      ZERBIN_CHECK(code >= 0x20 && code != 0x7F);
    }
    return 0;
  }
  const Options& o = *first.options;
  ZERBIN_CHECK(first.error.empty());
  ZERBIN_CHECK(o.group >= 0 && o.group <= cli::kLongestGroup);
  ZERBIN_CHECK(ParseSettings(FormatSettings(o.settings)).settings == o.settings);
  const ParseResult again = Arguments(Canonical(o)).parse();
  ZERBIN_CHECK(again.options && SameOptions(*again.options, o));
  return 0;
}

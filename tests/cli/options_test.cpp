// SPDX-License-Identifier: MIT
// ParseOptions in-process, for what the binary's single run cannot show.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

zerbin::cli::ParseResult Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "zerbin-cli");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return zerbin::cli::ParseOptions(static_cast<int>(args.size()), argv.data());
}

// A reading refused in the middle of a cluster of short options must not
// leave the rest of that cluster to the next reading.
TEST(ParseOptions, EachReadingStartsAfresh) {
  const auto refused = Parse({"-q;k"});
  EXPECT_FALSE(refused.options);
  EXPECT_EQ(refused.error, "unknown option '-;'");
  const auto next = Parse({"-l"});
  ASSERT_TRUE(next.options) << next.error;
  EXPECT_TRUE(next.options->lettersOnly);
  EXPECT_FALSE(next.options->keys);
  EXPECT_FALSE(next.options->quiet);
  EXPECT_EQ(Parse({"-q;k"}).error, refused.error);
}

}  // namespace

// SPDX-License-Identifier: MIT
#include "search/crib_menu.h"

#include <gtest/gtest.h>

namespace zerbin::search {
namespace {

constexpr std::uint32_t kEvery = (1u << kLetters) - 1;

std::array<std::uint8_t, kLetters> NoImages() {
  std::array<std::uint8_t, kLetters> img;
  img.fill(kUnset);
  return img;
}

// The letters are read 16 at a time, the second 16 from letter 10: each
// letter alone, set or open, shows a letter counted twice or at the wrong bit.
TEST(FixedMask, EachLetterAloneFixedOrOpen) {
  for (int i = 0; i < kLetters; ++i) {
    auto img = NoImages();
    img[i] = static_cast<std::uint8_t>((i + 7) % kLetters);
    EXPECT_EQ(FixedMask(img), 1u << i) << "only letter " << i << " fixed";
    img.fill(static_cast<std::uint8_t>(i));
    img[i] = kUnset;
    EXPECT_EQ(FixedMask(img), kEvery & ~(1u << i)) << "only letter " << i << " open";
  }
}

TEST(FixedMask, ImagesOfEveryValueCount) {
  auto img = NoImages();
  EXPECT_EQ(FixedMask(img), 0u);
  for (int i = 0; i < kLetters; ++i) img[i] = static_cast<std::uint8_t>(i);  // 0 included
  EXPECT_EQ(FixedMask(img), kEvery);
  img = NoImages();
  for (const int i : {9, 10, 15, 16}) img[i] = 0;  // where the two reads overlap and meet
  EXPECT_EQ(FixedMask(img), 1u << 9 | 1u << 10 | 1u << 15 | 1u << 16);
}

}  // namespace
}  // namespace zerbin::search

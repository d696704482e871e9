// SPDX-License-Identifier: MIT
// The score a decipherment must reach to count as found, by length: the one
// place where "found" is decided. bench/find_null.cpp measures what it is
// fitted to; pass_mark.cpp says how.
#pragma once

namespace zerbin::search {

// The two kinds of search differ in how many candidates they climb, and so
// in how high the best of them reaches by chance.
enum class Plan { kCipherText, kCrib };

class PassMark {
 public:
  // Quadgram score per quadgram that `letters` letters of decipherment (those
  // the crib does not cover) must reach; a large number below Shortest(). The
  // higher of ChanceBound and a score nearer English than random letters.
  static double PerQuadgram(int letters, Plan plan);
  // What the best of the plan's candidates reaches by chance once in 1,000
  // searches: a candidate above it is worth more climbs before it is judged.
  static double ChanceBound(int letters, Plan plan);
  // Fewer letters than this cannot be told from chance at all.
  static int Shortest(Plan plan);
  // About this many letters let most English messages pass.
  static int Enough(Plan plan);
};

}  // namespace zerbin::search

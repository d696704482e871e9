// SPDX-License-Identifier: MIT
// How a crib's hit scores the images leaving the rotors that no letter of
// it has an image for: each stands for one clear letter the hit leaves
// open, unknown, so the image leaving most often is taken for the most
// frequent of those letters, the next for the next.
//
// Speed matters here: every hit of a weak crib's place is scored this way,
// some 26 million a place, as it is and as a plugboard of pairs, and so is
// every choice of images when the best are scored again. Counted one
// comparison at a time, the compiler widened each to 64 bits, and this took
// a sixth of such a search; so where the processor has SSE2 (every x86-64)
// the counts sit in four registers and are compared 16 bits at a time.
// Inline, as the ranking's own loop: called out of line, the search took
// longer than before.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/wiring.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zerbin::search {

// How often each image leaves the rotors, over at most 65,535 letters near
// the crib. In 16 bits: the compiler zeroes an array of 26 ints with `rep
// stos`, whose start-up alone took 7% of a weak crib's search anywhere in
// 100 letters, and half the width halves the copies and the comparisons
// (that search found its answer in 66.3 s, not 70.8).
using Counts = std::array<std::uint16_t, kLetters>;

// Counts from this on are matched by sorting them (CountedOpenScore gives up).
inline constexpr int kCountsAtOnce = 32;

// `count` with the images of `taken` (a bit an image) counted 0.
inline Counts WithoutTaken(Counts count, std::uint32_t taken) {
  for (; taken != 0; taken &= taken - 1)
    count[static_cast<std::size_t>(std::countr_zero(taken))] = 0;
  return count;
}

namespace detail {

inline std::optional<double> CountedOpenScoreScalar(const Counts& count, std::uint32_t taken,
                                                    const std::array<double, kLetters + 1>& open) {
  const Counts left = WithoutTaken(count, taken);
  const int most = *std::max_element(left.begin(), left.end());
  if (most >= kCountsAtOnce) return std::nullopt;
  double score = 0;
  for (int t = 1; t <= most; ++t) {
    int atLeast = 0;
    for (const std::uint16_t c : left) atLeast += c >= t ? 1 : 0;
    score += open[static_cast<std::size_t>(atLeast)];
  }
  return score;
}

#if defined(__SSE2__)
// The lanes of `counts` (16 bits each) whose bit in `bits` is clear.
inline __m128i Untaken(__m128i counts, __m128i bits, __m128i taken) {
  return _mm_and_si128(counts, _mm_cmpeq_epi16(_mm_and_si128(taken, bits), _mm_setzero_si128()));
}

inline std::optional<double> CountedOpenScoreSse2(const Counts& count, std::uint32_t taken,
                                                  const std::array<double, kLetters + 1>& open) {
  static_assert(kLetters == 26);
  const std::uint16_t* p = count.data();
  std::uint32_t last = 0;  // the last two counts; the lanes after them 0
  std::memcpy(&last, p + 24, sizeof last);
  // The images taken as bits of 16-bit lanes: lanes 0 to 15 test the low
  // half of `taken`, the others the high half.
  const auto low = static_cast<std::int16_t>(taken & 0xFFFFu);
  const auto high = static_cast<std::int16_t>(taken >> 16);
  const __m128i lowBits = _mm_set1_epi16(low);
  const __m128i highBits = _mm_set1_epi16(high);
  const __m128i a = Untaken(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                            _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128), lowBits);
  const __m128i b =
      Untaken(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)),
              _mm_setr_epi16(256, 512, 1024, 2048, 4096, 8192, 16384, -32768), lowBits);
  const __m128i c = Untaken(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)),
                            _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128), highBits);
  const __m128i d = Untaken(_mm_cvtsi32_si128(static_cast<int>(last)),
                            _mm_setr_epi16(256, 512, 0, 0, 0, 0, 0, 0), highBits);
  // A count of kCountsAtOnce or more leaves something when kCountsAtOnce - 1
  // is taken off it, unsigned; the rest fit in signed lanes.
  const __m128i top = _mm_set1_epi16(kCountsAtOnce - 1);
  const __m128i over = _mm_or_si128(_mm_or_si128(_mm_subs_epu16(a, top), _mm_subs_epu16(b, top)),
                                    _mm_or_si128(_mm_subs_epu16(c, top), _mm_subs_epu16(d, top)));
  const __m128i zero = _mm_setzero_si128();
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(over, zero)) != 0xFFFF) return std::nullopt;
  __m128i most = _mm_max_epi16(_mm_max_epi16(a, b), _mm_max_epi16(c, d));
  most = _mm_max_epi16(most, _mm_srli_si128(most, 8));
  most = _mm_max_epi16(most, _mm_srli_si128(most, 4));
  most = _mm_max_epi16(most, _mm_srli_si128(most, 2));
  const int largest = _mm_cvtsi128_si32(most) & 0xFFFF;
  double score = 0;
  for (int t = 1; t <= largest; ++t) {
    // -1 in each lane whose count is t or more; at most -4 a lane summed,
    // so its low byte holds it negated, and the bytes summed count them all.
    const __m128i below = _mm_set1_epi16(static_cast<std::int16_t>(t - 1));
    const __m128i sum =
        _mm_add_epi16(_mm_add_epi16(_mm_cmpgt_epi16(a, below), _mm_cmpgt_epi16(b, below)),
                      _mm_add_epi16(_mm_cmpgt_epi16(c, below), _mm_cmpgt_epi16(d, below)));
    const __m128i bytes = _mm_sad_epu8(_mm_sub_epi16(zero, sum), zero);
    const int atLeast = _mm_cvtsi128_si32(bytes) + _mm_extract_epi16(bytes, 4);
    score += open[static_cast<std::size_t>(atLeast)];
  }
  return score;
}
#endif

}  // namespace detail

// The sum, for each t from 1 to the largest count, of open[m], m the images
// leaving t times or more, of those that `count` has and `taken` (a bit an
// image) leaves out: with open[m] the gains of the m most frequent open
// letters, that is each open letter's gain times the count matched with it.
// Nothing when some such count is kCountsAtOnce or more. With `vectors`, in
// SSE2 where the processor has it; the same sums, added in the same order,
// either way.
inline std::optional<double> CountedOpenScore(const Counts& count, std::uint32_t taken,
                                              const std::array<double, kLetters + 1>& open,
                                              bool vectors = true) {
#if defined(__SSE2__)
  if (vectors) return detail::CountedOpenScoreSse2(count, taken, open);
#endif
  (void)vectors;
  return detail::CountedOpenScoreScalar(count, taken, open);
}

}  // namespace zerbin::search

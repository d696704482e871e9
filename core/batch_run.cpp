// SPDX-License-Identifier: MIT
#include "core/batch_run.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstring>

#include "core/fold_automaton.h"
#include "core/punctuation.h"
#include "core/wiring.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zerbin::batch {

namespace {

// An automaton entry below kFold is the next state; with kFold set, the group
// is complete and the low bits are the folded character.
constexpr std::uint8_t kFold = 0x80;

using FoldTable = std::array<std::array<std::uint8_t, kLetters>, kFoldStates>;

constexpr FoldTable MakeFoldTable() {
  FoldTable table{};
  for (int state = 0; state < kFoldStates; ++state) {
    for (int y = 0; y < kLetters; ++y) {
      const FoldStep step = FoldLetterLiteral(state, static_cast<char>('A' + y));
      table[state][y] = static_cast<std::uint8_t>(step.folded ? kFold | step.folded : step.state);
    }
  }
  return table;
}
constexpr FoldTable kFoldTable = MakeFoldTable();

// Bytes per block of clear text.
constexpr std::size_t kBlock = 4096;

// A key is what the run feeds the machine for one letter: the letter index
// 0..25, plus kCodeKey for a letter of a punctuation code. Code letters come
// out of the machine in lower case until the block is done, which hides them
// from the folding automaton (it sees only letters typed as letters).
constexpr std::uint8_t kCodeKey = 0x20;

// For each clear byte, its machine letters as keys in the low bytes and
// their count in the top byte: 1 for a letter of either case, 3 for a
// punctuation code, 0 for a byte the machine skips.
constexpr std::array<std::uint32_t, 256> MakeKeys() {
  std::array<std::uint32_t, 256> keys{};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = ToCapital(static_cast<char>(byte));
    const std::string_view letters = MachineLettersOf(c);
    const std::uint32_t code = IsCapital(c) ? 0 : kCodeKey;
    std::uint32_t w = static_cast<std::uint32_t>(letters.size()) << 24;
    for (std::size_t j = 0; j < letters.size(); ++j) {
      w |= (static_cast<std::uint32_t>(letters[j] - 'A') | code) << (8 * j);
    }
    keys[byte] = w;
  }
  return keys;
}
constexpr std::array<std::uint32_t, 256> kKeys = MakeKeys();

// Writes the keys of n clear bytes (room for 3 * n + 1) and returns how many.
std::size_t Expand(const unsigned char* in, std::size_t n, unsigned char* keys) {
  unsigned char* k = keys;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t w = kKeys[in[i]];
    std::memcpy(k, &w, sizeof w);  // the count byte lands past the keys, and is overwritten
    k += w >> 24;
  }
  return static_cast<std::size_t>(k - keys);
}

bool AllLetters(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // (c | 0x20) - 'a' is below 26 exactly for the letters of either case.
  const __m128i lower = _mm_set1_epi8(0x20);
  const __m128i a = _mm_set1_epi8('a');
  const __m128i top = _mm_set1_epi8(kLetters - 1);
  __m128i ok = _mm_set1_epi8(-1);
  for (; i + 16 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    v = _mm_sub_epi8(_mm_or_si128(v, lower), a);
    ok = _mm_and_si128(ok, _mm_cmpeq_epi8(_mm_max_epu8(v, top), top));
  }
  if (_mm_movemask_epi8(ok) != 0xFFFF) return false;
#endif
  for (; i < n; ++i) {
    if (static_cast<unsigned char>((p[i] | 0x20) - 'a') >= kLetters) return false;
  }
  return true;
}

// Code letters back to capitals; folded characters are all below 'a'.
void ToUpper(char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i belowA = _mm_set1_epi8('a' - 1);
  const __m128i caseBit = _mm_set1_epi8(0x20);
  for (; p + 16 <= end; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i lower = _mm_cmpgt_epi8(v, belowA);  // every byte here is ASCII
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_sub_epi8(v, _mm_and_si128(lower, caseBit)));
  }
#endif
  for (; p < end; ++p) *p = static_cast<char>(*p >= 'a' ? *p - 32 : *p);
}

// Feeds `letter`, just written at out[-1], to the automaton; folds the last
// three characters when a group completes. Takes the run's state by
// reference so the loops can keep it in registers.
inline void FoldLetter(int& state, char*& out, const char* base, std::size_t before,
                       std::size_t& unchanged, char letter) {
  const std::uint8_t to = kFoldTable[state][letter - 'A'];
  if (!(to & kFold)) {
    state = to;
    return;
  }
  state = 0;
  const auto length = static_cast<std::size_t>(out - base);
  // A group seen across a clearing or a Backspace may find fewer than three
  // characters to replace; then it is simply not folded.
  if (length + before < 3) return;
  assert(length >= 3);
  out -= 3;
  *out++ = static_cast<char>(to & ~kFold);
  unchanged = std::min(unchanged, length - 3);
}

// The wake-up scanner's letter sets, taken from the table. Bit y of
// kWakeMask: the letter 'A'+y wakes the automaton at rest (Q S). Bit y of
// kKeepMask: after a waking letter, 'A'+y keeps it awake or folds (P Q S T
// Z); any other letter there puts it back at rest with nothing folded.
constexpr std::uint32_t MakeWakeMask() {
  std::uint32_t mask = 0;
  for (int y = 0; y < kLetters; ++y) {
    if (kFoldTable[0][y] != 0) mask |= 1u << y;
  }
  return mask;
}
constexpr std::uint32_t kWakeMask = MakeWakeMask();

constexpr bool NoGroupOfOneLetter() {
  for (int y = 0; y < kLetters; ++y) {
    if (kFoldTable[0][y] & kFold) return false;
  }
  return true;
}
static_assert(NoGroupOfOneLetter());

constexpr std::uint32_t MakeKeepMask() {
  std::uint32_t mask = 0;
  for (int w = 0; w < kLetters; ++w) {
    const int awake = kFoldTable[0][w];
    if (awake == 0) continue;
    for (int y = 0; y < kLetters; ++y) {
      if (kFoldTable[awake][y] != 0) mask |= 1u << y;
    }
  }
  return mask;
}
constexpr std::uint32_t kKeepMask = MakeKeepMask();
// The scanner's vector loop reuses the waking compares for keeping awake.
static_assert((kWakeMask & ~kKeepMask) == 0);

// The letters of a mask, in order, for the vector compares.
template <std::uint32_t kMask>
constexpr std::array<char, std::popcount(kMask)> LettersOf() {
  std::array<char, std::popcount(kMask)> letters{};
  std::size_t n = 0;
  for (int y = 0; y < kLetters; ++y) {
    if (kMask >> y & 1) letters[n++] = static_cast<char>('A' + y);
  }
  return letters;
}

constexpr bool InSet(std::uint32_t mask, char c) {
  return IsCapital(c) && (mask >> (c - 'A') & 1);
}

// Where the automaton may leave its rest in a block of letters just out of
// the machine: a letter of kWakeMask wakes it, and it stays awake past the
// next letter only when that letter is one of kKeepMask; otherwise it is back
// at rest with nothing folded. A code letter (lower case here) is not seen by
// the automaton, so it keeps it awake until the letter after it decides, and
// so does the unknown letter after the block.
class WakeScanner {
 public:
  WakeScanner(const char* block, std::size_t n) : block_(block), n_(n) {}

  // The first place at or after pos where the automaton wakes, or n. Places
  // are asked for in increasing order; letters before pos may be overwritten.
  std::size_t next(std::size_t pos) {
    for (std::size_t start = pos & ~std::size_t{63}; start < n_; start += 64) {
      if (start != chunk_) {
        mask_ = Wakes(start);
        chunk_ = start;
      }
      std::uint64_t m = mask_;
      if (pos > start) m &= ~std::uint64_t{0} << (pos - start);
      if (m) return start + static_cast<std::size_t>(__builtin_ctzll(m));
    }
    return n_;
  }

 private:
  static constexpr std::uint64_t kAll = ~std::uint64_t{0};

  // Bit i: letter start+i wakes the automaton and the next keeps it awake.
  std::uint64_t Wakes(std::size_t start) const {
    std::uint64_t wakes = 0;
    std::uint64_t keeps = 0;
    std::size_t i = 0;
    const std::size_t len = std::min<std::size_t>(64, n_ - start);
    const char* p = block_ + start;
#if defined(__SSE2__)
    for (; i + 16 <= len; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      __m128i w = _mm_setzero_si128();
      for (const char letter : kWakeLetters) {
        w = _mm_or_si128(w, _mm_cmpeq_epi8(v, _mm_set1_epi8(letter)));
      }
      __m128i k = _mm_or_si128(w, _mm_cmpgt_epi8(v, _mm_set1_epi8('a' - 1)));
      for (const char letter : kKeepOnlyLetters) {
        k = _mm_or_si128(k, _mm_cmpeq_epi8(v, _mm_set1_epi8(letter)));
      }
      wakes |= static_cast<std::uint64_t>(_mm_movemask_epi8(w)) << i;
      keeps |= static_cast<std::uint64_t>(_mm_movemask_epi8(k)) << i;
    }
#endif
    for (; i < len; ++i) {
      const char c = p[i];
      wakes |= static_cast<std::uint64_t>(InSet(kWakeMask, c)) << i;
      keeps |= static_cast<std::uint64_t>(KeepsAwake(c)) << i;
    }
    if (len < 64) keeps |= kAll << len;  // past the block: not known yet
    const bool nextKeeps = start + 64 >= n_ || KeepsAwake(block_[start + 64]);
    return wakes & (keeps >> 1 | static_cast<std::uint64_t>(nextKeeps) << 63);
  }

  static bool KeepsAwake(char c) {
    return c >= 'a' || InSet(kKeepMask, c);
  }

  static constexpr auto kWakeLetters = LettersOf<kWakeMask>();
  static constexpr auto kKeepOnlyLetters = LettersOf<kKeepMask & ~kWakeMask>();

  const char* block_;
  std::size_t n_;
  std::size_t chunk_ = ~std::size_t{0};
  std::uint64_t mask_ = 0;
};

// One block of keys: raw clear letters (kLettersOnly) or expanded keys. First
// every lookup; then the automaton visits just the places where it wakes
// (and the block's start when it is already awake), moving the text up
// behind each fold.
template <bool kLettersOnly>
void Block(Cursor& c, const unsigned char* keys, std::size_t n) {
  char* const block = c.out;
  const char* row = c.row;
  const auto lookUp = [&](std::size_t i) {
    if constexpr (kLettersOnly) {
      block[i] = row[(keys[i] & 31) - 1];  // the letter index, in either case
    } else {
      block[i] = static_cast<char>(row[keys[i] & 31] | (keys[i] & kCodeKey));
    }
  };
  for (std::size_t i = 0; i < n;) {
    // Steps that cannot reach the table's end, then the one that wraps.
    const auto free = static_cast<std::size_t>((c.last - row) / kLetters - 1);
    const std::size_t stop = i + std::min(n - i, free);
#pragma GCC unroll 4
    for (; i < stop; ++i) {
      row += kLetters;
      lookUp(i);
    }
    if (i == n) break;
    row = c.first;
    lookUp(i++);
  }
  c.row = row;

  WakeScanner scanner(block, n);
  int state = c.state;
  char* out = block;         // where the next kept letter goes
  const char* read = block;  // the next letter not yet kept
  std::size_t unchanged = c.unchanged;
  std::size_t pos = 0;  // the next letter the automaton sees
  while (true) {
    if (state == 0) pos = scanner.next(pos);
    if (pos >= n) break;
    const auto gap = static_cast<std::size_t>(block + pos - read);
    if (out != read) std::memmove(out, read, gap);
    out += gap;
    read += gap + 1;
    const char letter = block[pos++];
    *out++ = letter;
    if (!kLettersOnly && letter >= 'a') continue;  // a code letter
    FoldLetter(state, out, c.base, c.before, unchanged, letter);
  }
  const auto rest = static_cast<std::size_t>(block + n - read);
  if (out != read) std::memmove(out, read, rest);
  out += rest;
  // A fold at the block's start may have moved code letters up to two places
  // before it.
  if constexpr (!kLettersOnly) ToUpper(block - std::min<std::size_t>(2, block - c.base), out);
  c.out = out;
  c.state = state;
  c.unchanged = unchanged;
}

}  // namespace

void Run(Cursor& cursor, std::string& cipher, std::string_view text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::array<unsigned char, 3 * kBlock + 1> keys;
  cipher.reserve(cipher.size() + text.size());
  for (std::size_t at = 0; at < text.size(); at += kBlock) {
    const std::size_t n = std::min(kBlock, text.size() - at);
    const bool lettersOnly = AllLetters(in + at, n);
    const std::size_t count = lettersOnly ? n : Expand(in + at, n, keys.data());
    // Room for this block's letters, which folds can only shorten.
    const std::size_t length = cipher.size();
    cipher.resize(length + count);
    cursor.base = cipher.data();
    cursor.out = cursor.base + length;
    if (lettersOnly) {
      Block<true>(cursor, in + at, count);
    } else {
      Block<false>(cursor, keys.data(), count);
    }
    cipher.resize(static_cast<std::size_t>(cursor.out - cursor.base));
  }
}

}  // namespace zerbin::batch

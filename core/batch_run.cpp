#include "core/batch_run.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#include "core/punctuation.h"
#include "core/wiring.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zerbin::batch {

namespace {

constexpr int kFoldStates = 8;
// An automaton entry below kFold is the next state; with kFold set, the group
// is complete and the low bits are the folded character.
constexpr std::uint8_t kFold = 0x80;

struct Transition {
  int state;
  char letter;
  std::uint8_t to;  // next state, or kFold | character
};

constexpr std::uint8_t FoldTo(char c) {
  return static_cast<std::uint8_t>(kFold | c);
}

constexpr Transition kTransitions[] = {
    {0, 'Q', 4},
    {0, 'S', 1},  //
    {1, 'P', 3},
    {1, 'Q', 4},
    {1, 'S', 1},
    {1, 'T', 2},  //
    {2, 'P', FoldTo('.')},
    {2, 'S', 1},  //
    {3, 'C', FoldTo(' ')},
    {3, 'S', 1},  //
    {4, 'P', 6},
    {4, 'Q', 4},
    {4, 'S', 5},
    {4, 'Z', 7},  //
    {5, 'L', FoldTo('?')},
    {5, 'P', 3},
    {5, 'Q', 4},
    {5, 'S', 1},
    {5, 'T', 2},  //
    {6, 'F', FoldTo('\'')},
    {6, 'Q', 4},  //
    {7, 'Q', 4},
};

using FoldTable = std::array<std::array<std::uint8_t, kLetters>, kFoldStates>;

constexpr FoldTable MakeFoldTable() {
  FoldTable table{};  // every other letter leads to state 0
  for (const auto& t : kTransitions) table[t.state][t.letter - 'A'] = t.to;
  for (int d = 0; d < 10; ++d) table[7][d] = FoldTo(static_cast<char>('0' + d));
  return table;
}
constexpr FoldTable kFoldTable = MakeFoldTable();

// What one byte of a clear text feeds the machine: `count` letters (1 for a
// letter of either case, 3 for a punctuation code, 0 for a byte the machine
// skips), given as letter indices. Unused indices are 0, so a run can look
// all three up without branching.
struct Feed {
  std::uint8_t count;
  std::uint8_t fedMask;  // 0xFF when the letter feeds the folding automaton
  std::array<std::uint8_t, 3> letters;
};

constexpr std::array<Feed, 256> MakeFeeds() {
  std::array<Feed, 256> feeds{};
  for (int i = 0; i < kLetters; ++i) {
    feeds['A' + i] = {1, 0xFF, {static_cast<std::uint8_t>(i), 0, 0}};
    feeds['a' + i] = feeds['A' + i];
  }
  for (const auto& entry : PunctuationCodes) {
    Feed& f = feeds[static_cast<unsigned char>(entry.clear)];
    f.count = 3;
    for (int j = 0; j < 3; ++j) f.letters[j] = static_cast<std::uint8_t>(entry.code[j] - 'A');
  }
  return feeds;
}
constexpr std::array<Feed, 256> kFeeds = MakeFeeds();

// Bytes per block: a block of letters only takes the fast path.
constexpr std::size_t kBlock = 4096;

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

// Any bytes. Each one looks up three letters and keeps `count` of them, so
// letters, codes and skipped bytes take the same path; row reads may run up
// to three rows past the end, into the table's repeated rows.
void MixedBlock(Cursor& c, const unsigned char* in, std::size_t n) {
  const char* row = c.row;
  char* out = c.out;
  int state = c.state;
  std::size_t unchanged = c.unchanged;
  for (std::size_t i = 0; i < n; ++i) {
    const Feed& feed = kFeeds[in[i]];
    const auto y = static_cast<unsigned char>(row[kLetters + feed.letters[0]]);
    const auto y1 = static_cast<unsigned char>(row[2 * kLetters + feed.letters[1]]);
    const auto y2 = static_cast<unsigned char>(row[3 * kLetters + feed.letters[2]]);
    const std::uint32_t word =
        y | static_cast<std::uint32_t>(y1) << 8 | static_cast<std::uint32_t>(y2) << 16;
    std::memcpy(out, &word, sizeof word);
    out += feed.count;
    row += feed.count * kLetters;
    if (row >= c.last) row -= kPositions * kLetters;

    // Only letters from the clear text's letters feed the automaton, and
    // most of them leave it at rest: only Q and S wake it.
    const unsigned fed = y & feed.fedMask;
    if (state == 0 && fed != 'Q' && fed != 'S') continue;
    if (fed == 0) continue;
    FoldLetter(state, out, c.base, c.before, unchanged, static_cast<char>(fed));
  }
  c.row = row;
  c.out = out;
  c.state = state;
  c.unchanged = unchanged;
}

// How a letter coming out of the machine concerns the automaton at rest: a Q
// or an S wakes it, and it stays awake past the next letter only when that
// letter is one of P Q S T Z; otherwise it is back at rest with nothing folded.
constexpr std::uint8_t kWakes = 1;
constexpr std::uint8_t kKeepsAwake = 2;

constexpr std::array<std::uint8_t, 256> MakeWakeClasses() {
  std::array<std::uint8_t, 256> classes{};
  classes['Q'] |= kWakes;
  classes['S'] |= kWakes;
  for (char c : {'P', 'Q', 'S', 'T', 'Z'}) classes[static_cast<unsigned char>(c)] |= kKeepsAwake;
  return classes;
}
constexpr std::array<std::uint8_t, 256> kWakeClasses = MakeWakeClasses();

// Letters only. First every lookup, noting the few places where the
// automaton wakes and stays awake; then the automaton visits just those
// places (and the block's start when it is already awake), moving the text
// up behind each fold.
void LetterBlock(Cursor& c, const unsigned char* in, std::size_t n) {
  std::array<std::uint16_t, kBlock> wakes;
  std::size_t nWakes = 0;
  char* const block = c.out;
  const char* row = c.row;
  unsigned woke = 0;  // the previous letter woke the automaton
  // Looks letter j up in `row`, noting the letter before it when it woke the
  // automaton and this one keeps it awake.
  const auto lookUp = [&](std::size_t j) {
    const char y = row[(in[j] & 31) - 1];  // the letter index, in either case
    block[j] = y;
    const unsigned cls = kWakeClasses[static_cast<unsigned char>(y)];
    wakes[nWakes] = static_cast<std::uint16_t>(j - 1);
    nWakes += woke & (cls >> 1);
    woke = cls & kWakes;
  };
  for (std::size_t i = 0; i < n;) {
    // Steps that cannot reach the table's end, then the one that wraps.
    const auto free = static_cast<std::size_t>((c.last - row) / kLetters - 1);
    const std::size_t stop = i + std::min(n - i, free);
    for (; i < stop; ++i) {
      row += kLetters;
      lookUp(i);
    }
    if (i == n) break;
    row = c.first;
    lookUp(i++);
  }
  // The letter after the block's last one is not known yet.
  if (woke) wakes[nWakes++] = static_cast<std::uint16_t>(n - 1);
  c.row = row;

  int state = c.state;
  char* out = block;         // where the next kept letter goes
  const char* read = block;  // the next letter not yet kept
  std::size_t unchanged = c.unchanged;
  std::size_t next = 0;  // the next wake to visit
  std::size_t pos = 0;   // the next letter the automaton sees
  while (true) {
    if (state == 0) {
      while (next < nWakes && wakes[next] < pos) ++next;
      if (next == nWakes) break;
      pos = wakes[next++];
    }
    if (pos >= n) break;
    const auto gap = static_cast<std::size_t>(block + pos - read);
    if (out != read) std::memmove(out, read, gap);
    out += gap;
    read += gap + 1;
    const char letter = block[pos++];
    *out++ = letter;
    FoldLetter(state, out, c.base, c.before, unchanged, letter);
  }
  const auto rest = static_cast<std::size_t>(block + n - read);
  if (out != read) std::memmove(out, read, rest);
  c.out = out + rest;
  c.state = state;
  c.unchanged = unchanged;
}

}  // namespace

std::uint8_t FoldTransition(int state, char letter) {
  return kFoldTable[state][letter - 'A'];
}

void Run(Cursor& cursor, std::string_view text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t at = 0; at < text.size(); at += kBlock) {
    const std::size_t n = std::min(kBlock, text.size() - at);
    if (AllLetters(in + at, n)) {
      LetterBlock(cursor, in + at, n);
    } else {
      MixedBlock(cursor, in + at, n);
    }
  }
}

}  // namespace zerbin::batch

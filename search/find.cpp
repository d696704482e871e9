// SPDX-License-Identifier: MIT
// The search itself. Hand-written for speed: every stage runs over a million
// start settings per rotor order, so the inner loops read one contiguous
// table per rotor order (the core's letter table with letters as 0..25 and
// enough repeated rows that a message never wraps) and allocate nothing.
#include "search/find.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>
#include <thread>

#include "core/letter_table.h"
#include "core/machine.h"
#include "search/crib_menu.h"
#include "search/english.h"
#include "search/order_table.h"

namespace zerbin::search {

namespace {

using Clock = std::chrono::steady_clock;
using Plug = std::array<std::uint8_t, kLetters>;

// How far between random letters (0) and the statistics' own text (1) a
// decipherment must score to count as found. A decipherment must stand out
// from every wrong setting whose plugboard the climb bent towards English; a
// crib vouches for little on a short message tried at every place, where
// such settings score up to about 0.5.
constexpr double kFoundFraction = 0.62;

// Cipher text only: settings kept after the first ranking, and per rotor order.
constexpr int kRankLetters = 2000;  // letters the coincidence stages look at
// Settings whose plugboard is bent on coincidence at a time: the first chunk
// small, so a clear message is found at once, doubling up to kChunk.
constexpr std::size_t kFirstChunk = 512;
constexpr std::size_t kChunk = 8192;
constexpr int kClimbedPerChunk = 4;         // of each chunk, climbed on quadgrams
constexpr std::size_t kPairsFirstPart = 5;  // the first fifth of the ranking tried with pairs first
constexpr int kCoincidenceRestarts = 10;    // for those, from random plugboards
constexpr int kTextRestarts = 8;
constexpr int kBatch = 16;                // candidates climbed between checks for a convincing one
constexpr int kCribHitsMax = 200000;      // per rotor order, before ranking
constexpr int kCribHitsPerPlace = 3000;   // the same for one of several places
constexpr int kCribCandidatesMax = 4000;  // climbed, best ranked first, for a crib at one place
constexpr std::size_t kPlacesPerGroup = 24;   // crib places deduced together
constexpr std::size_t kClimbedPerGroup = 32;  // best ranked hits of a group of places, climbed
// A crib that closes few cycles fixes few plugboard letters, so its hits rank
// poorly and the true one may lie beyond those climbed, or its one restart may
// stall. When nothing convincing turns up, the climbs go on in rounds, each
// over twice as many of the best ranked hits with two more restarts each (and
// fresh random kicks), until one reads as English, the time is up or the last
// round is done.
constexpr int kCribRounds = 7;
constexpr int RestartsInRound(int round) {
  return 1 + 2 * round;
}

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Runs fn(item) for items 0..count-1 on `threads` threads, while the calling
// thread reports progress. Results must go to per-item slots, so the outcome
// does not depend on which thread ran what.
template <typename Fn>
void ParallelFor(int count, int threads, const std::function<void(double)>& tick, Fn fn) {
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  auto worker = [&] {
    for (int i = next++; i < count; i = next++) {
      fn(i);
      ++done;
    }
  };
  std::vector<std::thread> pool;
  const int n = std::max(1, std::min(threads, count));
  for (int t = 1; t < n; ++t) pool.emplace_back(worker);
  if (!tick) {
    worker();
  } else {
    // The calling thread works too, and reports between its items.
    for (int i = next++; i < count; i = next++) {
      fn(i);
      ++done;
      tick(static_cast<double>(done) / count);
    }
  }
  for (auto& t : pool) t.join();
}

struct Deadline {
  Clock::time_point end;
  bool none = true;
  bool passed() const { return !none && Clock::now() >= end; }
};

// Deciphers with plug A (and its inverse) into out; rows holds the row of
// cipher letter k at rows + 26 k.
inline void Decrypt(const std::uint8_t* rows, const std::uint8_t* c, int n, const Plug& a,
                    const Plug& inv, std::uint8_t* out) {
  for (int k = 0; k < n; ++k) out[k] = inv[rows[26 * k + a[c[k]]]];
}

struct Climber {
  const std::uint8_t* rows;
  const std::uint8_t* c;
  int n;
  std::vector<std::uint8_t> buffer;

  Climber(const std::uint8_t* r, const std::uint8_t* cipher, int count)
      : rows(r), c(cipher), n(count), buffer(static_cast<std::size_t>(count) + 4) {}

  double Score(const Plug& a, const Plug& inv) {
    Decrypt(rows, c, n, a, inv, buffer.data());
    return English::Get().Score(buffer.data(), n);
  }

  // Swaps two plugboard entries while that raises the score; locked letters
  // keep their images.
  double Climb(Plug& a, std::uint32_t locked) {
    Plug inv{};
    for (int i = 0; i < kLetters; ++i) inv[a[i]] = static_cast<std::uint8_t>(i);
    double best = Score(a, inv);
    bool improved = true;
    while (improved) {
      improved = false;
      for (int i = 0; i < kLetters; ++i) {
        if (locked >> i & 1) continue;
        for (int j = i + 1; j < kLetters; ++j) {
          if (locked >> j & 1) continue;
          std::swap(a[i], a[j]);
          inv[a[i]] = static_cast<std::uint8_t>(i);
          inv[a[j]] = static_cast<std::uint8_t>(j);
          const double s = Score(a, inv);
          if (s > best + 1e-9) {
            best = s;
            improved = true;
          } else {
            std::swap(a[i], a[j]);
            inv[a[i]] = static_cast<std::uint8_t>(i);
            inv[a[j]] = static_cast<std::uint8_t>(j);
          }
        }
      }
    }
    return best;
  }

  // Climbs, then kicks the best plugboard with a few random swaps and climbs
  // again, keeping the best.
  // Stops early once the score reaches `enough`.
  double ClimbWithRestarts(Plug& a, std::uint32_t locked, int restarts, std::mt19937_64& rng,
                           double enough = 1e300) {
    double best = Climb(a, locked);
    std::vector<int> free;
    for (int i = 0; i < kLetters; ++i) {
      if (!(locked >> i & 1)) free.push_back(i);
    }
    if (free.size() < 2) return best;
    for (int r = 0; r < restarts && best < enough; ++r) {
      Plug trial = a;
      const int kicks = 2 + static_cast<int>(rng() % 3);
      for (int k = 0; k < kicks; ++k) {
        const int i = free[rng() % free.size()];
        const int j = free[rng() % free.size()];
        std::swap(trial[i], trial[j]);
      }
      const double s = Climb(trial, locked);
      if (s > best + 1e-9) {
        best = s;
        a = trial;
      }
    }
    return best;
  }
};

struct Candidate {
  int order = 0;
  int start = 0;
  double rank = 0;  // larger is better
  Plug plug{};
  std::uint32_t locked = 0;
  double score = -1e300;  // quadgram score after climbing
};

// A setting's place in the first ranking: its straight plugboard's index of
// coincidence, the index into the orders searched, the start.
struct Ranked {
  std::int32_t score;
  std::int32_t order;
  std::int32_t start;
};

bool RankBefore(const Candidate& x, const Candidate& y) {
  if (x.rank != y.rank) return x.rank > y.rank;
  if (x.order != y.order) return x.order < y.order;
  return x.start < y.start;
}

Plug Identity() {
  Plug p{};
  for (int i = 0; i < kLetters; ++i) p[i] = static_cast<std::uint8_t>(i);
  return p;
}

// Fills the letters a crib left open with the images nobody took, each
// letter keeping its own image where it can.
Plug Complete(const std::array<std::uint8_t, kLetters>& img, std::uint32_t& locked) {
  Plug plug{};
  std::uint32_t used = 0;
  locked = 0;
  for (int i = 0; i < kLetters; ++i) {
    if (img[i] != kUnset) {
      plug[i] = img[i];
      used |= 1u << img[i];
      locked |= 1u << i;
    }
  }
  for (int i = 0; i < kLetters; ++i) {
    if (locked >> i & 1) continue;
    if (!(used >> i & 1)) {
      plug[i] = static_cast<std::uint8_t>(i);
      used |= 1u << i;
    } else {
      plug[i] = kUnset;
    }
  }
  for (int i = 0; i < kLetters; ++i) {
    if (plug[i] != kUnset) continue;
    for (int v = 0; v < kLetters; ++v) {
      if (!(used >> v & 1)) {
        plug[i] = static_cast<std::uint8_t>(v);
        used |= 1u << v;
        break;
      }
    }
  }
  return plug;
}

// For the coincidence climbs: how many of the first m letters leaving the
// rotors fall in each bin, and, for every cipher letter L and image g, how
// many of L's places send g to each bin. A plugboard change is then a few
// whole-row additions, whatever the message's length.
struct Bins {
  static constexpr int kWidth = 32;  // 26 bins, padded for vector loads
  using Row = std::array<std::int16_t, kWidth>;
  std::array<Row, kLetters * kLetters> byImage;  // [L * 26 + g]
  Row hist;

  void Fill(const std::uint8_t* rows, int m, const std::uint8_t* cipher, const Plug& a) {
    for (auto& r : byImage) r.fill(0);
    hist.fill(0);
    for (int k = 0; k < m; ++k) {
      Row* base = &byImage[cipher[k] * kLetters];
      const std::uint8_t* row = rows + 26 * k;
      for (int g = 0; g < kLetters; ++g) ++base[g][row[g]];
      ++hist[row[a[cipher[k]]]];
    }
  }
  std::int64_t Sum() const {
    std::int64_t s = 0;
    for (const int h : hist) s += h * (h - 1);
    return s;
  }
  // d += the bins of letter L with image `to`, less those with image `from`.
  void Move(Row& d, int letter, int from, int to) const {
    const Row& add = byImage[letter * kLetters + to];
    const Row& sub = byImage[letter * kLetters + from];
    for (int b = 0; b < kWidth; ++b) d[b] = static_cast<std::int16_t>(d[b] + add[b] - sub[b]);
  }
  // The change of the sum of h(h-1) when the bins change by d.
  std::int64_t Gain(const Row& d) const {
    std::int32_t delta = 0;
    for (int b = 0; b < kWidth; ++b) delta += d[b] * (2 * hist[b] + d[b] - 1);
    return delta;
  }
  void Apply(const Row& d) {
    for (int b = 0; b < kWidth; ++b) hist[b] = static_cast<std::int16_t>(hist[b] + d[b]);
  }
};

class Search {
 public:
  Search(const MachineLetters& cipher, const FindOptions& options)
      : cipher_(cipher), options_(options), english_(English::Get()) {
    if (options_.orders.empty()) {
      for (int i = 0; i < 60; ++i) orders_.push_back(i);
    } else {
      orders_ = options_.orders;
    }
    if (options_.timeLimit > 0) {
      deadline_.none = false;
      deadline_.end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(options_.timeLimit));
    }
    threads_ = std::max(1, options_.threads);
  }

  FindResult Run() {
    const auto begin = Clock::now();
    FindResult result;
    if (options_.crib.empty()) {
      result = CipherOnly();
    } else {
      result = WithCrib();
    }
    result.settingsTried = settingsTried_;
    result.lettersTried = lettersTried_;
    result.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    return result;
  }

 private:
  void Report(const std::string& stage, double fraction) const {
    if (options_.progress) options_.progress({stage, fraction});
  }
  std::function<void(double)> Ticker(const std::string& stage) const {
    if (!options_.progress) return {};
    return [this, stage](double f) { Report(stage, f); };
  }

  int Quadgrams() const { return std::max(1, static_cast<int>(cipher_.size()) - 3); }

  // The result a search ends with: the best candidate climbed (none when
  // nothing was), found when it clears the bar.
  void Conclude(FindResult& result, const Candidate* best, double bar) const {
    if (best != nullptr) {
      result.settings.rotors = RotorOrder(best->order);
      result.settings.start = best->start;
      result.settings.plug = best->plug;
      result.scorePerQuadgram = best->score / Quadgrams();
      result.found = best->score >= bar;
    }
    if (!result.found && result.limit.empty()) result.limit = "no setting read as English";
  }

  // The tables of every rotor order the search covers, built on demand.
  const OrderTable& Table(int order) {
    std::lock_guard<std::mutex> lock(tablesMutex_);
    auto& slot = tables_[order];
    if (!slot)
      slot = std::make_unique<OrderTable>(RotorOrder(order), static_cast<int>(cipher_.size()) + 2);
    return *slot;
  }

  // Climbs every candidate in rank order, a batch at a time, until one reads
  // as English or the time is up. Candidates keep their climbed score.
  // `round` varies the random kicks of the restarts, so a candidate climbed
  // again is not kicked the same way again.
  FindResult ClimbCandidates(std::vector<Candidate>& candidates, double fraction, int restarts,
                             const std::string& stage, int round = 0) {
    FindResult result;
    result.threshold = english_.threshold(fraction);
    const double bar = result.threshold * Quadgrams();
    int best = -1;
    const int n = static_cast<int>(cipher_.size());
    for (std::size_t from = 0; from < candidates.size(); from += kBatch) {
      if (deadline_.passed()) {
        result.limit = "time limit reached";
        break;
      }
      const int count = static_cast<int>(std::min<std::size_t>(kBatch, candidates.size() - from));
      ParallelFor(count, threads_, {}, [&](int i) {
        Candidate& cand = candidates[from + i];
        const OrderTable& table = Table(cand.order);
        Climber climber(table.row(cand.start + 1), cipher_.data(), n);
        std::uint64_t key = Mix(from + i);
        if (round > 0) key ^= Mix(0x5eed0000ULL + static_cast<std::uint64_t>(round));
        std::mt19937_64 rng(Mix(options_.seed ^ key));
        cand.score = climber.ClimbWithRestarts(cand.plug, cand.locked, restarts, rng);
      });
      lettersTried_ += static_cast<std::uint64_t>(count) * n;
      for (int i = 0; i < count; ++i) {
        const int k = static_cast<int>(from) + i;
        if (best < 0 || candidates[k].score > candidates[best].score) best = k;
      }
      Report(stage, static_cast<double>(from + count) / candidates.size());
      if (candidates[best].score >= bar) break;
    }
    Conclude(result, best >= 0 ? &candidates[best] : nullptr, bar);
    return result;
  }

  FindResult WithCrib() {
    const int n = static_cast<int>(cipher_.size());
    const int length = static_cast<int>(options_.crib.size());
    std::vector<CribMenu> menus;
    const int firstOffset = options_.at >= 0 ? options_.at : 0;
    const int lastOffset = options_.at >= 0 ? options_.at : n - length;
    MachineLetters crib;
    for (int o = firstOffset; o <= lastOffset; ++o) {
      // Letters spelt out from a folded character may not be the ones the
      // keys gave: the crib is not held against them.
      crib = options_.crib;
      bool possible = false;  // and some crib letter left to tie
      bool clash = false;
      for (int j = 0; j < length; ++j) {
        const std::size_t k = static_cast<std::size_t>(o + j);
        if (k < options_.folded.size() && options_.folded[k]) {
          crib[j] = kUnset;
        } else {
          possible = true;
          clash = clash || crib[j] == cipher_[k];
        }
      }
      if (possible && !clash) menus.emplace_back(crib, cipher_.data() + o, o);
    }
    FindResult none;
    none.threshold = english_.threshold(kFoundFraction);
    if (menus.empty()) {
      none.limit = "the crib meets its own letter in the cipher text at every place";
      return none;
    }

    // Places whose menu tests more ties first: they let through fewer wrong
    // settings, so their hits are fewer and their best is more often right.
    // Places go in groups; each group's hits are ranked and the best few
    // climbed before the next group, and the search stops at the first
    // convincing one.
    std::vector<int> order(menus.size());
    for (std::size_t i = 0; i < menus.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int x, int y) { return menus[x].tests() > menus[y].tests(); });
    const bool onePlace = menus.size() == 1;
    const std::size_t firstClimbed = onePlace ? kCribCandidatesMax : kClimbedPerGroup;
    FindResult result = none;
    result.limit.clear();
    bool anyHit = false;
    Candidate best;
    bool anyClimbed = false;
    bool found = false;
    bool timeUp = false;
    const double bar = none.threshold * Quadgrams();
    // The ranked hits of each group of places, best first, as the crib left them.
    std::vector<std::vector<Candidate>> pools;
    // Climbs the first hits of a pool that round `round` climbs, on copies;
    // true when one reads as English or the time is up.
    auto climbPool = [&](const std::vector<Candidate>& pool, int round) {
      const std::size_t count = std::min(pool.size(), firstClimbed << round);
      std::vector<Candidate> climbed(pool.begin(),
                                     pool.begin() + static_cast<std::ptrdiff_t>(count));
      const FindResult r = ClimbCandidates(climbed, kFoundFraction, RestartsInRound(round),
                                           round == 0 ? "plugboard" : "plugboard+", round);
      for (const Candidate& c : climbed) {
        if (c.score > -1e299 && (!anyClimbed || c.score > best.score)) {
          best = c;
          anyClimbed = true;
        }
      }
      found = r.found;
      timeUp = !found && deadline_.passed();
      return found || timeUp;
    };
    for (std::size_t from = 0; from < order.size(); from += kPlacesPerGroup) {
      if (deadline_.passed()) {
        timeUp = true;
        break;
      }
      const std::size_t end = std::min(order.size(), from + kPlacesPerGroup);
      // Every rotor order and start at these places: the settings the crib allows.
      std::vector<std::vector<CribHit>> hits(orders_.size());
      ParallelFor(static_cast<int>(orders_.size()), threads_, {}, [&](int i) {
        const OrderTable& table = Table(orders_[i]);
        std::vector<CribHit>& out = hits[i];
        for (std::size_t g = from; g < end; ++g) {
          if (deadline_.passed()) return;
          menus[order[g]].SolveRange(table.row(0), options_.firstStart, options_.startCount, out,
                                     out.size() + (onePlace ? kCribHitsMax : kCribHitsPerPlace),
                                     options_.vectors);
        }
      });
      const std::uint64_t tried =
          static_cast<std::uint64_t>(orders_.size()) * (end - from) * options_.startCount;
      settingsTried_ += tried;
      lettersTried_ += tried * static_cast<std::uint64_t>(length);
      Report("crib", static_cast<double>(end) / order.size());
      if (deadline_.passed()) {
        result.limit = "time limit reached";
        break;
      }

      std::vector<std::vector<Candidate>> ranked(orders_.size());
      ParallelFor(static_cast<int>(orders_.size()), threads_, {}, [&](int i) {
        const OrderTable& table = Table(orders_[i]);
        for (const CribHit& hit : hits[i]) {
          Candidate c;
          c.order = orders_[i];
          c.start = hit.start;
          c.plug = Complete(hit.img, c.locked);
          c.rank = PartialScore(table.row(hit.start + 1), hit);
          ranked[i].push_back(c);
        }
      });
      std::vector<Candidate> candidates;
      for (auto& v : ranked) candidates.insert(candidates.end(), v.begin(), v.end());
      if (candidates.empty()) continue;
      anyHit = true;
      // The best ranked hits, as many as the last round climbs, kept for
      // the later rounds.
      const std::size_t keep =
          std::min<std::size_t>(candidates.size(), firstClimbed << (kCribRounds - 1));
      std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(keep),
                        candidates.end(), RankBefore);
      candidates.resize(keep);
      pools.push_back(std::move(candidates));
      if (climbPool(pools.back(), 0)) break;
    }
    // Nothing convincing: climb again, more hits with more restarts a round.
    for (int round = 1; round < kCribRounds && !found && !timeUp; ++round) {
      for (const auto& pool : pools) {
        if (deadline_.passed()) {
          timeUp = true;
          break;
        }
        if (climbPool(pool, round)) break;
      }
    }
    if (timeUp) result.limit = "time limit reached";
    if (!anyHit && result.limit.empty()) {
      result.limit = "no rotor setting fits the crib";
      return result;
    }
    Conclude(result, anyClimbed ? &best : nullptr, bar);
    if (result.found) result.limit.clear();
    return result;
  }

  // How English the letters look that the crib's part of the plugboard
  // already fixes: log-likelihood against random letters.
  double PartialScore(const std::uint8_t* rows, const CribHit& hit) const {
    std::array<std::uint8_t, kLetters> inv;
    inv.fill(kUnset);
    for (int i = 0; i < kLetters; ++i) {
      if (hit.img[i] != kUnset) inv[hit.img[i]] = static_cast<std::uint8_t>(i);
    }
    double score = 0;
    const double uniform = std::log10(1.0 / kLetters);
    for (std::size_t k = 0; k < cipher_.size(); ++k) {
      const std::uint8_t a = hit.img[cipher_[k]];
      if (a == kUnset) continue;
      const std::uint8_t p = inv[rows[26 * k + a]];
      if (p == kUnset) continue;
      score += english_.unigram(p) - uniform;
    }
    return score;
  }

  FindResult CipherOnly() {
    const int n = static_cast<int>(cipher_.size());
    const int m = std::min(n, kRankLetters);
    // Stage 1: every setting with a straight plugboard, ranked by how
    // unevenly the letters leaving the rotors fall (index of coincidence;
    // the plugboard's way out only renames letters, which this ignores).
    // With a few plugboard pairs the true setting is near the top; with ten
    // it may be anywhere in the first tenth, so this only sets the order in
    // which stage 2 looks at the settings.
    std::vector<int> offsets(m);
    for (int k = 0; k < m; ++k) offsets[k] = 26 * (k + 1) + cipher_[k];
    const int count = options_.startCount;
    std::vector<Ranked> ranked(orders_.size() * static_cast<std::size_t>(count));
    ParallelFor(static_cast<int>(orders_.size()), threads_, Ticker("rank"), [&](int i) {
      const OrderTable& table = Table(orders_[i]);
      Ranked* out = ranked.data() + static_cast<std::size_t>(i) * count;
      for (int j = 0; j < count; ++j) {
        const int s = options_.firstStart + j;
        std::array<int, kLetters> hist{};
        const std::uint8_t* base = table.row(s);
        for (int k = 0; k < m; ++k) ++hist[base[offsets[k]]];
        std::int32_t score = 0;
        for (const int h : hist) score += h * (h - 1);
        out[j] = {score, i, s};
      }
    });
    settingsTried_ += ranked.size();
    lettersTried_ += ranked.size() * static_cast<std::uint64_t>(m);
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) {
      if (x.score != y.score) return x.score > y.score;
      if (x.order != y.order) return x.order < y.order;
      return x.start < y.start;
    });

    // Stage 2, a chunk of settings at a time in that order: bend each
    // setting's plugboard way in towards the highest index of coincidence.
    // The bent index tells the true setting from the others far better than
    // the straight one. Stage 3: the few best of the chunk are climbed on
    // quadgrams, until one reads as English.
    FindResult result;
    result.threshold = english_.threshold(kFoundFraction);
    const double bar = result.threshold * Quadgrams();
    Candidate best;
    bool any = false;
    std::vector<Candidate> chunk;
    // Plugboards of pairs first, as people mostly wire them, over the part of
    // the ranking where the true setting nearly always is; then any
    // permutation, whose climbs stall more often, over all of it; then pairs
    // over the rest.
    const std::size_t head = ranked.size() / kPairsFirstPart;
    struct Pass {
      bool pairs;
      std::size_t first;
      std::size_t last;
    };
    for (const Pass& pass :
         {Pass{true, 0, head}, Pass{false, 0, ranked.size()}, Pass{true, head, ranked.size()}}) {
      const bool pairs = pass.pairs;
      std::size_t size = kFirstChunk;
      for (std::size_t from = pass.first; from < pass.last && !(any && best.score >= bar);
           from += size, size = std::min(2 * size, kChunk)) {
        if (deadline_.passed()) {
          result.limit = "time limit reached";
          break;
        }
        const std::size_t end = std::min(pass.last, from + size);
        chunk.assign(end - from, Candidate{});
        ParallelFor(static_cast<int>(chunk.size()), threads_, {}, [&](int i) {
          const Ranked& r = ranked[from + i];
          Candidate& c = chunk[i];
          c.order = orders_[r.order];
          c.start = r.start;
          c.plug = Identity();
          const std::uint8_t* rows = Table(c.order).row(c.start + 1);
          c.rank = pairs ? IocClimbPairs(rows, m, cipher_.data(), c.plug)
                         : IocClimb(rows, m, cipher_.data(), c.plug);
        });
        lettersTried_ += chunk.size() * static_cast<std::uint64_t>(m);
        const std::size_t keep = std::min<std::size_t>(kClimbedPerChunk, chunk.size());
        std::partial_sort(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(keep),
                          chunk.end(), RankBefore);
        ParallelFor(static_cast<int>(keep), threads_, {}, [&](int i) {
          Candidate& c = chunk[i];
          const std::uint8_t* rows = Table(c.order).row(c.start + 1);
          Climber climber(rows, cipher_.data(), n);
          std::mt19937_64 rng(
              Mix(options_.seed ^ Mix(static_cast<std::uint64_t>(c.order) * kPositions +
                                      static_cast<std::uint64_t>(c.start))));
          // The coincidence climb from the straight plugboard often stops
          // short with a permutation; from random ones, the best climb mostly
          // has every letter the quadgrams need.
          for (int t = 0; !pairs && t < kCoincidenceRestarts; ++t) {
            Plug p = Identity();
            std::shuffle(p.begin(), p.end(), rng);
            const double v = IocClimb(rows, m, cipher_.data(), p);
            if (v > c.rank) {
              c.rank = v;
              c.plug = p;
            }
          }
          c.score = climber.ClimbWithRestarts(c.plug, 0, kTextRestarts, rng, bar);
        });
        lettersTried_ += keep * static_cast<std::uint64_t>(n);
        for (std::size_t i = 0; i < keep; ++i) {
          if (!any || chunk[i].score > best.score) best = chunk[i];
          any = true;
        }
        Report(pairs ? "english, pairs" : "english, any plugboard",
               static_cast<double>(end - pass.first) / (pass.last - pass.first));
      }
      if (deadline_.passed() || (any && best.score >= bar)) break;
    }
    Conclude(result, any ? &best : nullptr, bar);
    return result;
  }

  // Hill-climbs the plugboard's way in on the index of coincidence of the
  // letters leaving the rotors; returns that index (as the sum of h(h-1)).
  static double IocClimb(const std::uint8_t* rows, int m, const std::uint8_t* cipher, Plug& a) {
    thread_local Bins bins;
    bins.Fill(rows, m, cipher, a);
    std::int64_t score = bins.Sum();
    bool improved = true;
    while (improved) {
      improved = false;
      for (int i = 0; i < kLetters; ++i) {
        for (int j = i + 1; j < kLetters; ++j) {
          Bins::Row d{};
          bins.Move(d, i, a[i], a[j]);
          bins.Move(d, j, a[j], a[i]);
          const std::int64_t delta = bins.Gain(d);
          if (delta > 0) {
            std::swap(a[i], a[j]);
            bins.Apply(d);
            score += delta;
            improved = true;
          }
        }
      }
    }
    return static_cast<double>(score);
  }

  // The same over plugboards of pairs: `a` is and stays an involution, and a
  // step connects two letters, parts them, or re-pairs them with their
  // partners, the steps a person makes at a plugboard of cords.
  static double IocClimbPairs(const std::uint8_t* rows, int m, const std::uint8_t* cipher,
                              Plug& a) {
    thread_local Bins bins;
    bins.Fill(rows, m, cipher, a);
    std::int64_t score = bins.Sum();
    struct Change {
      std::uint8_t letter;
      std::uint8_t image;
    };
    auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    Bins::Row d{};
    Bins::Row bestD{};
    bool improved = true;
    while (improved) {
      improved = false;
      for (int i = 0; i < kLetters; ++i) {
        for (int j = i + 1; j < kLetters; ++j) {
          const int x = a[i];
          const int y = a[j];
          std::array<std::array<Change, 4>, 3> moves;
          std::array<int, 3> sizes{};
          int count = 0;
          if (x == j) {
            moves[count] = {{{u8(i), u8(i)}, {u8(j), u8(j)}}};
            sizes[count++] = 2;
          } else if (x == i && y == j) {
            moves[count] = {{{u8(i), u8(j)}, {u8(j), u8(i)}}};
            sizes[count++] = 2;
          } else if (y == j) {  // i is plugged to x
            moves[count] = {{{u8(i), u8(j)}, {u8(j), u8(i)}, {u8(x), u8(x)}}};
            sizes[count++] = 3;
            moves[count] = {{{u8(x), u8(j)}, {u8(j), u8(x)}, {u8(i), u8(i)}}};
            sizes[count++] = 3;
          } else if (x == i) {  // j is plugged to y
            moves[count] = {{{u8(i), u8(j)}, {u8(j), u8(i)}, {u8(y), u8(y)}}};
            sizes[count++] = 3;
            moves[count] = {{{u8(i), u8(y)}, {u8(y), u8(i)}, {u8(j), u8(j)}}};
            sizes[count++] = 3;
          } else {  // both plugged, to others
            moves[count] = {{{u8(i), u8(j)}, {u8(j), u8(i)}, {u8(x), u8(y)}, {u8(y), u8(x)}}};
            sizes[count++] = 4;
            moves[count] = {{{u8(i), u8(y)}, {u8(y), u8(i)}, {u8(j), u8(x)}, {u8(x), u8(j)}}};
            sizes[count++] = 4;
            moves[count] = {{{u8(i), u8(j)}, {u8(j), u8(i)}, {u8(x), u8(x)}, {u8(y), u8(y)}}};
            sizes[count++] = 4;
          }
          std::int64_t best = 0;
          int pick = -1;
          for (int k = 0; k < count; ++k) {
            d.fill(0);
            for (int c = 0; c < sizes[k]; ++c) {
              const Change& ch = moves[k][c];
              if (a[ch.letter] != ch.image) bins.Move(d, ch.letter, a[ch.letter], ch.image);
            }
            const std::int64_t delta = bins.Gain(d);
            if (delta > best) {
              best = delta;
              pick = k;
              bestD = d;
            }
          }
          if (pick >= 0) {
            for (int c = 0; c < sizes[pick]; ++c) a[moves[pick][c].letter] = moves[pick][c].image;
            bins.Apply(bestD);
            score += best;
            improved = true;
          }
        }
      }
    }
    return static_cast<double>(score);
  }

  const MachineLetters& cipher_;
  const FindOptions& options_;
  const English& english_;
  std::vector<int> orders_;
  Deadline deadline_;
  int threads_ = 1;
  std::mutex tablesMutex_;
  std::array<std::unique_ptr<OrderTable>, 60> tables_;
  std::uint64_t settingsTried_ = 0;
  std::uint64_t lettersTried_ = 0;
};

}  // namespace

std::array<int, kSlots> RotorOrder(int index) {
  int i = 0;
  for (int a = 0; a < kRotorTypes; ++a) {
    for (int b = 0; b < kRotorTypes; ++b) {
      for (int c = 0; c < kRotorTypes; ++c) {
        if (a == b || a == c || b == c) continue;
        if (i++ == index) return {a, b, c};
      }
    }
  }
  return {0, 1, 2};
}

Alphabet Settings::alphabet() const {
  Alphabet a = InitialAlphabet();
  for (int i = 0; i < kLetters; ++i) a[i] = static_cast<char>('A' + plug[i]);
  return a;
}

std::string Settings::options() const {
  return FormatSettings(machineSettings());
}

MachineSettings Settings::machineSettings() const {
  return {.rotors = rotors, .positions = positions(), .plugboard = alphabet()};
}

MachineLetters Decipher(const Settings& settings, const MachineLetters& cipher) {
  Machine machine;
  machine.applySettings(settings.machineSettings());
  MachineLetters out;
  out.reserve(cipher.size());
  for (const auto c : cipher)
    out.push_back(
        static_cast<std::uint8_t>(machine.EncipherLetter(static_cast<char>('A' + c)) - 'A'));
  return out;
}

FindResult Find(const MachineLetters& cipher, const FindOptions& options) {
  Search search(cipher, options);
  return search.Run();
}

}  // namespace zerbin::search

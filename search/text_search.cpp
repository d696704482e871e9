// SPDX-License-Identifier: MIT
// Stage 1 ranks every setting with a straight plugboard by the index of
// coincidence of the letters leaving the rotors. Stage 2, a chunk of settings
// at a time in that order, bends each setting's plugboard way in towards the
// highest index of coincidence (from the straight plugboard, or from one
// built letter by letter on the same index), which tells the true setting
// from the others far better than the straight one. Stage 3 climbs the few
// best of each chunk on quadgrams, until one reads as English.
#include "search/text_search.h"

#include <algorithm>

#include "search/parallel.h"

namespace zerbin::search {

namespace {

constexpr int kRankLetters = 2000;  // letters the coincidence stages look at
// Settings whose plugboard is bent on coincidence at a time: the first chunk
// small, so a clear message is found at once, doubling up to kChunk.
constexpr std::size_t kFirstChunk = 512;
constexpr std::size_t kChunk = 8192;
constexpr int kClimbedPerChunk = 4;         // of each chunk, climbed on quadgrams
constexpr std::size_t kPairsFirstPart = 5;  // the first fifth of the ranking tried with pairs first
constexpr int kCoincidenceRestarts = 10;    // for those, from random plugboards
constexpr int kTextRestarts = 8;
// With every letter or nearly every letter paired, the coincidence climb from
// the straight plugboard often stops far short, and the true setting's bent
// index then looks like any other's. The last passes climb from a built
// plugboard and from a random plugboard of 13 pairs instead, and the better
// climb mostly reaches it (on tuning text at 200 letters with 13 pairs, the
// straight start reached it for 7 messages of 20, the built one for 15, a
// random one for about 2 in 5).
constexpr int kPairRestarts = 1;

// A setting's place in the first ranking: its straight plugboard's index of
// coincidence, the index into the orders searched, the start.
struct Ranked {
  std::int32_t score;
  std::int32_t order;
  std::int32_t start;
};

// A stretch of the ranking, climbed with plugboards of pairs or with any
// permutation.
struct Pass {
  bool pairs;
  int restarts;  // coincidence climbs of pairs from random plugboards, per setting
  std::size_t first;
  std::size_t last;
};

class TextSearch {
 public:
  explicit TextSearch(SearchContext& context)
      : c_(context), n_(context.length()), m_(std::min(n_, kRankLetters)) {}

  // The first chunk of the first pass only.
  FindResult Glance() {
    return Search(std::vector{Pass{true, 0, 0, std::min(kFirstChunk, SettingsSearched())}});
  }

  FindResult Run() {
    // Plugboards of pairs first, as people mostly wire them, over the part of
    // the ranking where the true setting of a few pairs nearly always is;
    // then any permutation, whose climbs stall more often, over all of it;
    // then pairs over the rest, and over the first part again, each setting
    // climbed from a built and from a random plugboard instead, for
    // plugboards with every letter or nearly every letter paired (the
    // straight ranking says nothing about them, and their climbs from the
    // straight plugboard stall).
    const std::size_t settings = SettingsSearched();
    const std::size_t head = settings / kPairsFirstPart;
    return Search(std::vector{Pass{true, 0, 0, head}, Pass{false, 0, 0, settings},
                              Pass{true, kPairRestarts, head, settings},
                              Pass{true, kPairRestarts, 0, head}});
  }

 private:
  // Ranks every setting, then runs the passes until one reads as English.
  FindResult Search(const std::vector<Pass>& passes) {
    double plan = RankWork();
    for (const Pass& pass : passes) plan += PassWork(pass);
    c_.SetPlan(plan);

    RankStraight();
    FindResult result;
    for (const Pass& pass : passes) {
      RunPass(pass);
      if (Convincing()) break;
      if (c_.deadline.passed()) {
        result.limit = Deadline::kReached;
        break;
      }
    }
    c_.Conclude(result, best_);
    return result;
  }

  bool Convincing() const { return best_ && *best_->margin >= 0; }

  // The work of each step, in letter operations, for the progress report.
  std::size_t SettingsSearched() const {
    std::size_t settings = 0;
    for (const OrderStarts& run : c_.starts) settings += static_cast<std::size_t>(run.count);
    return settings;
  }
  double RankWork() const { return static_cast<double>(SettingsSearched()) * m_; }
  double ScreenWork(bool pairs) const {
    // A coincidence climb: the bins, then a few rounds of 325 trial changes.
    const double climb = 26.0 * m_ + 30000;
    // A quadgram climb: a few rounds of 325 trial swaps over the text, per restart.
    const double quadgrams = 1625.0 * n_ * (kTextRestarts + 1);
    return kClimbedPerChunk * (quadgrams + (pairs ? 0 : kCoincidenceRestarts * climb));
  }
  double ChunkWork(const Pass& pass, std::size_t settings) const {
    return static_cast<double>(settings) * (1 + pass.restarts) * (26.0 * m_ + 30000) +
           ScreenWork(pass.pairs);
  }
  double PassWork(const Pass& pass) const {
    double work = 0;
    std::size_t size = kFirstChunk;
    for (std::size_t from = pass.first; from < pass.last;
         from += size, size = std::min(2 * size, kChunk))
      work += ChunkWork(pass, std::min(pass.last, from + size) - from);
    return work;
  }

  // Stage 1: every setting with a straight plugboard, ranked by how unevenly
  // the letters leaving the rotors fall (the plugboard's way out only renames
  // letters, which this ignores). With a few plugboard pairs the true setting
  // is near the top; with ten it may be anywhere in the first tenth, so this
  // only sets the order in which stage 2 looks at the settings.
  void RankStraight() {
    std::vector<int> offsets(m_);
    for (int k = 0; k < m_; ++k) offsets[k] = 26 * (k + 1) + c_.cipher[k];
    std::vector<std::size_t> begin;  // of each order's settings in ranked_
    for (const OrderStarts& run : c_.starts) {
      begin.push_back(ranked_.size());
      ranked_.resize(ranked_.size() + static_cast<std::size_t>(run.count));
    }
    ParallelFor(static_cast<int>(c_.orders.size()), c_.threads,
                c_.Ticker("ranking settings", 0, RankWork()), [&](int i) {
                  if (c_.deadline.passed()) return;
                  const OrderTable& table = c_.Table(c_.orders[i]);
                  Ranked* out = ranked_.data() + begin[i];
                  for (int j = 0; j < c_.starts[i].count; ++j) {
                    const int s = (c_.starts[i].first + j) % kPositions;
                    std::array<int, kLetters> hist{};
                    const std::uint8_t* base = table.row(s);
                    for (int k = 0; k < m_; ++k) ++hist[base[offsets[k]]];
                    std::int32_t score = 0;
                    for (const int h : hist) score += h * (h - 1);
                    out[j] = {score, i, s};
                  }
                });
    c_.settingsTried += ranked_.size();
    c_.lettersTried += ranked_.size() * static_cast<std::uint64_t>(m_);
    std::sort(ranked_.begin(), ranked_.end(), [](const Ranked& x, const Ranked& y) {
      if (x.score != y.score) return x.score > y.score;
      if (x.order != y.order) return x.order < y.order;
      return x.start < y.start;
    });
    done_ = RankWork();
  }

  void RunPass(const Pass& pass) {
    std::size_t size = kFirstChunk;
    for (std::size_t from = pass.first; from < pass.last && !Convincing();
         from += size, size = std::min(2 * size, kChunk)) {
      if (c_.deadline.passed()) break;
      const std::size_t end = std::min(pass.last, from + size);
      ScreenChunk(pass, from, end);
      done_ += ChunkWork(pass, end - from);
      c_.Report(pass.pairs ? "plugboard pairs" : "any plugboard", done_);
    }
  }

  // Stage 2 and 3 over ranked settings from..end-1.
  void ScreenChunk(const Pass& pass, std::size_t from, std::size_t end) {
    const bool pairs = pass.pairs;
    chunk_.assign(end - from, Candidate{});
    ParallelFor(static_cast<int>(chunk_.size()), c_.threads, {}, [&](int i) {
      if (c_.deadline.passed()) return;  // a chunk's climbs take up to a second
      const Ranked& r = ranked_[from + i];
      Candidate& cand = chunk_[i];
      cand.order = c_.orders[r.order];
      cand.start = r.start;
      cand.plug = Identity();
      const std::uint8_t* rows = c_.Table(cand.order).row(cand.start + 1);
      cand.rank = pairs ? BendPairs(rows, pass.restarts, cand)
                        : IocBuildAndClimb(rows, m_, c_.cipher.data(), cand.plug, false);
    });
    c_.lettersTried += chunk_.size() * static_cast<std::uint64_t>(m_);
    const std::size_t keep = std::min<std::size_t>(kClimbedPerChunk, chunk_.size());
    std::partial_sort(chunk_.begin(), chunk_.begin() + static_cast<std::ptrdiff_t>(keep),
                      chunk_.end(), RankBefore);
    ParallelFor(static_cast<int>(keep), c_.threads, {},
                [&](int i) { ClimbQuadgrams(chunk_[i], pairs); });
    c_.lettersTried += keep * static_cast<std::uint64_t>(n_);
    for (std::size_t i = 0; i < keep; ++i) {
      if (Better(chunk_[i], best_)) best_ = chunk_[i];
    }
  }

  // The best coincidence climb over plugboards of pairs: from the straight
  // plugboard in the first pass; in the later ones, for plugboards with every
  // letter or nearly every letter paired, from a built plugboard and from
  // random ones with every letter paired.
  double BendPairs(const std::uint8_t* rows, int restarts, Candidate& cand) const {
    double best = restarts == 0 ? IocClimbPairs(rows, m_, c_.cipher.data(), cand.plug)
                                : IocBuildAndClimb(rows, m_, c_.cipher.data(), cand.plug, true);
    std::mt19937_64 rng(
        Mix(c_.options.seed ^ Mix(0xb0a7dULL + static_cast<std::uint64_t>(cand.order) * kPositions +
                                  static_cast<std::uint64_t>(cand.start))));
    for (int t = 0; t < restarts; ++t) {
      Plug order = Identity();
      std::shuffle(order.begin(), order.end(), rng);
      Plug p{};
      for (int i = 0; i < kLetters; i += 2) {  // the shuffled letters paired two by two
        p[order[i]] = order[i + 1];
        p[order[i + 1]] = order[i];
      }
      const double v = IocClimbPairs(rows, m_, c_.cipher.data(), p);
      if (v > best) {
        best = v;
        cand.plug = p;
      }
    }
    return best;
  }

  void ClimbQuadgrams(Candidate& cand, bool pairs) {
    if (c_.deadline.passed()) return;  // left unjudged
    const std::uint8_t* rows = c_.Table(cand.order).row(cand.start + 1);
    Climber climber(rows, c_.cipher.data(), n_, &c_.deadline);
    std::mt19937_64 rng(
        Mix(c_.options.seed ^ Mix(static_cast<std::uint64_t>(cand.order) * kPositions +
                                  static_cast<std::uint64_t>(cand.start))));
    // The coincidence climb from the straight plugboard often stops short
    // with a permutation; from random ones, the best climb mostly has every
    // letter the quadgrams need.
    for (int t = 0; !pairs && t < kCoincidenceRestarts; ++t) {
      Plug p = Identity();
      std::shuffle(p.begin(), p.end(), rng);
      const double v = IocClimb(rows, m_, c_.cipher.data(), p);
      if (v > cand.rank) {
        cand.rank = v;
        cand.plug = p;
      }
    }
    cand.score = climber.ClimbWithRestarts(cand.plug, 0, kTextRestarts, rng, c_.bar());
    c_.Judge(cand);
    if (*cand.margin >= 0) c_.Polish(cand, climber, rng);
  }

  SearchContext& c_;
  const int n_;
  const int m_;
  std::vector<Ranked> ranked_;
  std::vector<Candidate> chunk_;
  std::optional<Candidate> best_;
  double done_ = 0;  // work done, for the progress report
};

}  // namespace

FindResult SearchCipherText(SearchContext& context) {
  return TextSearch(context).Run();
}

FindResult GlanceAtCipherText(SearchContext& context) {
  return TextSearch(context).Glance();
}

}  // namespace zerbin::search

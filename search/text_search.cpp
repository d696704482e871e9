// SPDX-License-Identifier: MIT
// Stage 1 ranks every setting with a straight plugboard by the index of
// coincidence of the letters leaving the rotors. Stage 2, a chunk of settings
// at a time in that order, bends each setting's plugboard way in towards the
// highest index of coincidence (from the straight plugboard, or from one
// built letter by letter on the same index), which tells the true setting
// from the others far better than the straight one. Stage 3 climbs the best
// of each chunk once on quadgrams, and stage 4 climbs the few best of those
// again with restarts, until one reads as English.
#include "search/text_search.h"

#include <algorithm>
#include <bit>

#include "search/parallel.h"

namespace zerbin::search {

namespace {

constexpr int kRankLetters = 2000;  // letters the coincidence stages look at
// Settings whose plugboard is bent on coincidence at a time: the first chunk
// small, so a clear message is found at once, doubling up to kChunk.
constexpr std::size_t kFirstChunk = 512;
constexpr std::size_t kChunk = 8192;
// A glance, beside a crib, takes the first three chunks. With the first
// alone, two of eight tuning messages of 100 letters with five pairs and a
// 12-letter crib anywhere were left to the crib search, which took 69 and
// 77 s to find them; the search without a crib found both in its second or
// third chunk, in 0.2 s, and so does the glance now. When it finds nothing
// it costs a tenth of a second more.
constexpr std::size_t kGlanced = kFirstChunk + 2 * kFirstChunk + 4 * kFirstChunk;
// Of each chunk, climbed once on quadgrams: in short texts the true
// setting's bent index is often not the chunk's highest but seldom far down,
// and once climbed it reads as English where the others read as noise.
constexpr std::size_t kSortedPerChunk = 64;
constexpr int kClimbedPerChunk = 4;  // of those, climbed with restarts and judged
// From this many letters on, a text is long: its climbs over any
// permutation need fewer starts, and reach plugboards of pairs as well.
constexpr int kLongText = 380;
// The part of the ranking tried with pairs first: the first fifth, or in a
// long text the first fiftieth. There a setting of ten pairs ranked further
// down is found early in the pass over any permutation, and a longer first
// pass only delays plugboards of many pairs, which the straight ranking
// does not place. On tuning text at 350 and 400 letters, of 12 messages with ten
// pairs ranked past the first fiftieth, the pass over any permutation
// reached all 12; and at 400 letters, 13 pairs took a median of 11 s (18 s
// with the first fifth), any permutation 18 s (30 s), ten pairs 0.9 s (0.8).
constexpr std::size_t kPairsFirstPart = 5;
constexpr std::size_t kPairsFirstPartLong = 50;
constexpr int kCoincidenceRestarts = 10;  // any permutation: from random plugboards
// With any permutation the coincidence climb from the built plugboard stalls
// short of the true one on about half the messages of 200 letters, and the
// true setting then ranks low in its chunk; each setting's climb therefore
// also starts from six random plugboards, which costs little more, as the
// bins are filled once. On tuning text at 200 letters, of 20 messages the
// true setting ranked among a chunk's best and read as English after one
// quadgram climb for 10 from the built plugboard alone, for 16 with six
// random starts beside it, for 15 with twelve. Longer texts need fewer (three
// starts make four climbs a setting, where six make seven): at
// 400 letters (any permutation, or 13 pairs) the true setting ranked first in
// its chunk and its climb reached the true plugboard for 47 of 50 messages
// with no random start, 48 with one, 49 with two, all 50 with three. Shorter
// texts are less sure: at 350 letters, one message of 40 needed five, and at
// 300 one of 10 needed three.
constexpr int kPermutationRestarts = 6;
constexpr int kLongTextRestarts = 3;
constexpr int kTextRestarts = 8;
// Whether the climbs over any permutation reach the true plugboard depends
// on their random starts, and at 200 letters four passes that find nothing
// end after 80 to 100 s on two cores, where a limit of two minutes or more
// leaves time for more. So when they find nothing, any permutation is tried
// once more over the whole ranking with fresh random starts, the best 32 of
// each chunk climbed on quadgrams (the pass mark counts them). On 12
// messages of 200 letters of tuning text with any permutation, the four
// passes missed 3, each ending after 80 to 90 s; the retry found 2 of them,
// at 87 and 105 s. It costs about as much as the first pass over any
// permutation: the coincidence climbs of every setting dominate.
constexpr std::size_t kRetriedPerChunk = 32;

// A setting's place in the first ranking: its straight plugboard's index of
// coincidence, the index into the orders searched, the start.
struct Ranked {
  std::int32_t score;
  std::int32_t order;
  std::int32_t start;
};

// Where the coincidence climbs over pairs start. With every letter or nearly
// every letter paired, the climb from the straight plugboard often stops far
// short, and the true setting's bent index then looks like any other's; the
// climb from a built plugboard mostly reaches it, but misses more often with
// fewer pairs. On tuning text at 200 letters, of 30 messages, the true
// plugboard was reached with 13 pairs by 9 straight starts, 24 built ones and
// 26 of the better of the two; with 10 pairs by 29, 24 and 30.
enum Starts : std::uint8_t { kStraight = 1, kBuilt = 2 };

// A stretch of the ranking, climbed with plugboards of pairs (from the
// starts given) or with any permutation; a retry varies the random starts
// and climbs fewer of each chunk on quadgrams.
struct Pass {
  bool pairs;
  std::uint8_t starts;
  std::size_t first;
  std::size_t last;
  bool retry = false;
};

class TextSearch {
 public:
  explicit TextSearch(SearchContext& context)
      : c_(context), n_(context.length()), m_(std::min(n_, kRankLetters)) {}

  // The first chunks of the first pass only.
  FindResult Glance() {
    return Search(std::vector{Pass{true, kStraight, 0, std::min(kGlanced, SettingsSearched())}});
  }

  FindResult Run() {
    // Plugboards of pairs first, as people mostly wire them, over the part of
    // the ranking where the true setting of a few pairs nearly always is;
    // then any permutation, whose climbs are cheap, over all of it; then
    // pairs over the rest, from both starts, and over the first part again
    // from a built plugboard, for plugboards with many pairs (the straight
    // ranking says little about them, and their climbs from the straight
    // plugboard stall).
    const std::size_t settings = SettingsSearched();
    const std::size_t head = settings / (n_ >= kLongText ? kPairsFirstPartLong : kPairsFirstPart);
    return Search(std::vector{Pass{true, kStraight, 0, head}, Pass{false, 0, 0, settings},
                              Pass{true, kStraight | kBuilt, head, settings},
                              Pass{true, kBuilt, 0, head}, Pass{false, 0, 0, settings, true}});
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

  static std::size_t SortedPerChunk(const Pass& pass) {
    return pass.retry ? kRetriedPerChunk : kSortedPerChunk;
  }

  int PermutationRestarts() const {
    return n_ >= kLongText ? kLongTextRestarts : kPermutationRestarts;
  }

  // The work of each step, in letter operations, for the progress report.
  std::size_t SettingsSearched() const {
    std::size_t settings = 0;
    for (const OrderStarts& run : c_.starts) settings += static_cast<std::size_t>(run.count);
    return settings;
  }
  double RankWork() const { return static_cast<double>(SettingsSearched()) * m_; }
  // A coincidence climb: the bins, then a few rounds of 325 trial changes.
  double CoincidenceWork() const { return 26.0 * m_ + 30000; }
  double ScreenWork(const Pass& pass, std::size_t settings) const {
    // A quadgram climb: a few rounds of 325 trial swaps over the text.
    const double quadgrams = 1625.0 * n_;
    const bool pairs = pass.pairs;
    const double sorted = static_cast<double>(std::min(SortedPerChunk(pass), settings));
    // (A pair climb tries about twice the plugboards of a climb by swaps.)
    return sorted *
               (pairs ? 4 * quadgrams : 2 * quadgrams + kCoincidenceRestarts * CoincidenceWork()) +
           kClimbedPerChunk * quadgrams * kTextRestarts;
  }
  double ChunkWork(const Pass& pass, std::size_t settings) const {
    const int climbs = pass.pairs ? std::popcount(pass.starts) : 1 + PermutationRestarts();
    return static_cast<double>(settings) * climbs * CoincidenceWork() + ScreenWork(pass, settings);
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
    retry_ = pass.retry;
    std::size_t size = kFirstChunk;
    for (std::size_t from = pass.first; from < pass.last && !Convincing();
         from += size, size = std::min(2 * size, kChunk)) {
      if (c_.deadline.passed()) break;
      const std::size_t end = std::min(pass.last, from + size);
      ScreenChunk(pass, from, end);
      done_ += ChunkWork(pass, end - from);
      c_.Report(pass.pairs   ? "plugboard pairs"
                : pass.retry ? "any plugboard, again"
                             : "any plugboard",
                done_);
    }
  }

  // Stages 2 to 4 over ranked settings from..end-1.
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
      cand.rank = pairs ? BendPairs(rows, pass.starts, cand)
                        : IocBuildAndClimb(rows, m_, c_.cipher.data(), cand.plug, false,
                                           PermutationRestarts(), Rng(cand)());
    });
    c_.lettersTried += chunk_.size() * static_cast<std::uint64_t>(m_);
    const std::size_t sorted = std::min(SortedPerChunk(pass), chunk_.size());
    std::partial_sort(chunk_.begin(), chunk_.begin() + static_cast<std::ptrdiff_t>(sorted),
                      chunk_.end(), RankBefore);
    ParallelFor(static_cast<int>(sorted), c_.threads, {},
                [&](int i) { ClimbOnce(chunk_[i], pairs); });
    // Best quadgram score first; ties as the ranking.
    for (std::size_t i = 0; i < sorted; ++i) chunk_[i].rank = chunk_[i].score.value_or(-1e300);
    const std::size_t keep = std::min<std::size_t>(kClimbedPerChunk, sorted);
    std::partial_sort(chunk_.begin(), chunk_.begin() + static_cast<std::ptrdiff_t>(keep),
                      chunk_.begin() + static_cast<std::ptrdiff_t>(sorted), RankBefore);
    ParallelFor(static_cast<int>(keep), c_.threads, {}, [&](int i) { ClimbQuadgrams(chunk_[i]); });
    c_.lettersTried += (sorted + keep) * static_cast<std::uint64_t>(n_);
    for (std::size_t i = 0; i < keep; ++i) {
      if (Better(chunk_[i], best_)) best_ = chunk_[i];
    }
  }

  // The better coincidence climb over plugboards of pairs from the starts given.
  double BendPairs(const std::uint8_t* rows, std::uint8_t starts, Candidate& cand) const {
    double best = -1;
    if ((starts & kStraight) != 0) best = IocClimbPairs(rows, m_, c_.cipher.data(), cand.plug);
    if ((starts & kBuilt) != 0) {
      Plug built{};
      const double v = IocBuildAndClimb(rows, m_, c_.cipher.data(), built, true);
      if (v > best) {
        best = v;
        cand.plug = built;
      }
    }
    return best;
  }

  // A setting's random starts and kicks, others in a retry.
  std::mt19937_64 Rng(const Candidate& cand) const {
    constexpr std::uint64_t kRetryKey = 0x7e7f0000ULL;
    const std::uint64_t setting = static_cast<std::uint64_t>(cand.order) * kPositions +
                                  static_cast<std::uint64_t>(cand.start);
    return std::mt19937_64(Mix(c_.options.seed ^ Mix(setting) ^ (retry_ ? Mix(kRetryKey) : 0)));
  }

  // Stage 3: one quadgram climb from the bent plugboard. With pairs it is a
  // climb over pairs: in a short text the climb by swaps stalls far below
  // English from the bent plugboard and from the straight one alike, where
  // the pair climb reaches the true plugboard from one or the other (on
  // tuning text at 100 letters, for 4 of 8 true settings with 5 or 10 pairs
  // against none). And in a short text bending finds pairs that raise the
  // index where there are none (a 100-letter message with a straight
  // plugboard came out with several), so with pairs the straight plugboard
  // is climbed as well, and the better climb kept. With any permutation the
  // coincidence climb from the built plugboard often stops short, and in a
  // short text a higher index is no surer sign of the true plugboard; so the
  // best of ten climbs from random plugboards is climbed on quadgrams as
  // well, and the better climb kept.
  void ClimbOnce(Candidate& cand, bool pairs) {
    if (c_.deadline.passed()) return;  // left unclimbed
    const std::uint8_t* rows = c_.Table(cand.order).row(cand.start + 1);
    Climber climber(rows, c_.cipher.data(), n_, &c_.deadline);
    if (pairs) {
      cand.score = climber.ClimbPairs(cand.plug);
      Plug straight = Identity();
      if (straight == cand.plug) return;
      const double score = climber.ClimbPairs(straight);
      if (score > *cand.score) {
        cand.score = score;
        cand.plug = straight;
      }
      return;
    }
    cand.score = climber.Climb(cand.plug, 0);
    std::mt19937_64 rng = Rng(cand);
    Plug other{};
    double bent = -1;
    for (int t = 0; t < kCoincidenceRestarts; ++t) {
      Plug p = Identity();
      std::shuffle(p.begin(), p.end(), rng);
      const double v = IocClimb(rows, m_, c_.cipher.data(), p);
      if (v > bent) {
        bent = v;
        other = p;
      }
    }
    const double score = climber.Climb(other, 0);
    if (score > *cand.score) {
      cand.score = score;
      cand.plug = other;
    }
  }

  // Stage 4: climbs again with restarts, and judges.
  void ClimbQuadgrams(Candidate& cand) {
    if (c_.deadline.passed() || !cand.score) return;  // left unjudged
    const std::uint8_t* rows = c_.Table(cand.order).row(cand.start + 1);
    Climber climber(rows, c_.cipher.data(), n_, &c_.deadline);
    std::mt19937_64 rng = Rng(cand);
    cand.score = climber.ClimbWithRestarts(cand.plug, 0, kTextRestarts, rng, c_.bar());
    c_.Judge(cand);
    if (*cand.promise >= 0) c_.Polish(cand, climber, rng);
  }

  SearchContext& c_;
  const int n_;
  const int m_;
  std::vector<Ranked> ranked_;
  std::vector<Candidate> chunk_;
  std::optional<Candidate> best_;
  bool retry_ = false;  // the pass under way is a retry
  double done_ = 0;     // work done, for the progress report
};

}  // namespace

FindResult SearchCipherText(SearchContext& context) {
  return TextSearch(context).Run();
}

FindResult GlanceAtCipherText(SearchContext& context) {
  return TextSearch(context).Glance();
}

}  // namespace zerbin::search

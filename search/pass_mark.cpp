// SPDX-License-Identifier: MIT
// How the pass mark is set. The search keeps the best of many climbed
// candidates; on meaningless input (random letters, or a cipher text under
// other settings) that best is the maximum of many chance scores, which
// follows an extreme-value (Gumbel) law. bench/find_null.cpp runs the
// search's own climbs on such input, many times per length, and fits the
// maxima of blocks of kBlock candidates with a Gumbel law: location mu, scale
// beta. The maximum over N candidates is then Gumbel with location
// mu + beta ln(N / kBlock), and it exceeds
//   mu + beta (ln(N / kBlock) + z),  z = -ln(-ln(1 - 1/1000)) = 6.907,
// once in 1,000 runs. The pass mark is that bound with N the most candidates
// the plan ever climbs and beta widened by a safety factor (the fit rests on
// a few dozen blocks per length). Between the measured lengths the figures
// are interpolated in the logarithm of the length; beyond the longest the
// longest's mark holds (the chance maximum only falls with length).
#include "search/pass_mark.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "search/english.h"

namespace zerbin::search {

namespace {

constexpr double kBlock = 10;
constexpr double kZ = 6.907;     // the 1-in-1,000 point of a standard Gumbel law
constexpr double kSafety = 1.3;  // beta is widened by this much

// One measured length: the Gumbel fit of block maxima of chance scores per
// quadgram, and the tenth percentile and median of held-out English.
struct Fit {
  int letters;
  double mu;
  double beta;
  double english10;
  double english50;
};

// bench/find_null.cpp (400 candidates per length, 100 from 2,000 letters
// on: half random letters, half held-out English under other settings;
// coincidence climb over pairs, then quadgrams with eight restarts),
// smoothed by bench/find_null_fit.py.
constexpr std::array kFits{
    Fit{6, -0.8530, 0.2825, -4.8740, -2.7688},      // measured -1.7091 0.0668
    Fit{8, -1.5503, 0.2485, -4.6938, -2.8947},      // measured -1.9835 0.1416
    Fit{10, -2.0709, 0.2249, -4.2362, -3.0141},     // measured -2.2704 0.1430
    Fit{12, -2.4831, 0.2073, -4.2113, -2.9439},     // measured -2.5095 0.1712
    Fit{14, -2.7543, 0.2207, -3.9706, -2.9543},     // measured -2.7543 0.2207
    Fit{16, -2.9451, 0.1941, -3.9476, -3.1132},     // measured -2.9451 0.1941
    Fit{18, -3.1410, 0.2026, -3.9487, -3.0772},     // measured -3.1410 0.2026
    Fit{20, -3.3525, 0.1651, -3.9584, -3.1322},     // measured -3.3525 0.1603
    Fit{23, -3.6427, 0.2226, -3.9660, -3.1219},     // measured -3.6427 0.2226
    Fit{26, -3.9384, 0.1736, -3.9608, -3.0893},     // measured -3.9384 0.1736
    Fit{30, -4.2589, 0.1599, -3.6350, -3.0827},     // measured -4.2589 0.1599
    Fit{35, -4.5557, 0.1460, -3.7324, -3.0889},     // measured -4.5557 0.1460
    Fit{40, -4.8478, 0.1255, -3.5948, -3.1700},     // measured -4.8478 0.1255
    Fit{45, -5.0875, 0.1326, -3.6360, -3.1423},     // measured -5.0875 0.1326
    Fit{50, -5.2984, 0.1247, -3.6256, -3.1633},     // measured -5.2984 0.1247
    Fit{60, -5.6091, 0.1115, -3.4645, -3.1405},     // measured -5.6853 0.1115
    Fit{70, -5.8601, 0.0943, -3.4853, -3.1865},     // measured -5.9513 0.0839
    Fit{80, -6.0707, 0.0889, -3.5190, -3.1486},     // measured -6.1700 0.0806
    Fit{90, -6.2513, 0.0843, -3.4298, -3.1270},     // measured -6.3522 0.0730
    Fit{100, -6.4086, 0.0908, -3.4475, -3.1572},    // measured -6.5570 0.0908
    Fit{120, -6.6715, 0.0742, -3.4400, -3.1667},    // measured -6.7667 0.0678
    Fit{150, -6.9771, 0.0880, -3.4564, -3.1997},    // measured -7.1113 0.0880
    Fit{200, -7.3450, 0.0622, -3.3690, -3.1513},    // measured -7.4630 0.0622
    Fit{250, -7.6102, 0.0534, -3.3685, -3.1962},    // measured -7.6670 0.0487
    Fit{300, -7.8136, 0.0493, -3.3363, -3.1783},    // measured -7.8649 0.0464
    Fit{400, -8.1106, 0.0438, -3.3182, -3.1858},    // measured -8.1178 0.0438
    Fit{600, -8.4378, 0.0362, -3.2867, -3.1729},    // measured -8.4378 0.0334
    Fit{1000, -8.7612, 0.0398, -3.2244, -3.1694},   // measured -8.7612 0.0398
    Fit{2000, -9.0751, 0.0211, -3.2177, -3.1877},   // measured -9.0751 0.0183
    Fit{5000, -9.3727, 0.0140, -3.1889, -3.1740},   // measured -9.3727 0.0116
    Fit{10000, -9.4263, 0.0103, -3.1835, -3.1681},  // measured -9.5326 0.0094
};

// The most candidates a plan climbs. Cipher text only: about 1,700 judged in
// all five passes (four per chunk), but chosen as the best of about 23,200
// climbed once (64 per chunk, 32 in the retry over any permutation), so
// counted as 24,000. With a crib: at one place, the first round over the
// first 512,000 hits in the climbs' order, each climbed also from its open groups' best two
// images (three candidates each), then 8,000 doubling to 256,000 over six
// more rounds: 2,040,000; anywhere, 2,016 per group of 24 places over the
// rounds, 840,000 for a 10,000-letter window, and then place by place the
// best 2,048 hits of at most 96 places, three candidates each (590,000),
// and deeper 512 more of each, twice (295,000): 1,725,000.
// A crib candidate keeps the letters the crib fixed and is judged on the
// letters outside the crib, so it reaches less by chance than the free climbs
// measured: the same fits bound it from above.
constexpr double kCipherTextCandidates = 24000;
constexpr double kCribCandidates = 2e6;

const Fit* FitsOf(Plan, std::size_t& count) {
  count = kFits.size();
  return kFits.data();
}

double Candidates(Plan plan) {
  return plan == Plan::kCipherText ? kCipherTextCandidates : kCribCandidates;
}

double Mark(const Fit& f, Plan plan) {
  return f.mu + kSafety * f.beta * (std::log(Candidates(plan) / kBlock) + kZ);
}

}  // namespace

// In a long message the chance bound falls towards random letters (-8.55
// per quadgram at 2,000 letters with a crib, where random letters score
// -9.89 and the statistics' own text -2.86), so a candidate at the true rotor
// setting with the crib held at a wrong place, or with half its plugboard
// wrong, cleared it with a decipherment that was mostly garbage: on held-out
// text of 400 letters, ten pairs and a crib at an unknown place, -6.82
// against a bound of -6.98, and zerbin-find exited 0 with it. So a
// decipherment must also score this share of the way from random letters to
// that text: -5.68. Of 2,000 passages of 200 letters of each of the GPL-3
// and the Apache licence (whose section numbers and lists read worst of the
// texts tried) none scored below -5.47, of 400 letters none below -4.56;
// the held-out text's passages of 200 letters none below -3.58. Below about
// 190 letters the chance bound is the higher.
constexpr double kNearerEnglish = 0.6;

double PassMark::PerQuadgram(int letters, Plan plan) {
  return std::max(ChanceBound(letters, plan), English::Get().threshold(kNearerEnglish));
}

double PassMark::ChanceBound(int letters, Plan plan) {
  std::size_t count = 0;
  const Fit* fits = FitsOf(plan, count);
  if (letters < fits[0].letters) return std::numeric_limits<double>::infinity();
  if (letters >= fits[count - 1].letters) return Mark(fits[count - 1], plan);
  std::size_t i = 1;
  while (fits[i].letters <= letters) ++i;
  const Fit& a = fits[i - 1];
  const Fit& b = fits[i];
  const double t =
      (std::log(letters) - std::log(a.letters)) / (std::log(b.letters) - std::log(a.letters));
  return Mark(a, plan) + t * (Mark(b, plan) - Mark(a, plan));
}

int PassMark::Shortest(Plan plan) {
  std::size_t count = 0;
  const Fit* fits = FitsOf(plan, count);
  for (std::size_t i = 0; i < count; ++i) {
    if (Mark(fits[i], plan) <= fits[i].english50) return fits[i].letters;
  }
  return fits[count - 1].letters;
}

int PassMark::Enough(Plan plan) {
  std::size_t count = 0;
  const Fit* fits = FitsOf(plan, count);
  for (std::size_t i = 0; i < count; ++i) {
    if (Mark(fits[i], plan) <= fits[i].english10) return fits[i].letters;
  }
  return fits[count - 1].letters;
}

}  // namespace zerbin::search

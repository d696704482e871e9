// SPDX-License-Identifier: MIT
#include "search/english.h"

#include <cmath>

namespace zerbin::search {

namespace {

struct QuadgramCount {
  std::uint32_t code;
  std::uint32_t count;
};

#include "search/data/english_quadgrams.inc"

constexpr int kBi = 26 * 26;
constexpr int kTri = 26 * kBi;
constexpr int kQuad = 26 * kTri;
constexpr double kBackoff = 0.4;  // weight of a shorter context when the longer one was never seen

}  // namespace

English::English() : quad_(kQuad) {
  // Counts of every shorter group follow from the quadgrams.
  std::vector<double> c4(kQuad, 0.0), c3(kTri, 0.0), c2(kBi, 0.0), c1(26, 0.0);
  double total = 0;
  for (const auto& q : kQuadgramCounts) {
    c4[q.code] = q.count;
    c3[q.code / 26] += q.count;
    c2[q.code / 676] += q.count;
    c1[q.code / 17576] += q.count;
    total += q.count;
  }
  for (int i = 0; i < 26; ++i)
    uni_[i] = static_cast<float>(std::log10((c1[i] + 0.5) / (total + 13)));

  // p(abcd) = p(abc) p(d | bc), each factor backing off to a shorter context
  // when its own was never seen ("stupid backoff"), so text unlike the source
  // is not punished by one rare word.
  auto pNext = [&](int ctx3, int ctx2, int ctx1, int d, int n) {
    // probability of letter d after a context of n = 3, 2 or 1 letters
    double w = 1.0;
    if (n == 3) {
      if (c4[ctx3 * 26 + d] > 0) return c4[ctx3 * 26 + d] / c3[ctx3];
      w *= kBackoff;
    }
    if (n >= 2) {
      if (c3[ctx2 * 26 + d] > 0) return w * c3[ctx2 * 26 + d] / c2[ctx2];
      w *= kBackoff;
    }
    if (c2[ctx1 * 26 + d] > 0) return w * c2[ctx1 * 26 + d] / c1[ctx1];
    return w * kBackoff * (c1[d] + 0.5) / (total + 13);
  };
  for (int a = 0; a < 26; ++a) {
    const double pa = (c1[a] + 0.5) / (total + 13);
    for (int b = 0; b < 26; ++b) {
      const double pab = pa * pNext(0, 0, a, b, 1);
      for (int c = 0; c < 26; ++c) {
        const double pabc = pab * pNext(0, a * 26 + b, b, c, 2);
        for (int d = 0; d < 26; ++d) {
          const int code = ((a * 26 + b) * 26 + c) * 26 + d;
          const double p = pabc * pNext(code / 26, code / 26 % 676, c, d, 3);
          quad_[code] = static_cast<float>(std::log10(p));
        }
      }
    }
  }
  double sum = 0, all = 0;
  for (int code = 0; code < kQuad; ++code) {
    sum += c4[code] * quad_[code];
    all += quad_[code];
  }
  englishMean_ = sum / total;
  randomMean_ = all / kQuad;
}

const English& English::Get() {
  static const English english;
  return english;
}

double English::Score(const std::uint8_t* letters, int n) const {
  if (n < 4) return 0;
  const float* q = quad_.data();
  // Each quadgram's code from its own four letters, and four running sums:
  // no step waits for the one before, so the table loads overlap.
  auto at = [&](int i) {
    return q[((letters[i - 3] * 26 + letters[i - 2]) * 26 + letters[i - 1]) * 26 + letters[i]];
  };
  std::array<double, 4> sums{};
  int i = 3;
  for (; i + 3 < n; i += 4) {
    sums[0] += at(i);
    sums[1] += at(i + 1);
    sums[2] += at(i + 2);
    sums[3] += at(i + 3);
  }
  for (; i < n; ++i) sums[0] += at(i);
  return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

}  // namespace zerbin::search

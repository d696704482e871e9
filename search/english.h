// SPDX-License-Identifier: MIT
// English letter statistics over machine letters (codes spelt out), for
// scoring trial decipherments.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zerbin::search {

class English {
 public:
  // Built once, on first use, from the counts in search/data.
  static const English& Get();

  // log10 probability of the quadgram a*17576 + b*676 + c*26 + d, smoothed.
  const float* quadgrams() const { return quad_.data(); }
  // log10 frequency of a single machine letter.
  float unigram(int letter) const { return uni_[letter]; }

  // Calibration, in log10 per quadgram: the mean over the source text and
  // over uniformly random letters.
  double englishMean() const { return englishMean_; }
  double randomMean() const { return randomMean_; }
  // A decipherment scoring at least this per quadgram reads as English. The
  // fraction places the bar between random letters (0) and the source (1).
  double threshold(double fraction) const {
    return randomMean_ + fraction * (englishMean_ - randomMean_);
  }

  // Sum of quadgram log-probabilities over letters 0..25.
  double Score(const std::uint8_t* letters, int n) const;

 private:
  English();
  std::vector<float> quad_;
  std::array<float, 26> uni_{};
  double englishMean_ = 0;
  double randomMean_ = 0;
};

}  // namespace zerbin::search

// SPDX-License-Identifier: MIT
// How sure a found answer is: the plugboards one swap of two images away
// that decipher some letters otherwise and score nearly as well. In a short
// message a rarely used plugboard entry can decide a letter or two, and two
// readings ("REGENT", "REVENT") can then score within a whisker of each
// other: the search cannot tell which is meant, and says so.
#pragma once

#include <string>
#include <vector>

#include "search/find.h"

namespace zerbin::search {

// A rival scoring less than this much lower than the answer (in log10 over
// the whole message) counts as close. At 100 letters the nearest rival lies
// this close for 4% of right answers on held-out prose (8% on licence
// texts), and for most wrong ones a swap away from right; at 150 letters for
// under 1% of right answers (bench/rival_gaps.cpp measures it).
inline constexpr double kCloseRivalGap = 10;

// The rivals of `found` over the whole `cipher` that score less than
// `within` lower, closest first. With a crib (options.crib), only plugboards
// whose decipherment still holds it at `cribAt` count, but for the letters
// options.folded marks.
std::vector<Rival> CloseRivals(const MachineLetters& cipher, const Settings& found,
                               const FindOptions& options, int cribAt,
                               double within = kCloseRivalGap);

// How many cipher letters the rivals read otherwise between them.
std::size_t UnsureLetters(const std::vector<Rival>& rivals);

// The part of `rival`, a decipherment as it is printed, that reads otherwise
// than `answer`: from `context` characters before its first difference to as
// many after its last, with "..." where the text goes on; when that is longer
// than 4 * context + 40 characters, its first and last halves of that.
std::string DifferingPart(const std::string& answer, const std::string& rival, int context = 20);

}  // namespace zerbin::search

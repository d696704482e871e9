// SPDX-License-Identifier: MIT
// The search from the cipher text alone, for English prose.
#pragma once

#include "search/context.h"

namespace zerbin::search {

FindResult SearchCipherText(SearchContext& context);

// The first moments of that search only: every setting ranked with a straight
// plugboard, and the best few thousand climbed over plugboards of pairs. A
// message with no plugboard or a few pairs is mostly found so in about a
// second, where a weak crib can take minutes.
FindResult GlanceAtCipherText(SearchContext& context);

}  // namespace zerbin::search

// SPDX-License-Identifier: MIT
// The search with a crib: clear text known at one place or somewhere.
#pragma once

#include <functional>

#include "search/context.h"

namespace zerbin::search {

// `interlude`, when given, runs once the first round has climbed the best
// hits of the first group of places without a convincing one, and left hits
// unclimbed (at one place, the second round); when it returns true (it found
// the answer some other way) the search ends there.
FindResult SearchWithCrib(SearchContext& context, const std::function<bool()>& interlude = {});

}  // namespace zerbin::search

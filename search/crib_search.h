// SPDX-License-Identifier: MIT
// The search with a crib: clear text known at one place or somewhere.
#pragma once

#include "search/context.h"

namespace zerbin::search {

FindResult SearchWithCrib(SearchContext& context);

}  // namespace zerbin::search

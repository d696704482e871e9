// SPDX-License-Identifier: MIT
// The search from the cipher text alone, for English prose.
#pragma once

#include "search/context.h"

namespace zerbin::search {

FindResult SearchCipherText(SearchContext& context);

}  // namespace zerbin::search

// SPDX-License-Identifier: MIT
// How a value from outside (an option's value, a file name, a pasted line)
// is shown inside a message.
#pragma once

#include <string>
#include <string_view>

namespace zerbin {

// In single quotes, control characters escaped, cut after 40 bytes (never
// inside a UTF-8 sequence) with "..." after the quote.
std::string Quoted(std::string_view value);

}  // namespace zerbin

// SPDX-License-Identifier: MIT
// The inner loop of the one-go encipherment, kept apart from the message's
// bookkeeping so it can be tuned on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zerbin::batch {

// Where a run stands.
struct Cursor {
  const char* row;        // the letter-table row of the present positions
  const char* first;      // the table's first row
  const char* last;       // the end of its regular rows (three repeated rows follow)
  char* base = nullptr;   // the cipher string's buffer (set by Run)
  char* out = nullptr;    // where the next letter goes (set by Run)
  std::size_t before;     // cipher characters already handed out before `base`
  int state;              // the folding automaton
  std::size_t unchanged;  // how much of the cipher string no fold has touched
};

// Enciphers `text`, appending to `cipher` and folding code groups.
void Run(Cursor& cursor, std::string& cipher, std::string_view text);

}  // namespace zerbin::batch

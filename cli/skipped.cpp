// SPDX-License-Identifier: MIT
#include "cli/skipped.h"

#include <algorithm>

#include "core/message.h"
#include "core/punctuation.h"

namespace zerbin::cli {

namespace {

constexpr std::size_t kShownAtMost = 20;
constexpr std::size_t kBlock = 16;

// A character as the note shows it: control characters escaped, the rest
// in UTF-8 (a byte that was no valid UTF-8 shows as its Latin-1 character).
std::string Shown(char32_t c) {
  constexpr std::string_view kHex = "0123456789abcdef";
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
    if (c == '\t') return "\\t";
    return std::string("\\x") + kHex[c >> 4] + kHex[c & 0xF];
  }
  std::string utf8;
  if (c < 0x80) {
    utf8 += static_cast<char>(c);
  } else if (c < 0x800) {
    utf8 += static_cast<char>(0xC0 | (c >> 6));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (c >> 12));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (c >> 18));
    utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
  return utf8;
}

// The first byte from p on that is not carried, or end: block by block
// without a branch per byte, the bulk of any text.
const unsigned char* SkipCarried(const std::array<bool, 256>& carried, const unsigned char* p,
                                 const unsigned char* end) {
  while (end - p >= static_cast<std::ptrdiff_t>(kBlock)) {
    bool all = true;
    for (std::size_t i = 0; i < kBlock; ++i) all &= carried[p[i]];
    if (!all) break;
    p += kBlock;
  }
  while (p != end && carried[*p]) ++p;
  return p;
}

}  // namespace

SkippedCharacters::SkippedCharacters(bool keys) {
  for (int c = 0; c < 0x80; ++c) {
    const char ch = static_cast<char>(c);
    carried_[c] = !MachineLettersOf(ToCapital(ch)).empty() || ch == '\n' || ch == '\r' ||
                  (keys && ch == kBackspace);
  }
}

void SkippedCharacters::add(char32_t c) {
  ++count_;
  if (more_) return;  // nothing more to show
  if (std::find(shown_.begin(), shown_.end(), c) != shown_.end()) return;
  if (shown_.size() < kShownAtMost) {
    shown_.push_back(c);
  } else {
    more_ = true;
  }
}

void SkippedCharacters::scan(std::string_view bytes) {
  const auto take = [this](char32_t c) {
    if (c >= 0x80 || !carried_[c]) add(c);
  };
  auto p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto end = p + bytes.size();
  while (p != end) {
    if (!reader_.pending()) {
      p = SkipCarried(carried_, p, end);
      if (p == end) break;
      if (*p < 0x80) {
        add(*p++);
        continue;
      }
    }
    reader_.push(*p++, take);
  }
}

void SkippedCharacters::finish() {
  reader_.finish([this](char32_t c) { add(c); });
}

std::string SkippedCharacters::note() const {
  if (count_ == 0) return {};
  std::string line = "zerbin-cli: note: " + std::to_string(count_) +
                     (count_ == 1 ? " character has no code and was skipped:"
                                  : " characters have no code and were skipped:");
  for (const char32_t c : shown_) line += ' ' + Shown(c);
  if (more_) line += " ...";
  return line + '\n';
}

}  // namespace zerbin::cli

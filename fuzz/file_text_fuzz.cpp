// SPDX-License-Identifier: MIT
// Files the window's Open reads: any bytes through DecodeFileText, and texts
// written in each encoding it knows, read back.
//
// The first byte chooses. Below 0x80 the rest is a file as it comes:
//  - a text is never empty of its reason: refused files say why, and a text
//    taken holds no NUL;
//  - with a UTF-16 or UTF-32 byte-order mark, a text taken encodes back, mark
//    and all, to the file's bytes;
//  - otherwise the file is read as UTF-8 exactly when it is well-formed UTF-8
//    (checked here against the standard's table of well-formed sequences),
//    its byte-order mark dropped, and else as Latin-1.
// From 0x80 up the rest spells characters (three bytes each, any code point
// but NUL and the surrogates), written as UTF-8 with or without a mark,
// UTF-16 or UTF-32 with a mark in either byte order, or Latin-1 when every
// character fits; reading gives the same characters back, except where the
// bytes read as something else too (Latin-1 bytes that are well-formed UTF-8
// or start like a mark, a text starting with U+FEFF written without a mark).
#include <QStringEncoder>
#include <array>

#include "fuzz/fuzz_input.h"
#include "ui/FileText.h"

namespace zerbin::fuzz {
namespace {

using ui::DecodeFileText;
using ui::FileText;

// Well-formed UTF-8, by the table of the Unicode standard (no overlong forms,
// no surrogates, nothing past U+10FFFF).
bool WellFormedUtf8(const QByteArray& data) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
  const auto* end = p + data.size();
  auto in = [](unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; };
  while (p < end) {
    const unsigned char c = *p;
    int length = 1;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c < 0x80) {
      ++p;
      continue;
    } else if (in(c, 0xC2, 0xDF)) {
      length = 2;
    } else if (in(c, 0xE0, 0xEF)) {
      length = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (in(c, 0xF0, 0xF4)) {
      length = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (end - p < length || !in(p[1], lo, hi)) return false;
    for (int i = 2; i < length; ++i) {
      if (!in(p[i], 0x80, 0xBF)) return false;
    }
    p += length;
  }
  return true;
}

bool StartsWithMark(const QByteArray& data) {
  return data.startsWith("\xEF\xBB\xBF") || data.startsWith("\xFF\xFE") ||
         data.startsWith("\xFE\xFF") || data.startsWith(QByteArray("\0\0\xFE\xFF", 4));
}

void CheckFile(const QByteArray& data) {
  const FileText read = DecodeFileText(data);
  if (read.refusal != FileText::Refusal::None) {
    ZERBIN_CHECK(read.text.isEmpty());
    if (read.refusal == FileText::Refusal::NotMarkedEncoding) ZERBIN_CHECK(read.marked);
    if (read.refusal == FileText::Refusal::NulBytes && !read.marked) {
      ZERBIN_CHECK(data.contains('\0'));
    }
    return;
  }
  ZERBIN_CHECK(!read.text.contains(QChar(0)));
  if (read.marked) {
    QStringEncoder back(*read.marked, QStringEncoder::Flag::WriteBom);
    ZERBIN_CHECK(QByteArray(back.encode(read.text)) == data);
    return;
  }
  ZERBIN_CHECK(!data.contains('\0'));
  if (WellFormedUtf8(data)) {
    const QByteArray unmarked = data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data;
    ZERBIN_CHECK(read.text.toUtf8() == unmarked);
  } else {
    ZERBIN_CHECK(read.text == QString::fromLatin1(data));
  }
}

void CheckWritten(Input& in) {
  QString text;
  bool latin1 = true;
  for (std::string_view rest = in.rest(); rest.size() >= 3; rest = in.rest()) {
    char32_t code = in.byte();
    code = code << 8 | in.byte();
    code = (code << 8 | in.byte()) % 0x110000;
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) continue;
    latin1 = latin1 && code < 0x100;
    text += QString::fromUcs4(&code, 1);
  }
  static constexpr std::array<QStringConverter::Encoding, 6> kWide{
      QStringConverter::Utf8,    QStringConverter::Utf16LE, QStringConverter::Utf16BE,
      QStringConverter::Utf32LE, QStringConverter::Utf32BE, QStringConverter::Utf8};
  for (std::size_t i = 0; i < kWide.size(); ++i) {
    const bool mark = i > 0;  // the first UTF-8 without a mark, the last with one
    QStringEncoder encoder(kWide[i],
                           mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    const QByteArray data = encoder.encode(text);
    const FileText read = DecodeFileText(data);
    if (!mark && text.startsWith(QChar(0xFEFF))) continue;
    ZERBIN_CHECK(read.refusal == FileText::Refusal::None);
    ZERBIN_CHECK(read.text == text);
  }
  if (latin1) {
    const QByteArray data = text.toLatin1();
    const FileText read = DecodeFileText(data);
    if (!WellFormedUtf8(data) && !StartsWithMark(data)) {
      ZERBIN_CHECK(read.refusal == FileText::Refusal::None);
      ZERBIN_CHECK(read.text == text);
    }
  }
}

}  // namespace
}  // namespace zerbin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zerbin::fuzz;
  Input in(data, size);
  if (in.byte() < 0x80) {
    const std::string_view rest = in.rest();
    CheckFile(QByteArray(rest.data(), static_cast<qsizetype>(rest.size())));
  } else {
    CheckWritten(in);
  }
  return 0;
}

// SPDX-License-Identifier: MIT
#include "ui/FileText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zerbin::ui {

FileText DecodeFileText(const QByteArray& data) {
  FileText result;
  // A UTF-16 or UTF-32 text is full of zero bytes: its byte-order mark says
  // how to read it.
  const auto marked = QStringConverter::encodingForData(data);
  if (marked && *marked != QStringConverter::Utf8) {
    result.marked = marked;
    QStringDecoder wide(*marked, QStringDecoder::Flag::Stateless);
    const QString text = wide.decode(data);
    // The decoder lets a cut-off last character or a code beyond Unicode
    // through as other characters; a text that does not encode back to the
    // same bytes was not in that encoding.
    QStringEncoder back(*marked, QStringEncoder::Flag::WriteBom);
    if (wide.hasError() || QByteArray(back.encode(text)) != data) {
      result.refusal = FileText::Refusal::NotMarkedEncoding;
    } else if (text.contains(QChar(0))) {
      result.refusal = FileText::Refusal::NulBytes;
    } else {
      result.text = text;
    }
    return result;
  }
  if (data.contains('\0')) {
    result.refusal = FileText::Refusal::NulBytes;
    return result;
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  result.text = utf8.decode(data);
  if (utf8.hasError()) result.text = QString::fromLatin1(data);
  return result;
}

}  // namespace zerbin::ui

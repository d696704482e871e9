// SPDX-License-Identifier: MIT
// A file's bytes read as text for the clear pane. Qt Core only, so that it
// can be checked without a window.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <optional>

namespace zerbin::ui {

struct FileText {
  enum class Refusal {
    None,
    NulBytes,           // the text holds NUL, so it is not text
    NotMarkedEncoding,  // the byte-order mark names an encoding the bytes are not in
  };
  QString text;  // empty on refusal
  Refusal refusal = Refusal::None;
  // The encoding a UTF-16 or UTF-32 byte-order mark names.
  std::optional<QStringConverter::Encoding> marked;
};

// A UTF-16 or UTF-32 text is read by its byte-order mark and must encode back
// to the same bytes. Every other file is UTF-8 if it can be (its byte-order
// mark, if any, dropped), else Latin-1.
FileText DecodeFileText(const QByteArray& data);

}  // namespace zerbin::ui

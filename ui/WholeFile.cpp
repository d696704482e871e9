// SPDX-License-Identifier: MIT
#include "ui/WholeFile.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace zerbin::ui {

// QSaveFile::commit() alone is not enough: it ignores a failure of the final
// flush of its buffer and of the sync, and renames the short or empty
// temporary file over the target anyway; a small text, which sits in that
// buffer until commit, then leaves an empty file on a full disk and no error.
// Closing also clears the error text. So the file is written unbuffered,
// every step is checked here with its reason kept, and commit() is left with
// the rename alone.
bool WriteWholeFile(const QString& fileName, const QByteArray& bytes, QString& reason) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    reason = file.errorString();
    return false;
  }
  const auto fail = [&](const QString& why) {
    reason = why;
    file.cancelWriting();
    return false;
  };
  // A short write carries no error; the next one says why it stopped.
  qint64 written = 0;
  while (written < bytes.size()) {
    const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
    if (n <= 0) break;
    written += n;
  }
  if (written < bytes.size()) {
    return fail(file.error() != QFileDevice::NoError
                    ? file.errorString()
                    : QCoreApplication::translate("zerbin", "not all of it could be written"));
  }
  if (!file.flush()) return fail(file.errorString());
  // Some file systems report a lack of space only when the data reaches the
  // disk.
  if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS) {
    return fail(QString::fromLocal8Bit(std::strerror(errno)));
  }
  // The size the system holds for the file, so that nothing lost on the way
  // passes for a saved file.
  if (file.size() != bytes.size()) {
    return fail(QCoreApplication::translate("zerbin", "the file holds %1 of %2 bytes")
                    .arg(file.size())
                    .arg(bytes.size()));
  }
  if (!file.commit()) {
    reason = file.errorString();
    return false;
  }
  return true;
}

}  // namespace zerbin::ui

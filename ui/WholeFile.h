// SPDX-License-Identifier: MIT
// Writing a file all or nothing, for every save the windows offer.
#pragma once

#include <QByteArray>
#include <QString>

namespace zerbin::ui {

// Writes `bytes` to `fileName` through a temporary file in the same folder
// that replaces the target only once every byte is written and on the disk.
// On failure the target is left as it was (absent or with its old bytes),
// the temporary file is removed, and `reason` says why, in the system's
// words where it gave any ("No space left on device").
bool WriteWholeFile(const QString& fileName, const QByteArray& bytes, QString& reason);

}  // namespace zerbin::ui

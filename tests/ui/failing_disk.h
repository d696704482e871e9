// SPDX-License-Identifier: MIT
// Disks that refuse to take a file: a full one and one with a size limit,
// for the tests of every save; and a file's bytes read and written.
#pragma once

#include <sys/mount.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace zerbin::test {

inline QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// Limits the size of any file this process writes, for a write that fails
// part of the way, as on a full disk; the signal for it is ignored meanwhile.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
  bool ok_ = false;
};

// A tmpfs of a few pages mounted on `dir` and filled to the last byte, for
// a disk that is full. Mounting needs root; elsewhere `error` says why not.
class FullDisk {
 public:
  explicit FullDisk(const QString& dir) : dir_(QFile::encodeName(dir)) {
    if (mount("zerbin-full", dir_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
      error = QString::fromLocal8Bit(std::strerror(errno));
      return;
    }
    mounted_ = true;
  }
  ~FullDisk() {
    if (mounted_) umount2(dir_.constData(), MNT_DETACH);
  }
  // Fills what is left with a file of its own; true once a write is refused
  // for want of space.
  bool fill() const {
    QFile filler(QFile::decodeName(dir_) + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray block(4096, 'f');
    for (int i = 0; i < 1024; ++i) {
      if (filler.write(block) != block.size()) return filler.error() == QFileDevice::ResourceError;
    }
    return false;
  }

  QString error;

 private:
  QByteArray dir_;
  bool mounted_ = false;
};

}  // namespace zerbin::test

// SPDX-License-Identifier: MIT
#include "cli/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zerbin::cli {

namespace {

// Joins the operands into one byte stream over plain file descriptors. check() looks at them with
// stat alone, opening nothing, and read() later opens them one at a time and moves on at each end
// of file. The place reached lives in next_, open_, fd_ and owned_, which carry over from one
// read() to the next.
bool IsStandardInput(const std::string& file) {
  return file == "-";
}

// A file read while it is written to would read what was just written and
// grow until the disk is full.
bool SameRegularFile(const struct stat& a, const struct stat& b) {
  // Inode numbers repeat across devices, so both numbers must agree. A terminal serving as input
  // and output agrees too, but passes because it is no regular file.
  return S_ISREG(a.st_mode) && S_ISREG(b.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

Input::Input(const Program& program, std::vector<std::string> files)
    : program_(program), files_(std::move(files)) {
  if (files_.empty()) files_.emplace_back("-");
}

Input::~Input() {
  // Standard input stays open, since it was not opened here.
  if (owned_) ::close(fd_);
}

std::string Input::name(std::size_t index) const {
  return IsStandardInput(files_[index]) ? "standard input" : Quoted(files_[index]);
}

bool Input::check() const {
  struct stat out;
  // With standard output closed there is nothing to compare with, so only that test is dropped.
  const bool outKnown = ::fstat(STDOUT_FILENO, &out) == 0;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    struct stat in;
    if (IsStandardInput(files_[i])) {
      if (::fstat(STDIN_FILENO, &in) != 0) continue;  // reported when it is read
    } else if (::stat(files_[i].c_str(), &in) != 0) {
      program_.error("cannot open " + name(i) + ": " + std::strerror(errno));
      return false;
    } else if (S_ISDIR(in.st_mode)) {
      program_.error("cannot read " + name(i) + ": " + std::strerror(EISDIR));
      return false;
    }
    if (outKnown && SameRegularFile(in, out)) {
      program_.error(name(i) + " is the same file as standard output; nothing written");
      return false;
    }
  }
  return true;
}

bool Input::readsTerminal() const {
  for (const auto& file : files_) {
    if (IsStandardInput(file)) return ::isatty(STDIN_FILENO) == 1;
  }
  return false;
}

ssize_t Input::read(std::vector<char>& buffer) {
  while (true) {
    if (fd_ < 0) {
      // fd_ stays -1 here, so further calls return 0 again.
      if (next_ == files_.size()) return 0;
      open_ = next_++;
      owned_ = !IsStandardInput(files_[open_]);
      if (!owned_) {
        fd_ = STDIN_FILENO;
      } else {
        fd_ = ::open(files_[open_].c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
          // Otherwise the destructor would close descriptor -1.
          owned_ = false;
          program_.error("cannot open " + name(open_) + ": " + std::strerror(errno));
          return -1;
        }
      }
    }
    // The buffer must not be empty: a read of no bytes returns 0, which would pass for the end of
    // the file.
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n > 0) return n;
    if (n < 0) {
      if (errno == EINTR) continue;
      program_.error("cannot read " + name(open_) + ": " + std::strerror(errno));
      return -1;
    }
    if (owned_) ::close(fd_);
    fd_ = -1;
    owned_ = false;
  }
}

}  // namespace zerbin::cli

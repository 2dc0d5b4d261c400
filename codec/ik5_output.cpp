// The output file of every saver: written under a fresh name in the target's
// folder and renamed over the target only once it is complete, so a failed
// save never leaves a partial picture under the name asked for.
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "codec/ik5_internal.h"

namespace ik5 {
namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string RandomSuffix() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[10] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // Fall back on something that still differs between calls; O_EXCL keeps it safe.
    static unsigned counter = 0;
    const unsigned long seed = static_cast<unsigned long>(::getpid()) * 2654435761u + ++counter;
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(seed >> (i * 3));
  }
  std::string s;
  for (unsigned char b : bytes) s += kChars[b % (sizeof kChars - 1)];
  return s;
}

}  // namespace

OutputFile::~OutputFile() { Abort(); }

bool OutputFile::Open(const char* path) {
  Abort();
  if (!path || !*path) return false;
  target_ = path;
  if (target_.back() == '/') return false;
  const std::string folder = FolderOf(target_);
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string temp = folder + "/.ik5-" + RandomSuffix() + ".tmp";
    // O_EXCL with O_CREAT never follows a link at the name; 0666 lets the
    // umask give the finished file the usual permissions.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) {
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    temp_ = std::move(temp);
    return true;
  }
  return false;
}

int OutputFile::Descriptor() const { return stream_ ? ::fileno(stream_) : -1; }

bool OutputFile::Commit() {
  if (!stream_) return false;
  const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (!flushed || !closed || ::rename(temp_.c_str(), target_.c_str()) != 0) {
    ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  return true;
}

void OutputFile::Abort() {
  if (stream_) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

}  // namespace ik5

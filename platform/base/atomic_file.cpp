/*
 * Replaces a file whole by writing a uniquely named temporary file beside it and renaming that
 * over the target. Open picks the name and creates it, Write appends to it, and Commit flushes,
 * closes and renames it; Abort, reached from Fail and the destructor, closes and deletes whatever
 * temporary file is still held. Every failure goes through Fail, which records the step and errno
 * after the temporary file is gone.
 */
#include "platform/base/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// A name without a slash lives in the current folder, and one whose only slash is the first lives
// in the root: "a" gives ".", "/a" gives "/", "x/y/a" gives "x/y".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Ten letters or digits that differ between calls; O_EXCL keeps a clash safe.
std::string RandomSuffix() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[10] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    static unsigned counter = 0;
    // When getrandom does not fill all ten bytes, the bytes come from the process id mixed with a
    // counter that grows on every call.
    const unsigned long seed = static_cast<unsigned long>(::getpid()) * 2654435761u + ++counter;
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(seed >> (i * 3));
  }
  std::string s;
  for (unsigned char b : bytes) s += kChars[b % (sizeof kChars - 1)];
  return s;
}

}  // namespace

AtomicFile::~AtomicFile() { Abort(); }

// The error arrives as a value, so the close and unlink inside Abort cannot overwrite it.
bool AtomicFile::Fail(Step step, int error) {
  Abort();
  step_ = step;
  errno_ = error;
  return false;
}

bool AtomicFile::Open(const std::string& target, mode_t mode) {
  // Any temporary file from an earlier Open is discarded first.
  Abort();
  step_ = Step::none;
  errno_ = 0;
  target_ = target;
  if (target_.empty() || target_.back() == '/') return Fail(Step::create, EINVAL);
  struct stat existing {};
  // A missing name passes; only an existing non-regular, non-link entry is refused.
  if (::lstat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
      !S_ISLNK(existing.st_mode))
    return Fail(Step::create, S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);
  const std::string folder = FolderOf(target_);
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string temp = folder + "/.lumareth-" + RandomSuffix() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      // A clashing name is retried with a fresh suffix, up to 64 times.
      if (errno == EEXIST) continue;
      return Fail(Step::create, errno);
    }
    fd_ = fd;
    temp_ = std::move(temp);
    return true;
  }
  return Fail(Step::create, EEXIST);
}

bool AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0) return Fail(Step::write, EBADF);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that moves no bytes is reported as EIO, so the loop cannot spin forever.
    if (n <= 0) return Fail(Step::write, n < 0 ? errno : EIO);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool AtomicFile::Commit(bool durable, struct stat* written) {
  if (fd_ < 0) return Fail(Step::write, EBADF);
  // A file system that cannot flush (EINVAL, EROFS) has nothing more to lose.
  if (durable && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) return Fail(Step::write, errno);
  if (written && ::fstat(fd_, written) != 0) return Fail(Step::write, errno);
  const int fd = fd_;
  // The descriptor is forgotten before the close, so Abort in a later Fail never closes it a
  // second time.
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) return Fail(Step::write, errno);
  // A failed rename still leaves temp_ set, so Fail's Abort deletes the temporary file.
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return Fail(Step::replace, errno);
  // After the rename the temporary name is the target, and clearing it stops Abort from unlinking
  // it.
  temp_.clear();
  if (durable) {
    const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Errors flushing the folder are ignored, since the rename has already taken place.
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
  }
  return true;
}

void AtomicFile::Abort() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t mode,
                         std::string& error) {
  AtomicFile file;
  if (file.Open(path, mode) && file.Write(bytes) && file.Commit(true)) return true;
  error = std::strerror(file.ErrorNumber());
  return false;
}

/*
 * Wraps a POSIX descriptor in a file object that throws CFileException, carrying the path, the
 * errno and a cause derived from it, whenever the system refuses an operation. Open sets up the
 * descriptor, and the other members then work on it until Close or the destructor. A short read is
 * only an error through ReadExact.
 */
#include "platform/base/file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Any errno not listed here becomes generic; for example, ENOSPC and EDQUOT both become diskFull.
CFileException::Cause CauseOf(int err) {
  switch (err) {
    case ENOENT: case ENOTDIR: return CFileException::fileNotFound;
    case EACCES: case EPERM: case EROFS: case ELOOP: return CFileException::accessDenied;
    case ENAMETOOLONG: case EINVAL: return CFileException::badPath;
    case ENOSPC: case EDQUOT: return CFileException::diskFull;
    case EFBIG: return CFileException::tooLarge;
    default: return CFileException::generic;
  }
}

// The message reads as the action, the path and strerror, for example "cannot open /x: No such
// file or directory".
[[noreturn]] void Raise(const std::string& path, const char* action, int err) {
  throw CFileException(CauseOf(err), path, err,
                       std::string(action) + " " + path + ": " + std::strerror(err));
}

}  // namespace

CFileException::CFileException(Cause cause, std::string fileName, int osError,
                               const std::string& what)
    : std::runtime_error(what), m_cause(cause), m_strFileName(std::move(fileName)),
      m_lOsError(osError) {}

CFile::CFile(const std::string& path, UINT flags) { Open(path, flags); }

CFile::~CFile() {
  if (fd_ >= 0) ::close(fd_);
}

void CFile::Open(const std::string& path, UINT flags) {
  // A descriptor already held is closed quietly before the new open.
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  int oflags = O_CLOEXEC;
  // Any other value in the two low bits opens for reading.
  switch (flags & 0x3) {
    case modeWrite: oflags |= O_WRONLY; break;
    case modeReadWrite: oflags |= O_RDWR; break;
    default: oflags |= O_RDONLY; break;
  }
  if (flags & modeCreate) {
    oflags |= O_CREAT;
    if (!(flags & modeNoTruncate)) oflags |= O_TRUNC;
  }
  mode_t mode = 0666;
  if (flags & modePrivate) {
    oflags |= O_NOFOLLOW;
    mode = 0600;
  }
  // Non-blocking, so that a pipe or a device under the name cannot hold the
  // open; a file opened for reading must be a regular one. Blocking is then
  // restored for what is kept.
  int fd = ::open(path.c_str(), oflags | O_NONBLOCK | O_NOCTTY, mode);
  if (fd < 0) Raise(path, "cannot open", errno);
  struct stat st {};
  // Either an fstat failure or a folder under the name closes the descriptor and raises.
  const int statErr = ::fstat(fd, &st) != 0 ? errno : (S_ISDIR(st.st_mode) ? EISDIR : 0);
  if (statErr != 0) {
    const int err = statErr;
    ::close(fd);
    Raise(path, "cannot open", err);
  }
  const bool reading = (flags & 0x3) == modeRead;
  // A descriptor kept for writing may be of any type, while one for reading must be a regular
  // file; otherwise -1 leads to the invalidFile throw below.
  const int fdFlags = !reading || S_ISREG(st.st_mode) ? ::fcntl(fd, F_GETFL) : -1;
  if (fdFlags < 0 || ::fcntl(fd, F_SETFL, fdFlags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    throw CFileException(CFileException::invalidFile, path, 0, "not a regular file: " + path);
  }
  fd_ = fd;
  path_ = path;
}

UINT CFile::Read(void* buffer, UINT count) {
  auto* out = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    ssize_t n = ::read(fd_, out + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Raise(path_, "cannot read", errno);
    }
    // Only the end of the file stops the loop early, so a short count means the file ended.
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CFile::ReadExact(void* buffer, UINT count) {
  if (Read(buffer, count) != count) {
    // osError is 0 because the fault lies in the file's length, not in a system call.
    throw CFileException(CFileException::endOfFile, path_, 0, "file too short: " + path_);
  }
}

void CFile::Write(const void* buffer, UINT count) {
  const auto* in = static_cast<const char*>(buffer);
  UINT done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, in + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Raise(path_, "cannot write", errno);
    }
    // A write that moves no bytes is treated as a full disk rather than retried.
    if (n == 0) Raise(path_, "cannot write", ENOSPC);
    done += static_cast<UINT>(n);
  }
}

std::uint64_t CFile::Seek(std::int64_t offset, SeekPosition from) {
  int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
  // The result is the new offset from the start of the file.
  off_t pos = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (pos < 0) Raise(path_, "cannot seek in", errno);
  return static_cast<std::uint64_t>(pos);
}

std::uint64_t CFile::GetLength() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) Raise(path_, "cannot measure", errno);
  return static_cast<std::uint64_t>(st.st_size);
}

void CFile::Flush() {
  // A descriptor that cannot be flushed (EINVAL) is accepted.
  if (fd_ >= 0 && ::fsync(fd_) != 0 && errno != EINVAL) Raise(path_, "cannot flush", errno);
}

void CFile::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  // The descriptor is cleared before the close, so a throw still leaves the object closed and the
  // destructor does not close it again.
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) Raise(path_, "cannot close", errno);
}

void CFile::Remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0) Raise(path, "cannot delete", errno);
}

bool CFile::Exists(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a regular file counts, while a folder does not.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

/*
 * Lets one instance of the program run per name and user. Acquire takes an exclusive, non-blocking
 * flock on a lock file in the runtime folder; the holder then listens on a Unix socket beside it.
 * A later start that finds the lock held can connect to that socket with RequestRaise.
 * TakeRaiseRequests accepts the waiting connections and counts those from the same user; it
 * returns 0 until Acquire has set up the socket. Both paths are worked out again from the
 * environment at each call.
 */
#include "platform/base/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/base/working_folder.h"

namespace {

// True only for a real directory (lstat, so a symbolic link fails) owned by this user with no
// group or other permission bits.
bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

// Fails for an empty path or one that would not fit in sun_path with its terminating null; the
// address is zeroed first, so unused bytes are defined.
bool FillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

SingleInstance::SingleInstance(std::string name) : name_(std::move(name)) {}

// Only the instance that bound the socket removes the socket file.
SingleInstance::~SingleInstance() {
  if (listenFd_ >= 0) {
    close(listenFd_);
    unlink(SocketPath().c_str());
  }
  // The lock file stays: removing it would let a third start lock a new file
  // while a second one still waits on the old.
  if (lockFd_ >= 0) close(lockFd_);
}

// XDG_RUNTIME_DIR is used only when it is absolute and private; otherwise the working folder is
// used, and the result is empty when that cannot be prepared.
std::string SingleInstance::RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime)) {
    std::string path = runtime;
    if (path.back() != '/') path += '/';
    return path;
  }
  std::string path, error;
  return PrepareWorkingFolder(path, error) ? path : std::string();
}

std::string SingleInstance::LockPath() const {
  std::string folder = RuntimeFolder();
  return folder.empty() ? std::string() : folder + name_ + ".lock";
}

std::string SingleInstance::SocketPath() const {
  std::string folder = RuntimeFolder();
  return folder.empty() ? std::string() : folder + name_ + ".sock";
}

SingleInstance::Result SingleInstance::Acquire() {
  // A second call after success keeps the lock already held.
  if (lockFd_ >= 0) return Result::kFirst;
  std::string lockPath = LockPath();
  if (lockPath.empty()) return Result::kNoLock;
  // O_NOFOLLOW refuses a symbolic link placed at the lock path.
  int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Result::kNoLock;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    close(fd);
    // EWOULDBLOCK means another process holds the lock; any other failure counts as having no lock
    // at all.
    return err == EWOULDBLOCK ? Result::kAlreadyRuns : Result::kNoLock;
  }
  lockFd_ = fd;
  // Holding the lock, we own the socket name: a file left there by an
  // instance that died is stale.
  sockaddr_un addr;
  std::string socketPath = SocketPath();
  // A socket that cannot be set up still leaves this the first instance, only one that receives no
  // raise requests.
  if (FillAddress(socketPath, addr)) {
    unlink(socketPath.c_str());
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(s, 8) == 0) {
      // Limits the socket file to this user; TakeRaiseRequests also checks the peer's uid.
      chmod(socketPath.c_str(), 0600);
      listenFd_ = s;
    } else if (s >= 0) {
      close(s);
    }
  }
  return Result::kFirst;
}

bool SingleInstance::RequestRaise() const {
  sockaddr_un addr;
  if (!FillAddress(SocketPath(), addr)) return false;
  int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (ok) {
    static const char kRequest[] = "raise\n";
    // MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE; success requires all six
    // bytes to be sent.
    ok = send(s, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kRequest - 1);
  }
  close(s);
  return ok;
}

int SingleInstance::TakeRaiseRequests() {
  if (listenFd_ < 0) return 0;
  int count = 0;
  for (;;) {
    // The listening socket is non-blocking, so accept4 fails once no connection waits, which ends
    // the loop. Each connection counts as one request without its content being read, and
    // connections from other users are closed without being counted.
    int c = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (c < 0) break;
    ucred cred {};
    socklen_t len = sizeof cred;
    if (getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid()) ++count;
    close(c);
  }
  return count;
}

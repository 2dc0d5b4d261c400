// One running instance per user. The first start holds an exclusive lock
// (flock) on "<name>.lock" in the user's runtime folder ($XDG_RUNTIME_DIR
// when it is an absolute path to a private folder of this user, otherwise the
// private working folder) for as long as it lives, and listens on the local
// socket "<name>.sock" beside it. A later start finds the lock held, connects
// to the socket to ask the first instance to bring its window forward, and
// ends. The only request is "raise": any connection of the same user counts
// as one; connections of other users are refused.
#pragma once

#include <string>

class SingleInstance {
 public:
  explicit SingleInstance(std::string name);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  enum class Result {
    kFirst,        // we hold the lock
    kAlreadyRuns,  // another instance holds it
    kNoLock,       // no lock could be made (no folder, ...): run unguarded
  };
  Result Acquire();
  bool Holds() const { return lockFd_ >= 0; }

  // Second start: asks the running instance to come forward. True when the
  // request was delivered.
  bool RequestRaise() const;
  // First instance: takes the raise requests that arrived (never blocks).
  int TakeRaiseRequests();
  // The listening socket, for a backend that wants to wake up on a request
  // (-1 when there is none).
  int RequestFd() const { return listenFd_; }

  // The folder the lock and the socket live in ("" when there is none).
  static std::string RuntimeFolder();
  std::string LockPath() const;
  std::string SocketPath() const;

 private:
  std::string name_;
  int lockFd_ = -1;
  int listenFd_ = -1;
};

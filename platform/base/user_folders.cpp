/*
 * Resolves the home, config and cache folders from the environment, falling back to the account
 * database for the home folder. Also creates folders with mode 0700. CreateFolders makes every
 * missing component of a path. EnsurePrivateFolder uses it for the parent, then checks and
 * tightens the final folder through a descriptor opened without following links. Both describe
 * failures with text built by Reason: the path, the problem and the system error.
 */
#include "platform/base/user_folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An unset or relative value counts as absent and gives an empty string.
  if (value && value[0] == '/') return value;
  return {};
}

// A lone "/" is kept intact, so the root never becomes empty.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Reason(const std::string& path, const char* what, int error_number) {
  return "\"" + path + "\": " + what + " (" + std::strerror(error_number) + ")";
}

}  // namespace

std::string HomeFolder() {
  std::string home = AbsoluteFromEnvironment("HOME");
  if (home.empty()) {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may report no limit (a value of -1 or less); 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/') {
      home = found->pw_dir;
    }
  }
  return WithoutTrailingSlashes(home);
}

std::string ConfigHome() {
  std::string folder = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
  if (!folder.empty()) return WithoutTrailingSlashes(folder);
  const std::string home = HomeFolder();
  // A home of "/" gives "/.config" rather than "//.config".
  return home.empty() ? std::string() : (home == "/" ? "" : home) + "/.config";
}

std::string CacheHome() {
  std::string folder = AbsoluteFromEnvironment("XDG_CACHE_HOME");
  if (!folder.empty()) return WithoutTrailingSlashes(folder);
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : (home == "/" ? "" : home) + "/.cache";
}

bool CreateFolders(const std::string& path, std::string& error) {
  if (path.empty() || path[0] != '/') {
    error = "\"" + path + "\": not an absolute path";
    return false;
  }
  // Every prefix that ends before a "/" (and the whole path) is one folder.
  for (std::size_t end = 1; end <= path.size(); ++end) {
    if (end < path.size() && path[end] != '/') continue;
    // Example: "/a//b/" creates "/a" and then "/a//b"; the empty component and the trailing slash
    // are skipped, and "/" alone creates nothing.
    if (path[end - 1] == '/') continue;  // "//" or a trailing "/"
    const std::string folder = path.substr(0, end);
    if (mkdir(folder.c_str(), 0700) == 0) continue;
    const int saved = errno;
    struct stat info {};
    // An existing entry passes only when stat shows a folder; anything else in the way is reported
    // with the text of ENOTDIR.
    if (saved == EEXIST && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    error = saved == EEXIST ? Reason(folder, "is not a folder", ENOTDIR)
                            : Reason(folder, "cannot create the folder", saved);
    return false;
  }
  return true;
}

bool EnsurePrivateFolder(const std::string& given, std::string& error) {
  const std::string path = WithoutTrailingSlashes(given);
  if (path.empty() || path[0] != '/' || path == "/") {
    error = "\"" + given + "\": not a usable folder path";
    return false;
  }
  // The parent is everything before the last "/": "/x/y" gives "/x", while "/y" gives "/", which
  // is not created.
  const std::string parent = WithoutTrailingSlashes(path.substr(0, path.rfind('/') + 1));
  if (parent != "/" && !CreateFolders(parent, error)) return false;
  // EEXIST is no error here; whatever exists is checked below.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    error = Reason(path, "cannot create the folder", errno);
    return false;
  }
  // Look at what is there through a descriptor that refuses to follow a link,
  // so that what is checked is what is changed.
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int saved = errno;
    struct stat info {};
    // With O_NOFOLLOW a link makes open fail, so lstat tells that case apart for the message.
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      error = "\"" + path + "\": is a symbolic link, not a private folder";
    } else if (saved == ENOTDIR) {
      error = "\"" + path + "\": is not a folder";
    } else {
      error = Reason(path, "cannot open the folder", saved);
    }
    return false;
  }
  struct stat info {};
  bool ok = true;
  if (fstat(fd, &info) != 0) {
    error = Reason(path, "cannot examine the folder", errno);
    ok = false;
  } else if (info.st_uid != geteuid()) {
    error = "\"" + path + "\": belongs to another user";
    ok = false;
  } else if ((info.st_mode & 07777) != 0700 && fchmod(fd, 0700) != 0) {
    error = Reason(path, "cannot make the folder private", errno);
    ok = false;
  }
  close(fd);
  return ok;
}

// The user's own folders as the freedesktop conventions name them, and the
// creation of private folders. The environment is read on every call, so a
// test (or anything else) that changes it is obeyed at once.
#pragma once

#include <string>

// $HOME when it is an absolute path, otherwise the home folder of the user's
// account; empty when there is neither. No trailing "/".
std::string HomeFolder();
// $XDG_CONFIG_HOME / $XDG_CACHE_HOME when set to an absolute path (a relative
// one is ignored, as the convention says), otherwise ~/.config / ~/.cache.
// Empty when there is no home folder. No trailing "/".
std::string ConfigHome();
std::string CacheHome();

// Creates every missing folder of `path` with mode 0700 (before the umask);
// folders that already exist are left as they are. False with a reason in
// `error` when a component cannot be created or is not a folder.
bool CreateFolders(const std::string& path, std::string& error);

// Makes `path` a private folder of this user: creates it (and its missing
// parents) with mode 0700, or, when it exists, requires a real folder (a
// symbolic link is refused, even one to a folder) owned by this user, and
// takes away group and other permissions if it has any. False with a reason in
// `error` otherwise; nothing is ever created or changed outside `path` but its
// missing parents.
bool EnsurePrivateFolder(const std::string& path, std::string& error);

/*
 * Derives the working folder from the cache home and the application title, prepares it as a
 * private folder, and removes it once empty. The throwing PrepareWorkingFolder wraps the reporting
 * one and turns its error text into a WorkingFolderError.
 */
#include "platform/base/working_folder.h"

#include <unistd.h>

#include <cerrno>

#include "platform/base/services.h"
#include "platform/base/user_folders.h"

std::string WorkingFolderPath() {
  const std::string cache = CacheHome();
  if (cache.empty()) return {};
  return cache + "/" + kAppTitle + "/";
}

bool PrepareWorkingFolder(std::string& path, std::string& error) {
  path = WorkingFolderPath();
  if (path.empty()) {
    error = "no home folder: the working folder has no place";
    return false;
  }
  if (!EnsurePrivateFolder(path, error)) {
    // A failed preparation never leaves a path behind.
    path.clear();
    return false;
  }
  return true;
}

std::string PrepareWorkingFolder() {
  std::string path, error;
  if (!PrepareWorkingFolder(path, error)) {
    throw WorkingFolderError("The working folder cannot be used: " + error);
  }
  return path;
}

bool RemoveWorkingFolderIfEmpty() {
  std::string path = WorkingFolderPath();
  if (path.empty()) return true;
  path.pop_back();  // rmdir of "name/" would follow a link named "name"
  return rmdir(path.c_str()) == 0 || errno == ENOENT;
}

// The program's private working folder: undo snapshots, scratch rows, tile
// materials and the preview pages live there. It is the user's own cache
// folder plus the application title, "$XDG_CACHE_HOME/Lumareth/" (by default
// "~/.cache/Lumareth/"), mode 0700, and is held with a trailing "/" so that a
// file name is simply appended.
#pragma once

#include <stdexcept>
#include <string>

class WorkingFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the folder is; touches nothing. Empty when the user has no home folder.
std::string WorkingFolderPath();

// Creates the folder (parents too, each 0700) or checks the one that is there:
// it must be a real folder, not a link, and belong to this user; group and
// other permissions are taken away. Returns the path with its trailing "/", or
// false / WorkingFolderError with the reason.
bool PrepareWorkingFolder(std::string& path, std::string& error);
std::string PrepareWorkingFolder();

// Removes the folder when nothing is left in it. True when it is gone
// afterwards (also when it was never there); a folder that still holds files,
// or a link in its place, stays.
bool RemoveWorkingFolderIfEmpty();

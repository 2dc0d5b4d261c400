// The application profile: small settings kept between runs, by section and
// entry, as integers or strings. It lives in one INI file of the user,
// "$XDG_CONFIG_HOME/Ostrevan/Lumareth.ini" (by default under ~/.config).
//
// The file, as written:
//   [section]
//   entry=value
// one line per entry, sections in the order they were first written. Names
// and values are stored as given, byte for byte and case-sensitively, with
// these escapes so that anything round-trips:
//   \\  a backslash        \n \r \t  line feed, carriage return, tab
//   \s  a space (used for a space at the start or end of a name or value)
//   \xHH  any other byte: control bytes, "=" in an entry name, "]" in a
//         section name, "[" ";" "#" at the start of an entry name
// Reading is tolerant: spaces and tabs around names and values are dropped,
// as is a carriage return at the end of a line; lines starting with ";" or
// "#", lines without "=", entries before any section and entries under a
// malformed section line are skipped; an unknown escape stays as written;
// where an entry appears twice the first one counts. A write rewrites the
// whole file from what was understood, so skipped lines do not survive it.
//
// Every write replaces the file atomically: the new content goes to a fresh
// temporary file (mode 0600) in the same folder, is flushed to the disk and
// then renamed over the old one, so the file always holds either the old or
// the new content. The folder is created with mode 0700 when missing. A write
// that fails returns false, leaves the file (and what reads return) as before
// and says why in LastError(). A file that cannot be read, or is implausibly
// large (over 16 MiB), reads as empty and is never overwritten.
//
// The file is read once and kept in memory; it is read again only when it
// changes on the disk (other size, time or identity).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// "$XDG_CONFIG_HOME/Ostrevan/Lumareth.ini", read from the environment at each
// call; empty when the user has no home folder.
std::string ProfilePath();

class CProfile {
 public:
  // The application's profile: the file at ProfilePath(), looked up on every
  // call so that a changed environment is obeyed.
  CProfile() = default;
  // A profile kept in the given file.
  explicit CProfile(std::string path) : fixed_path_(std::move(path)) {}

  // The entry as a whole decimal integer in range of int; `defaultValue` when
  // the entry is missing or holds anything else ("12abc", "", "99999999999").
  int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue);
  // As GetProfileInt, then brought into lo .. hi (lo <= hi): the result always
  // lies in that range, whatever the file holds.
  int GetProfileIntClamped(const std::string& section, const std::string& entry, int defaultValue,
                           int lo, int hi);
  // The entry's text; `defaultValue` when the entry is missing.
  std::string GetProfileString(const std::string& section, const std::string& entry,
                               const std::string& defaultValue = std::string());

  bool WriteProfileInt(const std::string& section, const std::string& entry, int value);
  bool WriteProfileString(const std::string& section, const std::string& entry,
                          const std::string& value);

  // Why the last write failed (empty after a write that succeeded).
  const std::string& LastError() const { return last_error_; }
  std::string FilePath() const { return fixed_path_.empty() ? ProfilePath() : fixed_path_; }

 private:
  // Sections and entries keep the order they were first written in; the
  // indexes find them by name, so reading a file takes time in proportion to
  // its size (times the logarithm of its number of names), not its square.
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
    std::map<std::string, std::size_t, std::less<>> index;  // entry name -> position
    // Sets the entry; an existing one keeps its place and, unless `replace`,
    // its value.
    void Set(std::string entry, std::string value, bool replace);
    const std::string* Find(const std::string& entry) const;
  };
  struct Sections {
    std::vector<Section> list;
    std::map<std::string, std::size_t, std::less<>> index;  // section name -> position
    // The section of that name, added at the end when missing.
    Section& Get(const std::string& name);
    const Section* Find(const std::string& name) const;
  };
  // What the file looked like when it was read, to notice a change.
  struct Signature {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t mtime_ns = 0;
    bool operator==(const Signature&) const = default;
  };

  // Reads the file again when it is not the one in memory.
  void Refresh();
  const std::string* Find(const std::string& section, const std::string& entry);
  bool Write(const std::string& section, const std::string& entry, const std::string& value);

  std::string fixed_path_;
  std::string loaded_path_;
  bool loaded_ = false;
  bool writable_ = true;  // false when the file exists but could not be read
  std::string load_error_;
  Signature signature_;
  Sections sections_;
  std::string last_error_;
};

// The application's profile, shared by the whole program.
CProfile& AppProfile();

// The framework's profile calls, on the application's profile.
int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue);
int GetProfileIntClamped(const std::string& section, const std::string& entry, int defaultValue,
                         int lo, int hi);
std::string GetProfileString(const std::string& section, const std::string& entry,
                             const std::string& defaultValue = std::string());
bool WriteProfileInt(const std::string& section, const std::string& entry, int value);
bool WriteProfileString(const std::string& section, const std::string& entry,
                        const std::string& value);

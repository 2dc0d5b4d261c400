/*
 * Implements the INI-backed profile. Refresh stats the file and parses it again only when its path
 * or stat signature differs from the cached one, filling ordered sections whose name maps point
 * into vectors. Every read goes through Find, which calls Refresh first, so reads see the file as
 * it is now on disk. Write also refreshes, applies its one change to a copy, serializes the whole
 * copy with Escape and hands it to AtomicFile; only on success does it adopt the copy and the new
 * file's signature. A load problem clears writable_, so every later write fails with load_error_.
 */
#include "platform/base/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/base/atomic_file.h"
#include "platform/base/text.h"
#include "platform/base/user_folders.h"

namespace {

// Checked twice: against the size from stat before opening, and against the bytes actually read,
// since the file can grow in between.
constexpr off_t kMaxProfileBytes = 16 * 1024 * 1024;

// Which part of a line a text is written as; each part has its own characters that would confuse
// the parser.
enum class Field { kSection, kEntry, kValue };

// Two uppercase digits from the high and low nibble: byte 0x1B gives \x1B, since 0x1B >> 4 is 1
// and 0x1B & 0x0F is 11.
std::string HexEscape(unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string{'\\', 'x', kHex[c >> 4], kHex[c & 0x0F]};
}

// The short escapes are tested before the control-byte test, so a tab becomes \t and never \x09. A
// space is escaped only as the first or last byte, because Refresh trims there: " a b" gives "\sa
// b". A value never needs "=" escaped, because the parser splits at the first "=" only; a leading
// "[", ";" or "#" in an entry name would otherwise read as a section or comment line. Bytes from
// 0x80 up pass through unchanged.
std::string Escape(std::string_view text, Field field) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    const bool at_edge = i == 0 || i + 1 == text.size();
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == ' ' && at_edge) {
      out += "\\s";
    } else if (byte < 0x20 || byte == 0x7F ||
               (field == Field::kEntry && c == '=') ||
               (field == Field::kSection && c == ']') ||
               (field == Field::kEntry && i == 0 && (c == '[' || c == ';' || c == '#'))) {
      out += HexEscape(byte);
    } else {
      out += c;
    }
  }
  return out;
}

// Returns -1 for a non-hex character; both letter cases are read back, though HexEscape writes
// only uppercase.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Anything that is not one of Escape's forms is kept literally: a backslash at the very end,
// before an unknown letter, or "\x" without two hex digits. "\x4" stays "\x4": the backslash is
// copied, and the "x" and "4" are copied on the following passes.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[i + 1];
    switch (next) {
      case '\\': out += '\\'; ++i; continue;
      case 'n': out += '\n'; ++i; continue;
      case 'r': out += '\r'; ++i; continue;
      case 't': out += '\t'; ++i; continue;
      case 's': out += ' '; ++i; continue;
      case 'x':
        // i + 3 < size ensures both digits exist: for "\x41" the size is 4, and i = 0 gives 3 < 4.
        if (i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 && HexDigit(text[i + 3]) >= 0) {
          out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
          i += 3;
          continue;
        }
        break;
      default:
        break;
    }
    out += '\\';  // not an escape of ours: keep it as written
  }
  return out;
}

// Only spaces and tabs; Refresh removes a carriage return before calling this.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Builds messages of the form "path": what (system text for the error number).
std::string Reason(const std::string& path, const char* what, int error_number) {
  return "\"" + path + "\": " + what + " (" + std::strerror(error_number) + ")";
}

}  // namespace

// Empty when ConfigHome gives nothing, which Refresh turns into an unwritable profile.
std::string ProfilePath() {
  const std::string config = ConfigHome();
  if (config.empty()) return {};
  return config + "/Ostrevan/Lumareth.ini";
}

// A missing file is not an error: the profile reads as empty and stays writable, so the first
// write creates the file. A failed stat other than ENOENT, a file that is not a plain file, an
// oversize file or a failed read also leave the profile empty, but block writes.
void CProfile::Refresh() {
  const std::string path = FilePath();
  Signature now;
  struct stat info {};
  int stat_error = 0;
  if (!path.empty()) {
    if (stat(path.c_str(), &info) == 0) {
      now = {true, info.st_dev, info.st_ino, info.st_size,
             static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    } else {
      stat_error = errno;
    }
  }
  // With nothing changed this costs one stat per call. Two missing-file states compare equal,
  // because both signatures are the default one.
  if (loaded_ && path == loaded_path_ && now == signature_) return;

  loaded_ = true;
  loaded_path_ = path;
  signature_ = now;
  // Everything is reset before the checks, so each early return below leaves an empty, consistent
  // profile.
  sections_ = {};
  writable_ = true;
  load_error_.clear();
  if (path.empty()) {
    writable_ = false;
    load_error_ = "no home folder: the profile has no place";
    return;
  }
  if (!now.exists) {
    // ENOENT is the ordinary case of a first run: nothing to read, and the file can still be
    // created.
    if (stat_error != ENOENT) {
      writable_ = false;
      load_error_ = Reason(path, "cannot examine the profile", stat_error);
    }
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    writable_ = false;
    load_error_ = "\"" + path + "\": the profile is not a plain file";
    return;
  }
  if (info.st_size > kMaxProfileBytes) {
    writable_ = false;
    load_error_ = "\"" + path + "\": the profile is too large to be one";
    return;
  }

  std::string content;
  // Non-blocking: a pipe put in the file's place since it was examined must
  // not hold the read; what was opened must still be a plain file.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    writable_ = false;
    load_error_ = Reason(path, "cannot read the profile", errno);
    return;
  }
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    close(fd);
    writable_ = false;
    load_error_ = "\"" + path + "\": the profile is not a plain file";
    return;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      writable_ = false;
      load_error_ = Reason(path, "cannot read the profile", errno);
      close(fd);
      return;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
    // Tested after each chunk, so at most one buffer's worth beyond the limit is ever held.
    if (content.size() > static_cast<std::size_t>(kMaxProfileBytes)) {
      writable_ = false;
      load_error_ = "\"" + path + "\": the profile is too large to be one";
      close(fd);
      return;
    }
  }
  close(fd);

  // current stays null before the first section line and after a section line without "]", so
  // entries in those places are dropped.
  Section* current = nullptr;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string_view line(content.data() + start, end - start);
    // After the last line, start can become size + 1, which ends the loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const std::size_t close_at = line.find(']');
      current = nullptr;
      if (close_at == std::string_view::npos) continue;  // malformed: skip what follows
      // Text after the first "]" is ignored. A repeated section name gets back the existing
      // section, so both blocks' entries merge.
      current = &sections_.Get(Unescape(Trim(line.substr(1, close_at - 1))));
      continue;
    }
    // Splits at the first "=": "a=b=c" gives entry "a" with value "b=c".
    const std::size_t equals = line.find('=');
    if (!current || equals == std::string_view::npos) continue;
    // replace is false, so when an entry appears twice the first value wins.
    current->Set(Unescape(Trim(line.substr(0, equals))), Unescape(Trim(line.substr(equals + 1))), false);
  }
}

// try_emplace records the position only for a new name, and that position is the index the pair
// gets next. The key is copied into the map before entry is moved into the vector, so the order of
// these two steps matters.
void CProfile::Section::Set(std::string entry, std::string value, bool replace) {
  const auto [at, added] = index.try_emplace(entry, entries.size());
  if (added)
    entries.emplace_back(std::move(entry), std::move(value));
  else if (replace)
    entries[at->second].second = std::move(value);
}

const std::string* CProfile::Section::Find(const std::string& entry) const {
  const auto at = index.find(entry);
  return at == index.end() ? nullptr : &entries[at->second].second;
}

// Returns a reference into list, which a later Get that adds a section may reallocate. Refresh
// takes a new pointer at each section line, so it never keeps one across an insertion.
CProfile::Section& CProfile::Sections::Get(const std::string& name) {
  const auto [at, added] = index.try_emplace(name, list.size());
  if (added) list.push_back({name, {}, {}});
  return list[at->second];
}

const CProfile::Section* CProfile::Sections::Find(const std::string& name) const {
  const auto at = index.find(name);
  return at == index.end() ? nullptr : &list[at->second];
}

// The pointer points into sections_ and is valid only until the next Refresh or Write replaces
// them; the callers here copy the value at once.
const std::string* CProfile::Find(const std::string& section, const std::string& entry) {
  Refresh();
  const Section* s = sections_.Find(section);
  return s ? s->Find(entry) : nullptr;
}

int CProfile::GetProfileInt(const std::string& section, const std::string& entry,
                            int defaultValue) {
  const std::string* value = Find(section, entry);
  if (!value) return defaultValue;
  // A value ParseInt rejects falls back to the default, exactly like a missing entry.
  return ParseInt(*value).value_or(defaultValue);
}

// The default is clamped as well: a default of 0 with the range 1 .. 9 gives 1.
int CProfile::GetProfileIntClamped(const std::string& section, const std::string& entry,
                                   int defaultValue, int lo, int hi) {
  const int value = GetProfileInt(section, entry, defaultValue);
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

std::string CProfile::GetProfileString(const std::string& section, const std::string& entry,
                                       const std::string& defaultValue) {
  const std::string* value = Find(section, entry);
  return value ? *value : defaultValue;
}

bool CProfile::WriteProfileInt(const std::string& section, const std::string& entry, int value) {
  return Write(section, entry, IntToText(value));
}

bool CProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                  const std::string& value) {
  return Write(section, entry, value);
}

// Works on a copy, so a failed write leaves sections_ and therefore every read as before. An
// unwritable profile fails at once and reports the load reason.
bool CProfile::Write(const std::string& section, const std::string& entry,
                     const std::string& value) {
  Refresh();
  last_error_.clear();
  if (!writable_) {
    last_error_ = load_error_;
    return false;
  }

  Sections sections = sections_;
  sections.Get(section).Set(entry, value, true);

  std::string content;
  // Sections are separated by an empty line; a section without entries still gets its header.
  for (const Section& s : sections.list) {
    if (!content.empty()) content += '\n';
    content += '[' + Escape(s.name, Field::kSection) + "]\n";
    for (const auto& [name, v] : s.entries) {
      content += Escape(name, Field::kEntry) + '=' + Escape(v, Field::kValue) + '\n';
    }
  }

  // Write where the file really is, so that a profile kept as a link to
  // another file stays a link.
  std::string path = loaded_path_;
  struct stat link_info {};
  // When realpath fails, the link's own path is used.
  if (lstat(path.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode)) {
    if (char* resolved = realpath(path.c_str(), nullptr)) {
      path = resolved;
      std::free(resolved);
    }
  }
  // The folder is "." for a path without a slash. Only an absolute folder is created, and
  // CreateFolders writes its reason into last_error_.
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  if (!folder.empty() && folder[0] == '/' && !CreateFolders(folder, last_error_)) return false;

  AtomicFile file;
  struct stat info {};
  if (!file.Open(path, 0600) || !file.Write(content) || !file.Commit(true, &info)) {
    // FailedStep tells which stage broke, so that the message can name the folder or the file.
    switch (file.FailedStep()) {
      case AtomicFile::Step::create:
        last_error_ = Reason(folder, "cannot create a file in the profile's folder", file.ErrorNumber());
        break;
      case AtomicFile::Step::replace:
        last_error_ = Reason(path, "cannot replace the profile", file.ErrorNumber());
        break;
      default:
        last_error_ = Reason(path, "cannot write the profile", file.ErrorNumber());
        break;
    }
    return false;
  }

  // stat in Refresh follows a link, so this signature of the file just written matches it even
  // when path was resolved; the next Refresh therefore sees no change and does not read the
  // profile's own write again.
  sections_ = std::move(sections);
  signature_ = {true, info.st_dev, info.st_ino, info.st_size,
                static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
  return true;
}

// A function-local static built on first use without a fixed path, so it follows ProfilePath at
// each call.
CProfile& AppProfile() {
  static CProfile profile;
  return profile;
}

// The free functions forward to AppProfile; the reason a write failed is read from
// AppProfile().LastError().
int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) {
  return AppProfile().GetProfileInt(section, entry, defaultValue);
}

int GetProfileIntClamped(const std::string& section, const std::string& entry, int defaultValue,
                         int lo, int hi) {
  return AppProfile().GetProfileIntClamped(section, entry, defaultValue, lo, hi);
}

std::string GetProfileString(const std::string& section, const std::string& entry,
                             const std::string& defaultValue) {
  return AppProfile().GetProfileString(section, entry, defaultValue);
}

bool WriteProfileInt(const std::string& section, const std::string& entry, int value) {
  return AppProfile().WriteProfileInt(section, entry, value);
}

bool WriteProfileString(const std::string& section, const std::string& entry,
                        const std::string& value) {
  return AppProfile().WriteProfileString(section, entry, value);
}

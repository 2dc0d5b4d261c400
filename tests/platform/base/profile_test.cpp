/*
 * Tests CProfile, which keeps named sections of named string entries in an INI-style file. Names
 * and values are written with backslash escapes so that any bytes round-trip, and integers are
 * read strictly. The fixture gives each test a temporary folder and a profile path whose folder
 * does not exist yet, so the first write must create it. The tests show that reading creates
 * nothing and that a write starts from the file as it is now. They also show that the file is left
 * with 0600 in a 0700 folder, and that a failed write leaves both the file and memory as they
 * were. The free functions work on the profile at ProfilePath, under XDG_CONFIG_HOME.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/profile.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Raw bytes, so CR and NUL in the file are compared exactly as written.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole file directly, as a hand edit would, without going through CProfile.
void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// 07777 keeps the setuid, setgid and sticky bits too, so a match with 0700 or 0600 also rules them
// out.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

std::vector<std::string> FolderListing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class ProfileTest : public ::testing::Test {
 protected:
  TempDir dir_{"lumareth-profile"};
  // Not created here; tests that need it create it themselves or let the first write do so.
  std::string folder_ = dir_.file("Ostrevan");
  std::string path_ = folder_ + "/Lumareth.ini";
};

TEST_F(ProfileTest, LivesUnderTheConfigHome) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // The environment must name a config home for this test to compare against.
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(ProfilePath(), std::string(config) + "/Ostrevan/Lumareth.ini");
  EXPECT_EQ(CProfile().FilePath(), ProfilePath());
  // An explicit path is kept exactly as given.
  EXPECT_EQ(CProfile(path_).FilePath(), path_);
}

TEST_F(ProfileTest, StringsRoundTripWhateverTheyHold) {
  struct Case {
    std::string section, entry, value;
  };
  // Values, entry names and section names that collide with INI syntax: newlines, '=', brackets,
  // comment markers, edge spaces, empty names, a NUL byte and bytes that are not UTF-8.
  const std::vector<Case> cases = {
      {"frame", "re_bar", "HIDE"},
      {"edit", "edit1", "出力"},
      {"edit", "empty", ""},
      {"edit", "lines", "one\ntwo\r\nthree\n"},
      {"edit", "equals", "a=b==c="},
      {"edit", "spaces", "  padded  "},
      {"edit", "one space", " "},
      {"edit", "tabs", "\tx\t"},
      {"edit", "backslashes", "C:\\path\\n\\x41\\"},
      {"edit", "looks like a section", "[frame]"},
      {"edit", "comment-like", "; not a comment # either"},
      {"edit", "controls", std::string("nul\0bell\a del\x7F", 14)},
      {"edit", "bytes", "\xFF\xFE not UTF-8"},
      {"odd entries", "key=with=equals", "1"},
      {"odd entries", "[bracketed]", "2"},
      {"odd entries", ";semi", "3"},
      {"odd entries", "#hash", "4"},
      {"odd entries", " spaced key ", "5"},
      {"odd entries", "", "6"},
      {"odd entries", "new\nline", "7"},
      {"odd] section [", "entry", "8"},
      {" spaced section ", "entry", "9"},
      {"", "entry", "10"},
  };
  // All cases go into one file through one object, so each write must keep the entries written
  // before it.
  CProfile writer(path_);
  for (const Case& c : cases) {
    ASSERT_TRUE(writer.WriteProfileString(c.section, c.entry, c.value)) << writer.LastError();
  }
  CProfile reader(path_);  // reads the file afresh
  for (const Case& c : cases) {
    EXPECT_EQ(reader.GetProfileString(c.section, c.entry, "<missing>"), c.value)
        << "[" << c.section << "] " << c.entry;
    // The writer's in-memory copy must agree with what the fresh reader parsed.
    EXPECT_EQ(writer.GetProfileString(c.section, c.entry, "<missing>"), c.value);
  }
}

TEST_F(ProfileTest, FileFormatIsPlainIniWithBackslashEscapes) {
  CProfile profile(path_);
  ASSERT_TRUE(profile.WriteProfileString("frame", "re_bar", "HIDE"));
  ASSERT_TRUE(profile.WriteProfileInt("counter", "temp_file", 12));
  ASSERT_TRUE(profile.WriteProfileString("frame", "dlg_bar", " a=b\\\n "));
  // Rewriting an entry replaces its line in place, and its section keeps its first position in the
  // file.
  ASSERT_TRUE(profile.WriteProfileInt("counter", "temp_file", -3));
  // In names, ']' and '=' are written as \x5D and \x3D, and the control byte in the value as \x01,
  // so section and entry boundaries stay unambiguous.
  ASSERT_TRUE(profile.WriteProfileString("x]", "k=v", "\x01"));
  // Sections appear in the order they were first written, separated by one blank line, with a
  // newline after the last entry.
  EXPECT_EQ(ReadFile(path_),
            "[frame]\n"
            "re_bar=HIDE\n"
            "dlg_bar=\\sa=b\\\\\\n\\s\n"
            "\n"
            "[counter]\n"
            "temp_file=-3\n"
            "\n"
            "[x\\x5D]\n"
            "k\\x3Dv=\\x01\n");
}

TEST_F(ProfileTest, MissingThingsGiveTheDefault) {
  CProfile profile(path_);
  // The folder does not exist yet, so every read falls back to its default.
  EXPECT_EQ(profile.GetProfileInt("counter", "temp_file", 0), 0) << "no file yet";
  EXPECT_EQ(profile.GetProfileString("frame", "re_bar", "TRUE"), "TRUE");
  // Without a default argument, a missing entry reads as the empty string.
  EXPECT_EQ(profile.GetProfileString("frame", "re_bar"), "");
  EXPECT_FALSE(fs::exists(folder_)) << "reading creates nothing";

  ASSERT_TRUE(profile.WriteProfileString("frame", "re_bar", ""));
  ASSERT_TRUE(profile.WriteProfileInt("counter", "temp_file", 7));
  // An empty value is an entry that exists, so it wins over the default.
  EXPECT_EQ(profile.GetProfileString("frame", "re_bar", "TRUE"), "") << "present but empty";
  EXPECT_EQ(profile.GetProfileString("frame", "dlg_bar", "TRUE"), "TRUE") << "other entry";
  EXPECT_EQ(profile.GetProfileString("view", "re_bar", "TRUE"), "TRUE") << "other section";
  // Section names and entry names both match case-sensitively.
  EXPECT_EQ(profile.GetProfileString("Frame", "re_bar", "TRUE"), "TRUE") << "section case";
  EXPECT_EQ(profile.GetProfileString("frame", "RE_BAR", "TRUE"), "TRUE") << "entry case";
  EXPECT_EQ(profile.GetProfileInt("counter", "temp_file", 0), 7);
  EXPECT_EQ(profile.GetProfileInt("counter", "kv_temp_file", 5), 5);
}

TEST_F(ProfileTest, IntegersMustBeWholeDecimalsInRange) {
  struct Case {
    const char* stored;
    int read;  // with default 99
  };
  // Surrounding spaces, a sign and leading zeros are accepted. Anything outside int range, partly
  // numeric, fractional, hexadecimal or empty gives the default, never a clamped or partial value.
  const Case cases[] = {
      {"0", 0},        {"12", 12},          {"-7", -7},         {"+7", 7},
      {"007", 7},      {" 12 ", 12},        {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},             {"2147483648", 99}, {"-2147483649", 99},
      {"99999999999999999999", 99},         {"12abc", 99},      {"abc", 99},
      {"", 99},        {"1.5", 99},         {"1e3", 99},        {"0x10", 99},
      {"1 2", 99},     {"--1", 99},         {"TRUE", 99},
  };
  // The file is written by hand here, so its folder must exist first.
  fs::create_directories(folder_);
  std::string content = "[n]\n";
  // Case i is stored as entry e<i>; for example, the third case becomes e2=-7.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    content += "e" + std::to_string(i) + "=" + cases[i].stored + "\n";
  }
  WriteFile(path_, content);
  CProfile profile(path_);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(profile.GetProfileInt("n", "e" + std::to_string(i), 99), cases[i].read)
        << '"' << cases[i].stored << '"';
  }
  // Each written value comes back from a fresh reader both as the same int and as its
  // std::to_string text, so INT_MIN is stored as -2147483648.
  for (int value : {0, 1, -1, INT_MAX, INT_MIN, 260}) {
    ASSERT_TRUE(profile.WriteProfileInt("w", "v", value));
    EXPECT_EQ(CProfile(path_).GetProfileInt("w", "v", 99), value);
    EXPECT_EQ(CProfile(path_).GetProfileString("w", "v"), std::to_string(value));
  }
}

TEST_F(ProfileTest, ClampedReadsStayInRange) {
  struct Case {
    const char* stored;  // nullptr: entry absent
    int fallback, lo, hi, read;
  };
  // A stored value outside lo..hi is clamped: -5 reads as 0 and INT_MAX as 100. An unparsable or
  // absent value gives the fallback, clamped too, so 500 reads as 100. A value beyond int range
  // counts as unparsable and gives 7, not 100.
  const Case cases[] = {
      {"50", 0, 0, 100, 50},        {"-5", 0, 0, 100, 0},      {"2147483647", 0, 0, 100, 100},
      {"100", 0, 0, 100, 100},      {"0", 7, 0, 100, 0},       {"junk", 7, 0, 100, 7},
      {nullptr, 7, 0, 100, 7},      {nullptr, 500, 0, 100, 100}, {nullptr, -3, 0, 100, 0},
      {"99999999999", 7, 0, 100, 7},
  };
  CProfile profile(path_);
  for (const Case& c : cases) {
    if (c.stored) {
      ASSERT_TRUE(profile.WriteProfileString("slider", "pos", c.stored));
    } else {
      // The placeholder write creates the folder and the file. The hand-written bare section then
      // leaves the entry absent, and the read below must notice that the file changed.
      ASSERT_TRUE(profile.WriteProfileString("slider", "pos", "placeholder"));
      WriteFile(path_, "[slider]\n");
    }
    EXPECT_EQ(profile.GetProfileIntClamped("slider", "pos", c.fallback, c.lo, c.hi), c.read)
        << (c.stored ? c.stored : "(absent)") << " default " << c.fallback;
  }
}

TEST_F(ProfileTest, MalformedFilesAreReadTolerantly) {
  fs::create_directories(folder_);
  // A one-mebibyte value, far longer than any line in a typical profile.
  const std::string huge(1 << 20, 'x');
  std::string content =
      "orphan=before any section\n"
      "\xFF\xFE\x01 binary garbage\n"
      "[frame]\r\n"
      "re_bar=HIDE\r\n"
      "  dlg_bar = SHOW  \n"
      "no equals sign here\n"
      "; comment=1\n"
      "# comment=2\n"
      "re_bar=SECOND\n"
      "bad\\escape=\\q\\x4\\\n"
      "long=" + huge + "\n"
      "[broken section\n"
      "lost=1\n"
      "[view]  trailing text\n"
      "sFit=TRUE\n"
      "[frame]\n"
      "right_bar=HIDE\n"
      "[]\n"
      "=nameless\n"
      "last=no newline at end";
  // The NUL byte is inserted afterwards because building the std::string from a literal would stop
  // at it.
  content.insert(content.find("binary"), std::string("\0", 1));
  WriteFile(path_, content);

  CProfile profile(path_);
  struct Case {
    const char* section;
    const char* entry;
    std::string value;
  };
  // Lines before any section, lines without '=', and lines starting with ';' or '#' are skipped.
  // Text after a closing ']' is ignored. Entries after a header missing its ']' belong neither to
  // that name nor to the section before it.
  const Case cases[] = {
      {"frame", "re_bar", "HIDE"},          // CR dropped; first of two wins
      {"frame", "dlg_bar", "SHOW"},         // spaces around name and value dropped
      {"frame", "bad\\escape", "\\q\\x4\\"},  // unknown escapes kept as written
      {"frame", "long", huge},
      {"frame", "right_bar", "HIDE"},       // a section seen twice is one section
      {"view", "sFit", "TRUE"},
      {"", "", "nameless"},
      {"", "last", "no newline at end"},
      {"frame", "orphan", "<missing>"},
      {"broken section", "lost", "<missing>"},
      {"frame", "lost", "<missing>"},
      {"frame", "; comment", "<missing>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(profile.GetProfileString(c.section, c.entry, "<missing>"), c.value)
        << "[" << c.section << "] " << c.entry;
  }
  // Writing keeps what was understood.
  ASSERT_TRUE(profile.WriteProfileString("frame", "re_bar", "SHOW")) << profile.LastError();
  CProfile again(path_);
  EXPECT_EQ(again.GetProfileString("frame", "re_bar"), "SHOW");
  // The one-mebibyte value and the other section both survive the rewrite.
  EXPECT_EQ(again.GetProfileString("frame", "long"), huge);
  EXPECT_EQ(again.GetProfileString("view", "sFit"), "TRUE");
}

TEST_F(ProfileTest, ImplausiblyLargeFileIsNeitherReadNorReplaced) {
  fs::create_directories(folder_);
  WriteFile(path_, "[counter]\ntemp_file=3\n");
  // At 17 MiB the file is refused: reads give the default, and the write below fails and leaves it
  // unchanged. The file of just over one mebibyte in the previous test was still read.
  fs::resize_file(path_, 17u << 20);  // sparse: cheap to make
  CProfile profile(path_);
  EXPECT_EQ(profile.GetProfileInt("counter", "temp_file", -1), -1);
  EXPECT_FALSE(profile.WriteProfileInt("counter", "temp_file", 4));
  EXPECT_FALSE(profile.LastError().empty());
  EXPECT_EQ(fs::file_size(path_), 17u << 20);
}

TEST_F(ProfileTest, WrittenPrivatelyInAPrivateFolder) {
  // Under umask 022 a default create would give 0755 and 0644, so the modes checked below come
  // from the profile itself.
  const mode_t old_mask = umask(022);
  CProfile profile(path_);
  ASSERT_TRUE(profile.WriteProfileInt("counter", "temp_file", 1));
  umask(old_mask);
  EXPECT_EQ(ModeOf(folder_), 0700u);
  EXPECT_EQ(ModeOf(path_), 0600u);

  // A mode loosened by hand must not survive the next write.
  ASSERT_EQ(chmod(path_.c_str(), 0644), 0);
  ASSERT_TRUE(profile.WriteProfileInt("counter", "temp_file", 2));
  EXPECT_EQ(ModeOf(path_), 0600u) << "every write leaves the file private";
  EXPECT_EQ(FolderListing(folder_), std::vector<std::string>{"Lumareth.ini"}) << "no temporary left";
}

TEST_F(ProfileTest, FailedWriteLeavesTheOldFileWhole) {
  CProfile profile(path_);
  ASSERT_TRUE(profile.WriteProfileString("edit", "edit1", "old"));
  const std::string before = ReadFile(path_);

  // The file system refuses more than a few bytes per file (works for root too).
  struct sigaction ignore {}, saved_action {};
  ignore.sa_handler = SIG_IGN;
  // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which would end the process; with it ignored, the write
  // fails with an error instead.
  sigaction(SIGXFSZ, &ignore, &saved_action);
  rlimit saved_limit{};
  getrlimit(RLIMIT_FSIZE, &saved_limit);
  rlimit tiny = saved_limit;
  // Eight bytes is less than both the 17-byte old file and the 4000-byte value, so the new file
  // cannot be written.
  tiny.rlim_cur = 8;
  setrlimit(RLIMIT_FSIZE, &tiny);
  const bool written = profile.WriteProfileString("edit", "edit1", std::string(4000, 'n'));
  // Restored before checking, so later file writes are not limited.
  setrlimit(RLIMIT_FSIZE, &saved_limit);
  sigaction(SIGXFSZ, &saved_action, nullptr);

  EXPECT_FALSE(written);
  // The error message names the profile path.
  EXPECT_NE(profile.LastError().find(path_), std::string::npos) << profile.LastError();
  EXPECT_EQ(ReadFile(path_), before);
  EXPECT_EQ(FolderListing(folder_), std::vector<std::string>{"Lumareth.ini"}) << "temporary removed";
  // The failed value is not kept in memory either.
  EXPECT_EQ(profile.GetProfileString("edit", "edit1"), "old") << "memory agrees with the file";
  EXPECT_EQ(CProfile(path_).GetProfileString("edit", "edit1"), "old");

  ASSERT_TRUE(profile.WriteProfileString("edit", "edit1", "new"));
  // A successful write clears the previous error.
  EXPECT_TRUE(profile.LastError().empty());
  EXPECT_EQ(CProfile(path_).GetProfileString("edit", "edit1"), "new");
}

TEST_F(ProfileTest, ReadOnlyFolderRefusesTheWriteAndKeepsTheFile) {
  // Permission bits do not stop root, so the refusal could not be observed.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  CProfile profile(path_);
  ASSERT_TRUE(profile.WriteProfileInt("counter", "temp_file", 1));
  const std::string before = ReadFile(path_);
  // 0500 forbids creating or renaming entries in the folder, so no new file can take the old one's
  // place.
  ASSERT_EQ(chmod(folder_.c_str(), 0500), 0);
  EXPECT_FALSE(profile.WriteProfileInt("counter", "temp_file", 2));
  // Restored so the TempDir can remove the folder.
  chmod(folder_.c_str(), 0700);
  EXPECT_EQ(ReadFile(path_), before);
  // Memory still holds the last value that was written successfully.
  EXPECT_EQ(profile.GetProfileInt("counter", "temp_file", 0), 1);
}

TEST_F(ProfileTest, UnwritablePlacesFailCleanly) {
  // The profile's name is taken by a folder.
  fs::create_directories(path_);
  CProfile profile(path_);
  EXPECT_EQ(profile.GetProfileString("a", "b", "d"), "d");
  EXPECT_FALSE(profile.WriteProfileString("a", "b", "c"));
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_EQ(FolderListing(folder_), std::vector<std::string>{"Lumareth.ini"});

  // The profile's folder is taken by a file.
  const std::string blocked = dir_.file("file") + "/Ostrevan/Lumareth.ini";
  WriteFile(dir_.file("file"), "not a folder");
  CProfile nowhere(blocked);
  EXPECT_FALSE(nowhere.WriteProfileString("a", "b", "c"));
  EXPECT_FALSE(nowhere.LastError().empty());
  EXPECT_EQ(ReadFile(dir_.file("file")), "not a folder");
}

TEST_F(ProfileTest, ChangesOnDiskAreNoticed) {
  CProfile first(path_);
  CProfile second(path_);
  ASSERT_TRUE(first.WriteProfileString("frame", "re_bar", "HIDE"));
  // Each object sees the other's writes, so reads go back to the file rather than to an earlier
  // copy.
  EXPECT_EQ(second.GetProfileString("frame", "re_bar"), "HIDE");
  ASSERT_TRUE(second.WriteProfileString("frame", "dlg_bar", "HIDE"));
  EXPECT_EQ(first.GetProfileString("frame", "dlg_bar"), "HIDE");
  ASSERT_TRUE(first.WriteProfileString("frame", "right_bar", "HIDE"));
  EXPECT_EQ(CProfile(path_).GetProfileString("frame", "dlg_bar"), "HIDE")
      << "a write starts from the file as it is now, not from an old copy";

  // A hand edit between calls is seen on the next read, and a removed file falls back to defaults.
  WriteFile(path_, "[frame]\nre_bar=SHOW, edited by hand\n");
  EXPECT_EQ(first.GetProfileString("frame", "re_bar"), "SHOW, edited by hand");
  fs::remove(path_);
  EXPECT_EQ(first.GetProfileString("frame", "re_bar", "TRUE"), "TRUE");
}

TEST_F(ProfileTest, ProfileKeptAsALinkStaysALink) {
  fs::create_directories(folder_);
  const std::string real = dir_.file("dotfiles.ini");
  WriteFile(real, "[frame]\nre_bar=HIDE\n");
  // The profile path is a symbolic link to a file elsewhere. The write goes to the target and the
  // link stays, unlike WriteFileAtomically, which the atomic file tests expect to replace a link.
  fs::create_symlink(real, path_);
  CProfile profile(path_);
  EXPECT_EQ(profile.GetProfileString("frame", "re_bar"), "HIDE");
  ASSERT_TRUE(profile.WriteProfileString("frame", "re_bar", "SHOW")) << profile.LastError();
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(CProfile(real).GetProfileString("frame", "re_bar"), "SHOW");
}

TEST_F(ProfileTest, RelativePathIsTheCurrentFolder) {
  const fs::path saved = fs::current_path();
  // The working folder is changed only around the write and restored before the checks.
  fs::current_path(dir_.path());
  CProfile profile("relative.ini");
  const bool written = profile.WriteProfileInt("counter", "temp_file", 5);
  fs::current_path(saved);
  EXPECT_TRUE(written) << profile.LastError();
  EXPECT_EQ(CProfile(dir_.file("relative.ini")).GetProfileInt("counter", "temp_file", 0), 5);
  // Only the profile itself: no temporary and no created folder.
  EXPECT_EQ(FolderListing(dir_.path()), std::vector<std::string>{"relative.ini"});
}

TEST_F(ProfileTest, ApplicationProfileFollowsTheEnvironment) {
  const std::string saved = std::getenv("XDG_CONFIG_HOME");
  setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
  // The free functions use the profile under XDG_CONFIG_HOME, set here to the fixture's folder, so
  // path_ names the same file.
  EXPECT_TRUE(WriteProfileInt("counter", "temp_file", 3));
  EXPECT_TRUE(WriteProfileString("view", "sFit", "FALSE"));
  EXPECT_EQ(GetProfileInt("counter", "temp_file", 0), 3);
  // Clamping the stored 3 to 0..2 gives 2.
  EXPECT_EQ(GetProfileIntClamped("counter", "temp_file", 0, 0, 2), 2);
  EXPECT_EQ(GetProfileString("view", "sFit", "TRUE"), "FALSE");
  EXPECT_EQ(CProfile(path_).GetProfileInt("counter", "temp_file", 0), 3) << "in the expected file";

  TempDir other("lumareth-profile-other");
  setenv("XDG_CONFIG_HOME", other.path().c_str(), 1);
  // The new config home takes effect at once, and nothing carries over from the previous one.
  EXPECT_EQ(GetProfileInt("counter", "temp_file", 0), 0) << "a fresh place, a fresh profile";
  setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

}  // namespace

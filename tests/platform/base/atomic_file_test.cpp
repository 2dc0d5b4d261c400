/*
 * Checks the atomic write helpers. WriteFileAtomically must replace a file or a symbolic link as a
 * whole, with the permission bits it is given. AtomicFile must refuse targets that are not regular
 * files and must keep the old content when a write fails. Each test works in its own TempDir and
 * lists the folder at the end to show that no temporary file is left behind.
 */
#include "platform/base/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sorted, so the expected listing can be written alphabetically whatever order the directory
// gives.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(AtomicFile, ReplacesAFileOrALinkWholeAndLeavesNoTemporary) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(dir.file("a.txt"), "new", 0600, error)) << error;
  EXPECT_EQ(Read(dir.file("a.txt")), "new");
  struct stat st {};
  ASSERT_EQ(stat(dir.file("a.txt").c_str(), &st), 0);
  // Only the permission bits are compared; the file-type bits of st_mode are masked off.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_TRUE(WriteFileAtomically(dir.file("a.txt"), "newer", 0600, error)) << error;
  EXPECT_EQ(Read(dir.file("a.txt")), "newer");

  // A link is replaced by the file; what it pointed at is untouched.
  { std::ofstream(dir.file("target")) << "keep"; }
  ASSERT_EQ(symlink(dir.file("target").c_str(), dir.file("link").c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(dir.file("link"), "x", 0666, error)) << error;
  EXPECT_FALSE(fs::is_symlink(dir.file("link")));
  EXPECT_EQ(Read(dir.file("target")), "keep");
  // Exactly the three names the test created, so no temporary remains.
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"a.txt", "link", "target"}));
}

TEST(AtomicFile, RefusesFoldersPipesAndDevicesAndKeepsTheOldFileOnAFailedWrite) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
  fs::create_directory(dir.file("sub"));
  std::string error;
  // A fifo, a directory, a path whose parent folder does not exist, and a device: each must fail
  // at the create step, with its errno kept.
  for (const std::string& path : {dir.file("pipe"), dir.file("sub"), dir.file("none/x"), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    AtomicFile file;
    EXPECT_FALSE(file.Open(path));
    EXPECT_EQ(file.FailedStep(), AtomicFile::Step::create);
    EXPECT_NE(file.ErrorNumber(), 0);
  }
  // The refused pipe is still in place and was not replaced by a regular file.
  EXPECT_TRUE(fs::is_fifo(dir.file("pipe")));

  // The file system takes a few bytes per file only: the old content stays.
  { std::ofstream(dir.file("kept")) << "old"; }
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; with the signal
  // ignored, the write fails with an error instead.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Eight bytes allows the existing three-byte file but not the 4000-byte write below.
  small.rlim_cur = 8;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  AtomicFile file;
  const bool opened = file.Open(dir.file("kept"));
  const bool wrote = opened && file.Write(std::string(4000, 'n'));
  // Restored before any expectation, so later writes by the test runner are not cut short.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(file.FailedStep(), AtomicFile::Step::write);
  EXPECT_EQ(Read(dir.file("kept")), "old");
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"kept", "pipe", "sub"})) << "temporary removed";
}

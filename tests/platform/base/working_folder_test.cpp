/*
 * Tests how the per-user folders are found and how the private working folder is made, checked,
 * tightened and removed. Each case points XDG_CACHE_HOME at a scratch folder. PrepareWorkingFolder
 * has a throwing form that returns the path and a form that reports through out parameters. Both
 * must create missing folders with mode 0700 and tighten a too-open folder of ours. They must
 * refuse links, plain files and other users' folders without changing them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/user_folders.h"
#include "platform/base/working_folder.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Keeps the permission bits plus the setuid, setgid and sticky bits. lstat describes a link itself
// rather than its target.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}


TEST(UserFolders, XdgVariablesWinWhenAbsoluteElseHomeDefaults) {
  ScopedEnv home("HOME", "/home/someone/");
  struct Case {
    const char* cache;
    const char* config;
    const char* cache_home;
    const char* config_home;
  };
  // A variable counts only when it holds an absolute path, and its trailing slashes are dropped.
  // Otherwise HOME, without its trailing slash, gets .cache or .config appended.
  const Case cases[] = {
      {"/c", "/k", "/c", "/k"},
      {"/c/", "/k//", "/c", "/k"},
      {nullptr, nullptr, "/home/someone/.cache", "/home/someone/.config"},
      {"", "", "/home/someone/.cache", "/home/someone/.config"},
      {"relative", "rel/k", "/home/someone/.cache", "/home/someone/.config"},
  };
  for (const Case& c : cases) {
    ScopedEnv cache("XDG_CACHE_HOME", c.cache);
    ScopedEnv config("XDG_CONFIG_HOME", c.config);
    EXPECT_EQ(CacheHome(), c.cache_home);
    EXPECT_EQ(ConfigHome(), c.config_home);
  }
  ScopedEnv cache("XDG_CACHE_HOME", "/somewhere/cache");
  // The working folder is a fixed subfolder of the cache home and ends with a slash.
  EXPECT_EQ(WorkingFolderPath(), "/somewhere/cache/Lumareth/");
}

TEST(UserFolders, HomeFallsBackToTheAccount) {
  ScopedEnv home("HOME", nullptr);
  const std::string found = HomeFolder();
  ASSERT_FALSE(found.empty()) << "the test user has an account entry";
  EXPECT_EQ(found[0], '/');
}

TEST(WorkingFolder, CreatedPrivateWithParents) {
  TempDir dir;
  const std::string cache = dir.file("deep/er/cache");
  ScopedEnv env("XDG_CACHE_HOME", cache.c_str());
  // With umask 022 a plain mkdir would give 0755, so the 0700 checked below must come from the
  // code itself and not from the process mask.
  const mode_t old_mask = umask(022);
  const std::string path = PrepareWorkingFolder();
  umask(old_mask);
  EXPECT_EQ(path, cache + "/Lumareth/");
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(ModeOf(cache + "/Lumareth"), 0700u);
  EXPECT_EQ(ModeOf(dir.file("deep")), 0700u) << "missing parents are private too";
  EXPECT_EQ(ModeOf(cache), 0700u);
  EXPECT_EQ(PrepareWorkingFolder(), path) << "a second call accepts the folder";
}

TEST(WorkingFolder, TooOpenFolderOfOursIsTightened) {
  TempDir dir;
  ScopedEnv env("XDG_CACHE_HOME", dir.path().c_str());
  // The modes cover access for others, a missing owner write bit and the sticky bit. Each must end
  // as exactly 0700.
  const mode_t modes[] = {0755, 0777, 0750, 0701, 0500, 01777};
  for (mode_t mode : modes) {
    const std::string folder = dir.file("Lumareth");
    fs::create_directory(folder);
    ASSERT_EQ(chmod(folder.c_str(), mode), 0);
    std::string path, error;
    EXPECT_TRUE(PrepareWorkingFolder(path, error)) << std::oct << mode << ": " << error;
    EXPECT_EQ(ModeOf(folder), 0700u) << "from " << std::oct << mode;
    fs::remove(folder);
  }
}

TEST(WorkingFolder, WhatIsNotAPrivateFolderIsRefused) {
  TempDir dir;
  TempDir elsewhere("lumareth-elsewhere");
  ScopedEnv env("XDG_CACHE_HOME", dir.path().c_str());
  const std::string folder = dir.file("Lumareth");
  struct Case {
    const char* what;
    void (*plant)(const std::string& folder, const std::string& elsewhere);
  };
  // Each case puts something other than a real folder at the working path. The checks then require
  // a refusal whose message names the path, and no change made through a link.
  const Case cases[] = {
      {"link to a folder",
       [](const std::string& f, const std::string& e) { fs::create_directory_symlink(e, f); }},
      {"dangling link",
       [](const std::string& f, const std::string& e) { fs::create_symlink(e + "/nothing", f); }},
      {"plain file", [](const std::string& f, const std::string&) { std::ofstream(f) << "x"; }},
  };
  for (const Case& c : cases) {
    c.plant(folder, elsewhere.path().string());
    std::string path, error;
    EXPECT_FALSE(PrepareWorkingFolder(path, error)) << c.what;
    EXPECT_TRUE(path.empty()) << c.what;
    EXPECT_NE(error.find(folder), std::string::npos) << c.what << ": " << error;
    EXPECT_THROW(PrepareWorkingFolder(), WorkingFolderError) << c.what;
    EXPECT_FALSE(fs::exists(elsewhere.path() / "nothing")) << c.what << ": nothing made through the link";
    EXPECT_EQ(ModeOf(elsewhere.path().string()), 0700u) << c.what << ": link target untouched";
    // Removes the planted entry so the next case starts from an empty cache folder.
    fs::remove(folder);
  }
}

TEST(WorkingFolder, FolderOfAnotherUserIsRefused) {
  // Only root can give the folder to another owner, so other users skip this test.
  if (geteuid() != 0) GTEST_SKIP() << "needs to be able to give a folder away";
  TempDir dir;
  ScopedEnv env("XDG_CACHE_HOME", dir.path().c_str());
  const std::string folder = dir.file("Lumareth");
  fs::create_directory(folder);
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  ASSERT_EQ(chown(folder.c_str(), 4242, 4242), 0);
  std::string path, error;
  EXPECT_FALSE(PrepareWorkingFolder(path, error));
  EXPECT_NE(error.find("another user"), std::string::npos) << error;
  EXPECT_EQ(ModeOf(folder), 0755u) << "another user's folder is not changed";
}

TEST(WorkingFolder, RemovedOnlyWhenEmpty) {
  TempDir dir;
  ScopedEnv env("XDG_CACHE_HOME", dir.path().c_str());
  // RemoveWorkingFolderIfEmpty returns true when no folder is left afterwards, whether or not one
  // existed. It returns false when the folder is kept.
  EXPECT_TRUE(RemoveWorkingFolderIfEmpty()) << "nothing there is fine";
  const std::string path = PrepareWorkingFolder();
  std::ofstream(path + "zrq_temp_-1.tmp") << "scratch";
  EXPECT_FALSE(RemoveWorkingFolderIfEmpty());
  EXPECT_TRUE(fs::exists(path + "zrq_temp_-1.tmp"));
  fs::remove(path + "zrq_temp_-1.tmp");
  EXPECT_TRUE(RemoveWorkingFolderIfEmpty());
  EXPECT_FALSE(fs::exists(dir.file("Lumareth")));

  TempDir elsewhere("lumareth-elsewhere");
  fs::create_directory_symlink(elsewhere.path(), dir.file("Lumareth"));
  EXPECT_FALSE(RemoveWorkingFolderIfEmpty()) << "a link is not our folder";
  EXPECT_TRUE(fs::is_directory(elsewhere.path()));
}

}  // namespace

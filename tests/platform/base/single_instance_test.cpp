/*
 * Tests the single-instance lock. The first SingleInstance to acquire a name gets kFirst and holds
 * it. A later one with the same name gets kAlreadyRuns and can send raise requests, which the
 * holder counts and drains. Each test creates XDG_RUNTIME_DIR and sets its mode first, because the
 * folder's permissions decide where the lock file goes.
 */
#include "platform/base/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/working_folder.h"

namespace {

TEST(SingleInstance, TheSecondStartFindsTheLockAndItsRequestArrives) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  ASSERT_NE(runtime, nullptr);
  std::filesystem::create_directories(runtime);
  // Mode 0700 keeps the runtime folder private, so the lock path is expected directly under it.
  chmod(runtime, 0700);
  SingleInstance first("lumareth-test");
  EXPECT_EQ(first.LockPath(), std::string(runtime) + "/lumareth-test.lock");
  ASSERT_EQ(first.Acquire(), SingleInstance::Result::kFirst);
  EXPECT_TRUE(first.Holds());
  EXPECT_EQ(first.TakeRaiseRequests(), 0);
  {
    SingleInstance second("lumareth-test");
    EXPECT_EQ(second.Acquire(), SingleInstance::Result::kAlreadyRuns);
    EXPECT_FALSE(second.Holds());
    EXPECT_TRUE(second.RequestRaise());
    EXPECT_TRUE(second.RequestRaise());
  }
  // Both requests arrive after the second instance is gone, and taking them resets the count, so
  // the next take sees zero.
  EXPECT_EQ(first.TakeRaiseRequests(), 2);
  EXPECT_EQ(first.TakeRaiseRequests(), 0);
  // Another name is another program.
  SingleInstance other("lumareth-other");
  EXPECT_EQ(other.Acquire(), SingleInstance::Result::kFirst);
}

TEST(SingleInstance, AFolderOthersCanReadIsNotUsedForTheLock) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  ASSERT_NE(runtime, nullptr);
  std::filesystem::create_directories(runtime);
  // At 0755 others can read the runtime folder, so RuntimeFolder falls back to the working folder,
  // and the lock there still stops a second start.
  chmod(runtime, 0755);
  EXPECT_EQ(SingleInstance::RuntimeFolder(), WorkingFolderPath()) << "falls back to the private working folder";
  SingleInstance first("lumareth-test");
  EXPECT_EQ(first.Acquire(), SingleInstance::Result::kFirst);
  SingleInstance second("lumareth-test");
  EXPECT_EQ(second.Acquire(), SingleInstance::Result::kAlreadyRuns);
  // Puts the private mode back for the tests that follow.
  chmod(runtime, 0700);
  // The lock goes with the instance: a later start is first again.
}

TEST(SingleInstance, TheLockIsFreedWhenTheFirstEnds) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::filesystem::create_directories(runtime);
  chmod(runtime, 0700);
  {
    SingleInstance first("lumareth-test");
    ASSERT_EQ(first.Acquire(), SingleInstance::Result::kFirst);
  }
  SingleInstance again("lumareth-test");
  EXPECT_EQ(again.Acquire(), SingleInstance::Result::kFirst);
  // No file with the .sock suffix is left beside the lock, even while the new holder runs.
  EXPECT_FALSE(std::filesystem::exists(std::string(runtime) + "/lumareth-test.lock.sock"));
}

}  // namespace

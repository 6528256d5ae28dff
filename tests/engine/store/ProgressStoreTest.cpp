#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"

namespace eng {
namespace {
namespace fs = std::filesystem;

class ProgressStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    dir = fs::temp_directory_path() / ("trimorph-store-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  fs::path dir;
};

TEST_F(ProgressStoreTest, RoundTripWithCaseSensitiveKeysAndAbsentZero) {
  {
    ProgressStore s(dir);
    EXPECT_EQ(s.getInt("coins"), 0);
    s.setInt("coins", 35);
    s.setInt("Bazoka", 1);
    s.setInt("bazokaImage", -7);
    s.setInt("big", 2147483647);
    EXPECT_TRUE(s.save());
  }
  ProgressStore s(dir);
  EXPECT_EQ(s.getInt("coins"), 35);
  EXPECT_EQ(s.getInt("Bazoka"), 1);
  EXPECT_EQ(s.getInt("bazoka"), 0);
  EXPECT_EQ(s.getInt("bazokaImage"), -7);
  EXPECT_EQ(s.getInt("big"), 2147483647);
  EXPECT_FALSE(Log::contains("", LogLevel::Error));
}

TEST_F(ProgressStoreTest, UnsavedWritesAreLostWithoutAFlush) {
  {
    ProgressStore s(dir);
    s.setInt("ActiveLevel", 3);
  }
  EXPECT_EQ(ProgressStore(dir).getInt("ActiveLevel"), 0);
  {
    ProgressStore s(dir);
    s.setInt("ActiveLevel", 3);
    EXPECT_TRUE(s.flush());
  }
  EXPECT_EQ(ProgressStore(dir).getInt("ActiveLevel"), 3);
}

TEST_F(ProgressStoreTest, DamagedFileFallsBackToThePreviousGoodCopy) {
  {
    ProgressStore s(dir);
    s.setInt("coins", 10);
    ASSERT_TRUE(s.save());
    s.setInt("coins", 20);
    ASSERT_TRUE(s.save());  // the file with 10 is now the previous copy
  }
  const char* damaged[] = {"", "{\"coins\": 2", "garbage", "[1,2]", "{\"coins\": 1.5}", "{\"coins\": \"5\"}",
                           "{\"coins\": 4294967296}", "{\"coins\": -2147483649}", "\x00\x01\x02"};
  for (const char* text : damaged) {
    Log::clear();
    write(dir / ProgressStore::kFileName, text);
    ProgressStore s(dir);
    EXPECT_EQ(s.getInt("coins"), 10) << "file: " << text;
    EXPECT_TRUE(Log::contains("damaged", LogLevel::Error)) << "file: " << text;
  }
}

TEST_F(ProgressStoreTest, BothCopiesDamagedReadAsZeros) {
  write(dir / ProgressStore::kFileName, "{oops");
  write(dir / ProgressStore::kBackupName, "{\"coins\": true}");
  ProgressStore s(dir);
  EXPECT_EQ(s.getInt("coins"), 0);
  EXPECT_TRUE(s.values().empty());
  EXPECT_TRUE(Log::contains("starting from zero", LogLevel::Error));
  // The next good save replaces the damaged file, and the damaged one is not kept as a backup.
  s.setInt("coins", 5);
  EXPECT_TRUE(s.save());
  EXPECT_EQ(ProgressStore(dir).getInt("coins"), 5);
}

TEST_F(ProgressStoreTest, MissingFileIsAFreshStartWithoutErrors) {
  ProgressStore s(dir);
  EXPECT_TRUE(s.values().empty());
  EXPECT_TRUE(Log::lines().empty());
}

TEST_F(ProgressStoreTest, FailedSaveIsLoggedAndValuesStayInMemory) {
  write(dir / "not-a-folder", "x");
  ProgressStore s(dir / "not-a-folder" / "trimorph");
  s.setInt("coins", 9);
  EXPECT_FALSE(s.save());
  EXPECT_TRUE(Log::contains("Cannot save progress", LogLevel::Error));
  EXPECT_EQ(s.getInt("coins"), 9);
  EXPECT_TRUE(s.dirty());
}

// A save killed at any moment leaves a store that reads either the old or the
// new values, never a mixture and never nothing.
TEST_F(ProgressStoreTest, KilledSaveLeavesOldOrNewValues) {
  {
    ProgressStore s(dir);
    for (int k = 0; k < 400; ++k) s.setInt("key" + std::to_string(k), 0);
    ASSERT_TRUE(s.save());
  }
  for (int round = 0; round < 12; ++round) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ProgressStore s(dir);
      for (int gen = 1;; ++gen) {
        for (int k = 0; k < 400; ++k) s.setInt("key" + std::to_string(k), gen);
        s.save();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + 1700 * round));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ProgressStore s(dir);
    const int first = s.getInt("key0");
    ASSERT_EQ(s.values().size(), 400u) << "round " << round;
    for (int k = 0; k < 400; ++k) ASSERT_EQ(s.getInt("key" + std::to_string(k)), first) << "round " << round;
  }
}

}  // namespace
}  // namespace eng

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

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
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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
  const std::string damaged[] = {"", "{\"coins\": 2", "garbage", "[1,2]", std::string("\x00\x01\x02", 3), "{\"coins\": 5} x"};
  for (const std::string& text : damaged) {
    Log::clear();
    write(dir / ProgressStore::kFileName, text);
    ProgressStore s(dir);
    EXPECT_EQ(s.getInt("coins"), 10) << "file: " << text;
    EXPECT_TRUE(Log::contains("damaged", LogLevel::Error)) << "file: " << text;
    // The damaged file is kept aside before any save can replace it.
    EXPECT_EQ(read(dir / ProgressStore::kDamagedName), text);
    ASSERT_TRUE(s.save());
    EXPECT_EQ(read(dir / ProgressStore::kDamagedName), text);
    EXPECT_EQ(ProgressStore(dir).getInt("coins"), 10);
    write(dir / ProgressStore::kFileName, "{\"coins\": 20}");
  }
}

// One value the store cannot use costs that key alone, with an error naming
// it; an integer in another spelling is that integer.
TEST_F(ProgressStoreTest, OneUnusableValueCostsOnlyItsOwnKey) {
  struct Case {
    const char* coins;
    int32_t want;
    bool error;
  };
  const Case cases[] = {
      {"40.0", 40, false},       {"4e1", 40, false},     {"-2147483648.0", INT32_MIN, false},
      {"1.5", 0, true},          {"\"5\"", 0, true},     {"true", 0, true},
      {"null", 0, true},         {"[5]", 0, true},       {"4294967296", 0, true},
      {"-2147483649", 0, true},  {"1e300", 0, true},     {"2147483647", INT32_MAX, false},
  };
  for (const Case& c : cases) {
    Log::clear();
    fs::remove_all(dir);
    const std::string text = std::string("{\"coins\": ") + c.coins + ", \"gunLevel\": 2, \"UnlockLevels\": 6}";
    write(dir / ProgressStore::kFileName, text);
    ProgressStore s(dir);
    EXPECT_EQ(s.getInt("coins"), c.want) << c.coins;
    EXPECT_EQ(s.getInt("gunLevel"), 2) << c.coins;
    EXPECT_EQ(s.getInt("UnlockLevels"), 6) << c.coins;
    EXPECT_EQ(Log::contains("\"coins\"", LogLevel::Error), c.error) << c.coins;
    EXPECT_EQ(Log::errorCount(), c.error ? 1u : 0u) << c.coins;
    // The file as it was stays on disk for whoever wants the lost value.
    EXPECT_EQ(fs::exists(dir / ProgressStore::kDamagedName), c.error) << c.coins;
    if (c.error) {
      EXPECT_EQ(read(dir / ProgressStore::kDamagedName), text);
    }
  }
}

// A file the game cannot open (too many open files here; a refused
// permission alike) is not damaged: it is left alone for the whole run.
TEST_F(ProgressStoreTest, AFileThatCannotBeOpenedIsNeverOverwritten) {
  {
    ProgressStore s(dir);
    s.setInt("coins", 35);
    ASSERT_TRUE(s.save());
    s.setInt("coins", 40);
    ASSERT_TRUE(s.save());
  }
  const std::string before = read(dir / ProgressStore::kFileName);
  const std::string backupBefore = read(dir / ProgressStore::kBackupName);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
  rlimit low = old;
  low.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> held;
  for (int fd; (fd = ::dup(0)) >= 0;) held.push_back(fd);
  ProgressStore s(dir);
  for (int fd : held) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &old);

  EXPECT_TRUE(s.readOnly());
  EXPECT_TRUE(Log::contains("Cannot read the saved progress", LogLevel::Error));
  EXPECT_FALSE(Log::contains("damaged", LogLevel::Error));
  s.setInt("coins", 45);
  Log::clear();
  EXPECT_FALSE(s.save());
  EXPECT_FALSE(s.save());
  EXPECT_EQ(Log::errorCount(), 2u);  // an error on each save
  EXPECT_EQ(s.getInt("coins"), 45);  // the run goes on in memory
  EXPECT_EQ(read(dir / ProgressStore::kFileName), before);
  EXPECT_EQ(read(dir / ProgressStore::kBackupName), backupBefore);
  EXPECT_FALSE(fs::exists(dir / ProgressStore::kDamagedName));
  EXPECT_EQ(ProgressStore(dir).getInt("coins"), 40);
}

// A 200 MB file is damaged at a glance: its size, not its bytes, says so.
TEST_F(ProgressStoreTest, AnOversizedFileIsDamagedWithoutBeingRead) {
  {
    ProgressStore s(dir);
    s.setInt("coins", 12);
    ASSERT_TRUE(s.save());
    ASSERT_TRUE(s.save());  // a previous copy with 12
  }
  fs::resize_file(dir / ProgressStore::kFileName, 200u << 20);  // sparse: costs no disk
  ProgressStore s(dir);
  EXPECT_EQ(s.getInt("coins"), 12);
  EXPECT_TRUE(Log::contains("damaged", LogLevel::Error));
  EXPECT_EQ(fs::file_size(dir / ProgressStore::kDamagedName), 200u << 20);
}

// A write over the process's file-size limit is a failed save, not a killed
// game; the good file on disk stays.
TEST_F(ProgressStoreTest, AWriteOverTheFileSizeLimitIsAnError) {
  {
    ProgressStore s(dir);
    s.setInt("coins", 3);
    ASSERT_TRUE(s.save());
  }
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ProgressStore s(dir);
    rlimit small{256, 256};
    ::setrlimit(RLIMIT_FSIZE, &small);
    for (int k = 0; k < 100; ++k) s.setInt("key" + std::to_string(k), k);
    const bool saved = s.save();
    ::_exit(!saved && Log::contains("Cannot save progress", LogLevel::Error) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ProgressStore(dir).getInt("coins"), 3);
}

// A scenario can write any bytes as a key; the save must still happen.
TEST_F(ProgressStoreTest, AKeyThatIsNotUtf8DoesNotStopTheSave) {
  ProgressStore s(dir);
  s.setInt("\xff\xfe", 4);
  s.setInt("coins", 8);
  ASSERT_TRUE(s.save());
  EXPECT_EQ(ProgressStore(dir).getInt("coins"), 8);
}

TEST_F(ProgressStoreTest, AStaleTemporaryFileIsRemovedAtStart) {
  write(dir / (std::string(ProgressStore::kFileName) + ".tmp"), "{\"coins\": 99");
  write(dir / (std::string(ProgressStore::kBackupName) + ".tmp"), "{}");
  ProgressStore s(dir);
  EXPECT_FALSE(fs::exists(dir / (std::string(ProgressStore::kFileName) + ".tmp")));
  EXPECT_FALSE(fs::exists(dir / (std::string(ProgressStore::kBackupName) + ".tmp")));
  EXPECT_EQ(s.getInt("coins"), 0);
}

TEST(SavedCounts, AddingSaturatesAtThe32BitLimits) {
  struct Case {
    int32_t value;
    int64_t delta;
    int32_t want;
  };
  const Case cases[] = {
      {7, 5, 12},
      {INT32_MAX, 5, INT32_MAX},
      {INT32_MAX - 2, 5, INT32_MAX},
      {INT32_MIN, -5, INT32_MIN},
      {3, -25, -22},
      {0, INT64_MAX, INT32_MAX},
      {0, INT64_MIN, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressStore::saturatingAdd(c.value, c.delta), c.want) << c.value << " + " << c.delta;
  ProgressStore s;
  s.setInt("coins", INT32_MAX);
  s.addInt("coins", 5);
  EXPECT_EQ(s.getInt("coins"), INT32_MAX);
}

TEST_F(ProgressStoreTest, BothCopiesDamagedReadAsZeros) {
  write(dir / ProgressStore::kFileName, "{oops");
  write(dir / ProgressStore::kBackupName, "{\"coins\": tru");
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

// With neither XDG_DATA_HOME nor HOME the saves go to a fixed, absolute place
// of this account, not wherever the run was started.
TEST(ProgressStoreDefaultDir, NoHomeGivesAFixedPlaceNotTheCurrentFolder) {
  struct Env {
    std::string name;
    std::optional<std::string> was;
  };
  std::vector<Env> saved;
  for (const char* n : {"XDG_DATA_HOME", "HOME"}) {
    const char* v = std::getenv(n);
    saved.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
  }
  const auto cwd = std::filesystem::current_path();
  const auto scratch = std::filesystem::temp_directory_path() / "trimorph-defaultdir-cwd";
  std::filesystem::create_directories(scratch);
  std::filesystem::current_path(scratch);

  setenv("XDG_DATA_HOME", "/xdg", 1);
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(ProgressStore::defaultDir(), std::filesystem::path("/xdg/trimorph"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(ProgressStore::defaultDir(), std::filesystem::path("/home/someone/.local/share/trimorph"));
  unsetenv("HOME");
  const auto dir = ProgressStore::defaultDir();
  const auto again = ProgressStore::defaultDir();

  std::filesystem::current_path(cwd);
  std::filesystem::remove_all(scratch);
  for (const Env& e : saved)
    if (e.was) setenv(e.name.c_str(), e.was->c_str(), 1);

  EXPECT_TRUE(dir.is_absolute()) << dir;
  EXPECT_EQ(dir, again);
  const auto rel = std::filesystem::relative(dir, scratch).string();
  EXPECT_TRUE(rel.rfind("..", 0) == 0) << dir << " lies in the current folder";
}

}  // namespace
}  // namespace eng

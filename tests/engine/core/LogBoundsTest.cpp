// The log keeps a bounded window of the run whatever arrives: floods of huge
// lines, of distinct lines, and of one error repeated every frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"

namespace eng {
namespace {

size_t keptBytes() {
  size_t n = 0;
  for (const LogLine& l : Log::lines()) n += l.text.size();
  return n;
}

TEST(LogBounds, HugeAndManyLinesStayWithinTheWindow) {
  Log::setEcho(false);
  Log::clear();
  const std::string huge(1 << 20, 'x');
  for (int i = 0; i < 300; ++i) Log::info(std::to_string(i) + huge);
  ASSERT_FALSE(Log::lines().empty());
  // The 64 spare bytes leave room for the note that marks the cut.
  EXPECT_LT(Log::lines().back().text.size(), Log::kMaxLineBytes + 64);
  EXPECT_NE(Log::lines().back().text.find("[line cut: 1048579 bytes]"), std::string::npos);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check: the head of the line survives the cut.
  EXPECT_EQ(Log::lines().back().text.rfind("299xx", 0), 0u);
  for (int i = 0; i < 3 * static_cast<int>(Log::kKeptLines); ++i) Log::error("distinct " + std::to_string(i));
  EXPECT_EQ(Log::lines().size(), Log::kKeptLines);
  EXPECT_EQ(Log::lines().back().text, "distinct " + std::to_string(3 * Log::kKeptLines - 1));
  EXPECT_LT(keptBytes(), Log::kKeptLines * (Log::kMaxLineBytes + 64));
  // A cut never splits a UTF-8 character.
  Log::clear();
  std::string wide;
  while (wide.size() < 2 * Log::kMaxLineBytes) wide += "奖";
  // The character takes three bytes, so the single-byte a puts character starts at offsets 1, 4, 7
  // and so on; a clean cut therefore ends at 1 plus a multiple of three.
  Log::info("a" + wide);
  const std::string& cut = Log::lines().back().text;
  const size_t end = cut.find(" [line cut");
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ((end - 1) % 3, 0u);
}

TEST(LogBounds, RepeatedErrorsAreCountedNotKept) {
  Log::setEcho(false);
  Log::clear();
  for (int i = 0; i < 100000; ++i) Log::error("no target in range");
  Log::error("something else");
  // Errors are counted even when their lines are not kept: 100000 repeats plus one other.
  EXPECT_EQ(Log::errorCount(), 100001u);
  int plain = 0;
  std::vector<std::string> counted;
  for (const LogLine& l : Log::lines()) {
    if (l.text == "no target in range") ++plain;
    else if (l.text.rfind("no target in range [repeated", 0) == 0) counted.push_back(l.text);
  }
  EXPECT_EQ(plain, Log::kRepeatsShown);
  // A summary appears when the count reaches a power of ten, from 10 up, and the last falls
  // exactly on the final repeat.
  EXPECT_EQ(counted, (std::vector<std::string>{"no target in range [repeated 10 times]",
                                               "no target in range [repeated 100 times]",
                                               "no target in range [repeated 1000 times]",
                                               "no target in range [repeated 10000 times]",
                                               "no target in range [repeated 100000 times]"}));
  EXPECT_TRUE(Log::contains("something else", LogLevel::Error));
}

TEST(HostRecorder, KeepsOnlyTheMostRecentCalls) {
  RecordingHost host;
  auto helper = host.construct("Helper");
  for (size_t i = 0; i < 3 * RecordingHost::kKeptCalls; ++i) helper->call("invoke", "event " + std::to_string(i));
  // Of the calls numbered 0 to 3k-1, for a window of k, the last k remain: 2k at the front and
  // 3k-1 at the back.
  ASSERT_EQ(host.calls().size(), RecordingHost::kKeptCalls);
  EXPECT_EQ(host.calls().back().arg, "event " + std::to_string(3 * RecordingHost::kKeptCalls - 1));
  EXPECT_EQ(host.calls().front().arg, "event " + std::to_string(2 * RecordingHost::kKeptCalls));
}

}  // namespace
}  // namespace eng

// The bridge to the host application: construct an object of a host class
// named by a string and call one of its methods with one string. Backends:
// a recorder (desktop: events to a log file or standard output, kept in memory
// for the run dump), JNI (Android and a desktop JVM), or none.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// An object of a host class.
class HostObject {
 public:
  virtual ~HostObject() = default;
  // Calls `method(arg)`; false when the host refused or failed.
  virtual bool call(std::string_view method, std::string_view arg) = 0;
};

class HostBackend {
 public:
  virtual ~HostBackend() = default;
  // An object of the named class, or null when there is no such class.
  virtual std::unique_ptr<HostObject> construct(std::string_view className) = 0;
  virtual const char* name() const = 0;
};

struct HostCall {
  std::string className, method, arg;
};

// Records the calls (the most recent kKeptCalls in memory, for scenario
// checks and the run dump), and writes one line per call to a file or stdout.
class RecordingHost : public HostBackend {
 public:
  static constexpr size_t kKeptCalls = 4096;
  // `logPath` empty: no file; "-": standard output.
  explicit RecordingHost(std::string logPath = {});
  ~RecordingHost() override;
  std::unique_ptr<HostObject> construct(std::string_view className) override;
  const char* name() const override { return "recorder"; }
  void record(const HostCall& c);
  // The last kKeptCalls calls, oldest first.
  const std::deque<HostCall>& calls() const { return calls_; }
  // Every call recorded so far, kept or not: calls()[i] is call number
  // total() - calls().size() + i, so a reader can follow the stream.
  uint64_t total() const { return total_; }

 private:
  std::string logPath_;
  std::FILE* out_ = nullptr;
  std::deque<HostCall> calls_;
  uint64_t total_ = 0;
};

// No host at all: every construction fails, so the game drops its events.
class NoHost : public HostBackend {
 public:
  std::unique_ptr<HostObject> construct(std::string_view) override { return nullptr; }
  const char* name() const override { return "none"; }
};

// The process's bridge; no backend means every call is dropped.
class HostBridge {
 public:
  static void setBackend(std::unique_ptr<HostBackend> backend);
  static HostBackend* backend();
  // Grows with every setBackend: a host object made under an older backend
  // must not be used (its backend may be gone).
  static unsigned epoch();
  // The calls the recorder keeps, in order (empty for other backends).
  static std::vector<HostCall> recordedCalls();

  // Messages from the host application. The host may call only the methods
  // allowed here, on the object named with them; anything else is refused
  // with an error, so a host (or anyone speaking for it) cannot reach the
  // game's own methods by name. Scenario files send through
  // Engine::sendMessage directly and are not limited.
  static void allowMessage(std::string_view objectName, std::string_view method);
  static bool allowed(std::string_view objectName, std::string_view method);
  // Queues an allowed message for delivery at the start of the next frame;
  // false (and an error) when it is refused.
  static bool receive(std::string_view objectName, std::string_view method, std::string_view arg);
};

}  // namespace eng

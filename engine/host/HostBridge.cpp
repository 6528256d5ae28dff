/*
 * Holds the process's single host backend and passes messages in both directions. Outgoing calls
 * go through objects the backend constructs; with the recorder, each call ends in
 * RecordingHost::record. Incoming messages pass the allow list in receive before they reach the
 * engine. The backend, the list and the epoch counter are function-local statics, created on first
 * use.
 */
#include "engine/host/HostBridge.h"

#include <cstdio>
#include <set>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
std::unique_ptr<HostBackend>& current() {
  static std::unique_ptr<HostBackend> b;
  return b;
}
using Address = std::pair<std::string, std::string>;  // object, method
std::set<Address, std::less<>>& allowList() {
  static std::set<Address, std::less<>> a;
  return a;
}
unsigned& epochCounter() {
  static unsigned n = 0;
  return n;
}

class RecordedObject : public HostObject {
 public:
  RecordedObject(RecordingHost& host, std::string cls) : host_(host), cls_(std::move(cls)) {}
  bool call(std::string_view method, std::string_view arg) override {
    host_.record({cls_, std::string(method), std::string(arg)});
    return true;
  }

 private:
  // Not owned: the recorder must outlive the objects it constructs.
  RecordingHost& host_;
  std::string cls_;
};
}  // namespace

RecordingHost::RecordingHost(std::string logPath) : logPath_(std::move(logPath)) {
  if (logPath_ == "-") {
    out_ = stdout;
  } else if (!logPath_.empty()) {
    out_ = std::fopen(logPath_.c_str(), "w");
    // Recording goes on in memory, as out_ stays null and record skips the writing.
    if (!out_) Log::error("Cannot open the host log " + logPath_);
  }
}

RecordingHost::~RecordingHost() {
  if (out_ && out_ != stdout) std::fclose(out_);
}

std::unique_ptr<HostObject> RecordingHost::construct(std::string_view className) {
  if (className.empty()) return nullptr;
  return std::make_unique<RecordedObject>(*this, std::string(className));
}

void RecordingHost::record(const HostCall& c) {
  calls_.push_back(c);
  ++total_;
  // total_ keeps counting when old calls drop out: after 5000 calls, 4096 remain and calls()[0] is
  // number 904.
  if (calls_.size() > kKeptCalls) calls_.pop_front();
  if (out_) {
    std::fprintf(out_, "host %s.%s(%s)\n", c.className.c_str(), c.method.c_str(), c.arg.c_str());
    // Flushed per call so that a reader following the log sees each line at once.
    std::fflush(out_);
  }
}

void HostBridge::setBackend(std::unique_ptr<HostBackend> backend) {
  current() = std::move(backend);
  ++epochCounter();
}
unsigned HostBridge::epoch() { return epochCounter(); }
HostBackend* HostBridge::backend() { return current().get(); }
std::vector<HostCall> HostBridge::recordedCalls() {
  // With no backend the cast yields null as well, so the result is empty.
  if (auto* r = dynamic_cast<RecordingHost*>(current().get())) return {r->calls().begin(), r->calls().end()};
  return {};
}

void HostBridge::allowMessage(std::string_view objectName, std::string_view method) {
  allowList().emplace(std::string(objectName), std::string(method));
}

bool HostBridge::allowed(std::string_view objectName, std::string_view method) {
  for (const Address& a : allowList())
    if (a.first == objectName && a.second == method) return true;
  return false;
}

bool HostBridge::receive(std::string_view objectName, std::string_view method, std::string_view arg) {
  // Tested before the engine's existence, so a refused message is logged even when no engine is
  // running.
  if (!allowed(objectName, method)) {
    Log::error("Host message refused: " + std::string(objectName) + "." + std::string(method) +
               " is not open to the host");
    return false;
  }
  if (!Engine::exists()) return false;
  engine().sendMessage(std::string(objectName), std::string(method), std::string(arg));
  return true;
}

}  // namespace eng

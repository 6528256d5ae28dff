// The host bridge over JNI: host classes are Java classes, constructed with
// their no-argument constructor, and a call is a Java method taking one
// String. On a phone the platform hands over its VM; on a desktop (and in the
// tests) `startVm` starts one in this process. A host class may declare
//   static native void sendMessage(String object, String method, String arg);
// which `registerMessageSink` binds to HostBridge::receive, so the host can
// talk back by name to the methods the game opened to it. Call it on the engine's thread only.
#pragma once

#include <jni.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/host/HostBridge.h"

namespace eng {

class JniHost : public HostBackend {
 public:
  explicit JniHost(JavaVM* vm) : vm_(vm) {}
  // The process's VM with `classPath`, started on first use (a process holds
  // one VM for its whole life); null with `error` set when it cannot start.
  static JavaVM* startVm(const std::string& classPath, std::string& error);
  // A backend on the process's VM (started with `classPath` when there is
  // none yet) whose class `sinkClass` may send messages back; null with
  // `error` set when the VM does not start.
  static std::unique_ptr<JniHost> create(const std::string& classPath, std::string_view sinkClass,
                                         std::string& error);
  // The calling thread's environment, attaching the thread when needed.
  static JNIEnv* env(JavaVM* vm);

  // `className` with dots or slashes ("org.example.Host").
  std::unique_ptr<HostObject> construct(std::string_view className) override;
  const char* name() const override { return "jni"; }
  // Binds the class's native `sendMessage`; false when the class or the
  // method is missing.
  bool registerMessageSink(std::string_view className);
  JavaVM* vm() const { return vm_; }

 private:
  JavaVM* vm_;
};

}  // namespace eng

/*
 * Lets the engine create and call Java objects, and lets Java send messages back. create() finds
 * or starts the VM, then binds the sink class's native method to nativeSendMessage, which hands
 * its three strings to HostBridge::receive. construct() wraps a new Java object in a JniObject
 * that owns global references to it and its class. A JNIEnv belongs to one thread, so the methods
 * fetch theirs through env() at each use. failed() logs and clears a pending Java exception, since
 * most JNI calls are not allowed while one is pending.
 */
#include "engine/host/JniHost.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// FindClass wants slashes between packages: "org.example.Host" becomes "org/example/Host", and a
// name that already has slashes passes through unchanged.
std::string slashed(std::string_view className) {
  std::string s(className);
  for (char& c : s)
    if (c == '.') c = '/';
  return s;
}

// Clears a pending Java exception into the log; true when there was one.
bool failed(JNIEnv* env, std::string_view what) {
  if (!env->ExceptionCheck()) return false;
  // The throwable must be fetched before ExceptionClear, which drops it, and the clear must come
  // before the lookups below, which may not run with an exception pending.
  jthrowable t = env->ExceptionOccurred();
  env->ExceptionClear();
  std::string why;
  if (jclass cls = env->GetObjectClass(t)) {
    jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
    if (auto s = toString ? static_cast<jstring>(env->CallObjectMethod(t, toString)) : nullptr) {
      if (const char* c = env->GetStringUTFChars(s, nullptr)) {
        why = c;
        env->ReleaseStringUTFChars(s, c);
      }
      env->DeleteLocalRef(s);
    }
    // Looking up or running toString can throw as well; that second exception is dropped so that
    // the caller gets a clean environment.
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
  }
  env->DeleteLocalRef(t);
  Log::error("Host call failed: " + std::string(what) + (why.empty() ? "" : " (" + why + ")"));
  return true;
}

std::string toUtf8(JNIEnv* env, jstring s) {
  if (!s) return {};
  const char* chars = env->GetStringUTFChars(s, nullptr);
  if (!chars) return {};
  std::string out(chars);
  env->ReleaseStringUTFChars(s, chars);
  return out;
}

void JNICALL nativeSendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring arg) {
  // Java can call at a time when no engine is running; such a message is dropped.
  if (!Engine::exists()) return;
  HostBridge::receive(toUtf8(env, object), toUtf8(env, method), toUtf8(env, arg));
}

class JniObject : public HostObject {
 public:
  // Takes over both global references; the destructor deletes them.
  JniObject(JavaVM* vm, jobject global, jclass cls) : vm_(vm), obj_(global), cls_(cls) {}
  ~JniObject() override {
    if (JNIEnv* env = JniHost::env(vm_)) {
      env->DeleteGlobalRef(obj_);
      env->DeleteGlobalRef(cls_);
    }
  }
  bool call(std::string_view method, std::string_view arg) override {
    JNIEnv* env = JniHost::env(vm_);
    if (!env) return false;
    const std::string name(method);
    // The signature is part of the lookup: a Java method of this name with other parameters or a
    // non-void result is not found, which leaves an exception for failed() to clear.
    jmethodID m = env->GetMethodID(cls_, name.c_str(), "(Ljava/lang/String;)V");
    if (!m) {
      failed(env, name);
      return false;
    }
    // NewStringUTF takes modified UTF-8; the game's strings are plain UTF-8,
    // which agrees for everything outside the supplementary planes.
    jstring s = env->NewStringUTF(std::string(arg).c_str());
    if (!s || failed(env, name)) return false;
    env->CallVoidMethod(obj_, m, s);
    // A native thread that does not return to Java keeps its local references, so they would pile
    // up over many calls.
    env->DeleteLocalRef(s);
    return !failed(env, name);
  }

 private:
  JavaVM* vm_;
  jobject obj_;
  jclass cls_;
};

}  // namespace

JavaVM* JniHost::startVm(const std::string& classPath, std::string& error) {
  JavaVM* vm = nullptr;
  jsize count = 0;
  // A VM that already runs is returned as it is, and `classPath` then has no effect.
  if (JNI_GetCreatedJavaVMs(&vm, 1, &count) == JNI_OK && count > 0) return vm;
  std::string cp = "-Djava.class.path=" + classPath;
  std::vector<JavaVMOption> options(2);
  // The options hold bare pointers into `cp` and `rs`, so both strings must stay alive and
  // unchanged until JNI_CreateJavaVM returns.
  options[0].optionString = cp.data();
  std::string rs = "-Xrs";  // leave the process's signal handlers alone
  options[1].optionString = rs.data();
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(options.size());
  args.options = options.data();
  args.ignoreUnrecognized = JNI_FALSE;
  JNIEnv* env = nullptr;
  const jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
  if (rc != JNI_OK) {
    error = "The Java VM did not start (code " + std::to_string(rc) + ")";
    return nullptr;
  }
  return vm;
}

std::unique_ptr<JniHost> JniHost::create(const std::string& classPath, std::string_view sinkClass,
                                         std::string& error) {
  JavaVM* vm = startVm(classPath, error);
  if (!vm) return nullptr;
  auto host = std::make_unique<JniHost>(vm);
  // A sink that cannot be bound is logged but not fatal: calls from the engine to Java still work.
  if (!sinkClass.empty() && !host->registerMessageSink(sinkClass))
    Log::error("The host class " + std::string(sinkClass) + " cannot send messages back");
  return host;
}

JNIEnv* JniHost::env(JavaVM* vm) {
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  // With any result other than JNI_EDETACHED no attach is tried, so an unsupported version leaves
  // `env` null for the caller to check.
  const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (rc == JNI_EDETACHED && vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
    return nullptr;
  return env;
}

std::unique_ptr<HostObject> JniHost::construct(std::string_view className) {
  JNIEnv* env = JniHost::env(vm_);
  if (!env || className.empty()) return nullptr;
  jclass local = env->FindClass(slashed(className).c_str());
  if (!local) {
    failed(env, className);
    return nullptr;
  }
  jmethodID ctor = env->GetMethodID(local, "<init>", "()V");
  jobject obj = ctor ? env->NewObject(local, ctor) : nullptr;
  if (!obj || failed(env, className)) {
    // When `obj` is null the test above stops before failed(), so an exception from the lookup or
    // the constructor is cleared here.
    env->ExceptionClear();
    env->DeleteLocalRef(local);
    return nullptr;
  }
  // Local references hold for this thread and native frame alone; global ones let the object
  // outlive this call.
  auto out = std::make_unique<JniObject>(vm_, env->NewGlobalRef(obj), static_cast<jclass>(env->NewGlobalRef(local)));
  env->DeleteLocalRef(obj);
  env->DeleteLocalRef(local);
  return out;
}

bool JniHost::registerMessageSink(std::string_view className) {
  JNIEnv* env = JniHost::env(vm_);
  if (!env) return false;
  jclass cls = env->FindClass(slashed(className).c_str());
  if (!cls) {
    failed(env, className);
    return false;
  }
  // The descriptor must match both the Java declaration and the parameters of nativeSendMessage:
  // three Strings in, void out.
  JNINativeMethod m{const_cast<char*>("sendMessage"),
                    const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                    reinterpret_cast<void*>(&nativeSendMessage)};
  const bool ok = env->RegisterNatives(cls, &m, 1) == JNI_OK;
  if (!ok) failed(env, className);
  env->DeleteLocalRef(cls);
  return ok;
}

}  // namespace eng

// The saved-progress loader on any file: it must never crash, and whatever it
// reads must survive a save and a reload unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = [] {
    eng::Log::setEcho(false);
    std::atexit([] { std::error_code ec; fs::remove_all(dir, ec); });
    return fs::temp_directory_path() / ("trimorph-fuzz-store-" + std::to_string(::getpid()));
  }();
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / eng::ProgressStore::kFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  eng::ProgressStore first(dir);
  first.setInt("fuzz", 1);  // forces a save even of an empty store
  if (!first.save()) std::abort();
  eng::ProgressStore again(dir);
  if (again.values() != first.values()) std::abort();
  eng::Log::clear();
  return 0;
}

// A data folder of the test's own for the length of a test: a copy of the
// game's data folder less the files left out, with files of the test's
// choosing written into it. While it lives the game reads its data there.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>

#include "engine/platform/DataPath.h"

namespace game::testing {

class DataFolder {
 public:
  explicit DataFolder(std::initializer_list<const char*> leaveOut = {}) {
    namespace fs = std::filesystem;
    const fs::path from = eng::dataFolder();
    if (const char* old = std::getenv("TRIMORPH_DATA")) previous_ = old;
    dir_ = fs::temp_directory_path() / ("trimorph-data-" + std::to_string(::getpid()) + "-" + std::to_string(++made_));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const fs::directory_entry& f : fs::directory_iterator(from)) {
      const std::string name = f.path().filename().string();
      bool keep = f.is_regular_file();
      for (const char* l : leaveOut) keep = keep && name != l;
      if (keep) fs::copy_file(f.path(), dir_ / name);
    }
    ::setenv("TRIMORPH_DATA", dir_.c_str(), 1);
  }
  ~DataFolder() {
    if (previous_)
      ::setenv("TRIMORPH_DATA", previous_->c_str(), 1);
    else
      ::unsetenv("TRIMORPH_DATA");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  void write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name) << text; }

 private:
  std::filesystem::path dir_;
  std::optional<std::string> previous_;
  static inline int made_ = 0;
};

}  // namespace game::testing

/*
 * Finds the data folder and reads whole files from it; the folder is looked up afresh on each
 * call.
 */
#include "engine/platform/DataPath.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace eng {

std::filesystem::path dataFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (const char* env = std::getenv("TRIMORPH_DATA"); env && *env && fs::is_directory(env, ec)) return env;
  // Where this link cannot be read, ec is set and both folders beside the executable are skipped.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path dir = exe.parent_path();
    if (fs::is_directory(dir / "data", ec)) return dir / "data";
    if (fs::is_directory(dir.parent_path() / "data", ec)) return dir.parent_path() / "data";
  }
  // Relative to the working directory and not checked, so a missing folder shows only when a file
  // is opened.
  return "data";
}

std::filesystem::path dataFile(std::string_view name) { return dataFolder() / std::filesystem::path(name); }

bool readDataFile(std::string_view name, std::string& text, std::string& error) {
  const std::filesystem::path file = dataFile(name);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "Cannot read " + file.string();
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  text = std::move(ss).str();
  return true;
}

}  // namespace eng

#include "engine/store/ProgressStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
std::string errnoText() { return std::strerror(errno); }

// Writes all of `data` to `fd`, retrying short writes.
bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool fsyncDir(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}
}  // namespace

fs::path ProgressStore::defaultDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x && fs::path(x).is_absolute()) return fs::path(x) / "trimorph";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "trimorph";
  return fs::current_path() / ".trimorph";
}

ProgressStore::Read ProgressStore::readFile(const fs::path& p, std::map<std::string, int32_t, std::less<>>& out) {
  std::error_code ec;
  if (!fs::exists(p, ec)) return Read::Missing;
  std::ifstream in(p, std::ios::binary);
  if (!in) return Read::Damaged;
  std::stringstream ss;
  ss << in.rdbuf();
  const nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return Read::Damaged;
  std::map<std::string, int32_t, std::less<>> vals;
  for (const auto& [key, v] : j.items()) {
    if (!v.is_number_integer()) return Read::Damaged;
    if (v.is_number_unsigned()) {
      if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return Read::Damaged;
    } else {
      const int64_t n = v.get<int64_t>();
      if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return Read::Damaged;
    }
    vals[key] = static_cast<int32_t>(v.get<int64_t>());
  }
  out = std::move(vals);
  return Read::Ok;
}

void ProgressStore::open(fs::path dir) {
  dir_ = std::move(dir);
  file_ = dir_ / kFileName;
  values_.clear();
  dirty_ = false;
  fileIsGood_ = false;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) Log::error("Cannot create the data folder " + dir_.string() + ": " + ec.message());

  const Read main = readFile(file_, values_);
  if (main == Read::Ok) {
    fileIsGood_ = true;
    return;
  }
  values_.clear();
  const fs::path bak = dir_ / kBackupName;
  if (main == Read::Damaged) Log::error("Saved progress " + file_.string() + " is damaged; trying the previous copy");
  const Read backup = readFile(bak, values_);
  if (backup == Read::Ok) {
    if (main == Read::Damaged) Log::error("Saved progress restored from the previous copy " + bak.string());
    dirty_ = true;  // the next save rewrites a good main file
    return;
  }
  values_.clear();
  if (backup == Read::Damaged) Log::error("The previous copy " + bak.string() + " is damaged too; starting from zero");
  else if (main == Read::Damaged) Log::error("No previous copy of the saved progress; starting from zero");
}

int32_t ProgressStore::getInt(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void ProgressStore::setInt(std::string_view key, int32_t value) {
  const auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[std::string(key)] = value;
  dirty_ = true;
}

bool ProgressStore::keepBackup() {
  // A hard link makes the backup without a moment in which no good copy exists.
  const fs::path bak = dir_ / kBackupName;
  const fs::path bakTmp = dir_ / (std::string(kBackupName) + ".tmp");
  ::unlink(bakTmp.c_str());
  if (::link(file_.c_str(), bakTmp.c_str()) != 0) {
    std::error_code ec;
    fs::copy_file(file_, bakTmp, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
  }
  return ::rename(bakTmp.c_str(), bak.c_str()) == 0;
}

bool ProgressStore::save() {
  if (dir_.empty()) return true;  // an in-memory store (tests)
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values_) j[k] = v;
  const std::string text = j.dump(2) + "\n";
  const fs::path tmp = dir_ / (std::string(kFileName) + ".tmp");

  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::error("Cannot save progress to " + tmp.string() + ": " + errnoText());
    return false;
  }
  bool ok = writeAll(fd, text);
  std::string why = ok ? "" : errnoText();
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    why = errnoText();
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = errnoText();
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    Log::error("Cannot save progress to " + tmp.string() + ": " + why);
    return false;
  }
  if (fileIsGood_ && !keepBackup()) Log::error("Cannot keep the previous copy of the saved progress: " + errnoText());
  if (::rename(tmp.c_str(), file_.c_str()) != 0) {
    why = errnoText();
    ::unlink(tmp.c_str());
    Log::error("Cannot save progress to " + file_.string() + ": " + why);
    return false;
  }
  if (!fsyncDir(dir_)) Log::error("Cannot sync the data folder " + dir_.string() + ": " + errnoText());
  fileIsGood_ = true;
  dirty_ = false;
  return true;
}

bool ProgressStore::flush() { return dirty_ ? save() : true; }

ProgressStore& Prefs::store() {
  static ProgressStore s;
  return s;
}

}  // namespace eng

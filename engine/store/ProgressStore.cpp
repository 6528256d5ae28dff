#include "engine/store/ProgressStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/WriteAll.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
std::string errnoText() { return std::strerror(errno); }

using detail::writeAll;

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
  // No HOME (a service, a bare `env -i`): the account's own home folder, as
  // the system's user database gives it; failing that a folder of this user's
  // in the temporary folder, never the current folder a run happens to be in.
  std::vector<char> buf(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir && *found->pw_dir &&
      fs::path(found->pw_dir).is_absolute())
    return fs::path(found->pw_dir) / ".local" / "share" / "trimorph";
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  return tmp / ("trimorph-" + std::to_string(getuid()));
}

namespace {
// One saved value as a 32-bit integer: any JSON spelling of an integer in
// range counts (40, 40.0, 4e1); anything else has no usable value.
std::optional<int32_t> savedInt(const nlohmann::json& v) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  if (v.is_number_unsigned()) {
    const uint64_t n = v.get<uint64_t>();
    return n <= static_cast<uint64_t>(hi) ? std::optional<int32_t>(static_cast<int32_t>(n)) : std::nullopt;
  }
  if (v.is_number_integer()) {
    const int64_t n = v.get<int64_t>();
    return n >= lo && n <= hi ? std::optional<int32_t>(static_cast<int32_t>(n)) : std::nullopt;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(lo) && d <= static_cast<double>(hi))
      return static_cast<int32_t>(d);
  }
  return std::nullopt;
}
}  // namespace

ProgressStore::Read ProgressStore::readFile(const fs::path& p, std::map<std::string, int32_t, std::less<>>& out,
                                            std::string& why) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Read::Missing;
    why = errnoText();
    return Read::Unreadable;
  }
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Read::Missing;
    why = errnoText();
    return Read::Unreadable;
  }
  std::string text;
  Read r = Read::Ok;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    r = Read::Unreadable;
  } else if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
    r = Read::Damaged;
  } else {
    // The size can change under us; read no further than the cap either way.
    char buf[16384];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = errnoText();
        r = Read::Unreadable;
        break;
      }
      if (n == 0) break;
      text.append(buf, static_cast<size_t>(n));
      if (text.size() > kMaxFileBytes) {
        r = Read::Damaged;
        break;
      }
    }
  }
  ::close(fd);
  if (r != Read::Ok) return r;
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return Read::Damaged;
  std::map<std::string, int32_t, std::less<>> vals;
  for (const auto& [key, v] : j.items()) {
    if (const std::optional<int32_t> n = savedInt(v))
      vals[key] = *n;
    else
      Log::error("Saved progress: the value of \"" + key + "\" is not a 32-bit integer; that key reads 0");
  }
  out = std::move(vals);
  return Read::Ok;
}

void ProgressStore::open(fs::path dir) {
  // An over-limit write must fail as an error, not end the game.
  static const bool ignoredFileSizeSignal = (std::signal(SIGXFSZ, SIG_IGN), true);
  (void)ignoredFileSizeSignal;
  dir_ = std::move(dir);
  file_ = dir_ / kFileName;
  values_.clear();
  dirty_ = false;
  fileIsGood_ = false;
  readOnly_ = false;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) Log::error("Cannot create the data folder " + dir_.string() + ": " + ec.message());
  // Left by a save that was cut short; never a good copy of anything.
  for (const char* name : {kFileName, kBackupName, kDamagedName})
    ::unlink((dir_ / (std::string(name) + ".tmp")).c_str());

  std::string why;
  const size_t errorsBefore = Log::errorCount();
  const Read main = readFile(file_, values_, why);
  if (main == Read::Ok) {
    fileIsGood_ = true;
    // A value was dropped: keep the file as it was before a save rewrites it.
    if (Log::errorCount() != errorsBefore) keepDamaged(file_);
    return;
  }
  values_.clear();
  if (main == Read::Unreadable) {
    readOnly_ = true;
    Log::error("Cannot read the saved progress " + file_.string() + ": " + why +
               "; this run keeps progress in memory and leaves the file alone");
  }
  const fs::path bak = dir_ / kBackupName;
  if (main == Read::Damaged) {
    keepDamaged(file_);
    Log::error("Saved progress " + file_.string() + " is damaged (kept as " + kDamagedName +
               "); trying the previous copy");
  }
  const Read backup = readFile(bak, values_, why);
  if (backup == Read::Ok) {
    if (main == Read::Damaged) Log::error("Saved progress restored from the previous copy " + bak.string());
    dirty_ = true;  // the next save rewrites a good main file
    return;
  }
  values_.clear();
  if (backup == Read::Unreadable) {
    // A good copy may be in there: writing now would replace it.
    readOnly_ = true;
    Log::error("Cannot read the previous copy " + bak.string() + ": " + why +
               "; this run keeps progress in memory and leaves the files alone");
  } else if (backup == Read::Damaged) {
    Log::error("The previous copy " + bak.string() + " is damaged too; starting from zero");
  } else if (main == Read::Damaged) {
    Log::error("No previous copy of the saved progress; starting from zero");
  }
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

int32_t ProgressStore::saturatingAdd(int32_t value, int64_t delta) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  const int64_t d = std::clamp<int64_t>(delta, lo - hi, hi - lo);  // keeps the sum inside int64
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} + d, lo, hi));
}

void ProgressStore::keepDamaged(const fs::path& from) {
  const fs::path kept = dir_ / kDamagedName;
  const fs::path tmp = dir_ / (std::string(kDamagedName) + ".tmp");
  ::unlink(tmp.c_str());
  if (::link(from.c_str(), tmp.c_str()) != 0) {
    std::error_code ec;
    fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      Log::error("Cannot keep the damaged saved progress aside: " + ec.message());
      return;
    }
  }
  if (::rename(tmp.c_str(), kept.c_str()) != 0) {
    Log::error("Cannot keep the damaged saved progress aside: " + errnoText());
    ::unlink(tmp.c_str());
  }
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
  if (readOnly_) {
    Log::error("Progress kept in memory only: the saved file could not be read when the game started");
    return false;
  }
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values_) j[k] = v;
  // The game's keys are ASCII; a key that is not valid UTF-8 (only a test can
  // write one) is saved with replacement characters rather than failing the save.
  const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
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

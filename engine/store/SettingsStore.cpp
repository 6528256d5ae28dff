/*
 * Holds the player's numbers and input bindings in memory and moves them to and from one JSON
 * file. open() empties both before reading, so anything set earlier is lost. The setters change
 * memory only; save() builds the whole file again and swaps it in. Bindings go through
 * readBindings() and writeBindings(), where bindingsSet_ decides whether memory or the file on
 * disk wins.
 */
#include "engine/store/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/store/WriteAll.h"

namespace eng {
namespace fs = std::filesystem;

using detail::writeAll;

SettingsStore& SettingsStore::global() {
  static SettingsStore store;
  return store;
}

bool SettingsStore::open(const fs::path& dir) {
  dir_ = dir;
  file_ = dir.empty() ? fs::path() : dir / kFileName;
  values_.clear();
  // A null argument clears the bindings and bindingsSet_, so the early returns below leave nothing
  // from a previously opened folder.
  readBindings(nullptr);
  if (dir.empty()) return true;  // in memory: nothing read, nothing saved
  std::error_code ec;
  if (!fs::exists(file_, ec)) return true;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions off, bad or empty text gives a discarded value, tested below, instead of
  // throwing.
  const nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (!in || j.is_discarded() || !j.is_object()) {
    Log::error("The settings file " + file_.string() + " is damaged: using the default settings");
    return false;
  }
  // One unusable value costs only its own setting.
  for (const auto& [k, v] : j.items())
    if (v.is_number() && std::isfinite(v.get<double>())) values_[k] = v.get<double>();
  readBindings(&j);
  return true;
}

double SettingsStore::number(const std::string& key, double fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool SettingsStore::setNumber(const std::string& key, double value) {
  // JSON has no NaN or infinity: the library would write null, which the next open() would skip.
  if (!std::isfinite(value)) return false;
  values_[key] = value;
  return true;
}

bool SettingsStore::save() {
  if (dir_.empty()) return true;  // an in-memory store (tests)
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values_) j[k] = v;
  writeBindings(j);
  // Replacing invalid UTF-8 keeps dump() from throwing on a badly encoded key or binding.
  const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::error_code ec;
  fs::create_directories(dir_, ec);
  const fs::path tmp = dir_ / (std::string(kFileName) + ".tmp");
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // The data must be on disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  bool ok = fd >= 0 && writeAll(fd, text) && ::fsync(fd) == 0;
  // Taken now because close() and unlink() may change errno.
  const std::string why = ok ? "" : std::strerror(errno);
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (ok && ::rename(tmp.c_str(), file_.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(tmp.c_str());
    Log::error("Cannot save the settings to " + file_.string() + ": " + (why.empty() ? std::strerror(errno) : why));
    return false;
  }
  // The rename is a change to the folder, so the folder is synced too; otherwise a power cut could
  // bring back the old file.
  if (const int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

void SettingsStore::applyVolumes(AudioSystem& audio) const {
  audio.setMasterVolume(static_cast<float>(number(kMasterVolume, 1.0)));
  audio.setMusicVolume(static_cast<float>(number(kMusicVolume, 1.0)));
  audio.setEffectsVolume(static_cast<float>(number(kEffectsVolume, 1.0)));
  std::ostringstream line;
  line << "Volumes: master " << audio.masterVolume() << ", music " << audio.musicVolume() << ", effects "
       << audio.effectsVolume();
  // Logs what the audio system reports back, not the stored numbers.
  Log::info(line.str());
}

// ---- The player's bindings.

void SettingsStore::readBindings(const nlohmann::json* file) {
  bindingsSet_ = false;
  bindings_.clear();
  droppedBindings_.clear();
  if (!file) return;
  const nlohmann::json& j = *file;
  const auto it = j.find(kBindings);
  if (it == j.end()) return;
  if (!it->is_object()) {
    Log::error("The bindings in " + file_.string() + " are damaged: using the default bindings");
    return;
  }
  for (const auto& [name, list] : it->items()) {
    bool ok = list.is_array();
    std::vector<std::string> names;
    // One wrong element drops the whole entry: ["key Space", 5] ends up in droppedBindings_, while
    // an empty list is valid and kept. A value that is not a list is swapped for an empty array,
    // so the body is skipped.
    for (const auto& v : ok ? list : nlohmann::json::array()) {
      if (!v.is_string()) ok = false;
      else names.push_back(v.get<std::string>());
    }
    if (ok) bindings_[name] = std::move(names);
    else droppedBindings_.push_back(name);
  }
}

void SettingsStore::writeBindings(nlohmann::json& j) const {
  BindingLists onDisk;
  if (!bindingsSet_) {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const nlohmann::json now = nlohmann::json::parse(ss.str(), nullptr, false);
    if (in && now.is_object()) {
      // A second store lends its readBindings(), since this method is const and must leave its own
      // bindings alone.
      SettingsStore reader;
      reader.file_ = file_;
      reader.readBindings(&now);
      onDisk = reader.bindings_;
    } else {
      onDisk = bindings_;
    }
  }
  const BindingLists& bindings = bindingsSet_ ? bindings_ : onDisk;
  if (bindings.empty()) return;
  nlohmann::json b = nlohmann::json::object();
  for (const auto& [name, list] : bindings) b[name] = list;
  j[kBindings] = std::move(b);
}

}  // namespace eng

// The saved-progress store: 32-bit integers by case-sensitive key, absent keys
// read 0, written to one JSON file only on an explicit save (and a flush on a
// clean exit). A save never leaves a torn file, and a damaged file falls back
// to the previous good copy, else to all zeros, with an error in the log.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace eng {

class ProgressStore {
 public:
  static constexpr const char* kFileName = "progress.json";
  static constexpr const char* kBackupName = "progress.json.bak";

  ProgressStore() = default;  // in memory only until opened
  explicit ProgressStore(std::filesystem::path dir) { open(std::move(dir)); }

  // Reads the store of a folder (created if missing).
  void open(std::filesystem::path dir);
  int32_t getInt(std::string_view key) const;
  void setInt(std::string_view key, int32_t value);
  bool hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
  // Makes every written value persistent; false (and an error in the log) when
  // the disk refused, in which case the values stay in memory.
  bool save();
  // Saves when something was written since the last good save.
  bool flush();
  const std::map<std::string, int32_t, std::less<>>& values() const { return values_; }
  const std::filesystem::path& file() const { return file_; }
  bool dirty() const { return dirty_; }

  // The folder the game uses when none is given: $XDG_DATA_HOME/trimorph or ~/.local/share/trimorph.
  static std::filesystem::path defaultDir();

 private:
  enum class Read { Ok, Missing, Damaged };
  static Read readFile(const std::filesystem::path& p, std::map<std::string, int32_t, std::less<>>& out);
  bool keepBackup();

  std::filesystem::path dir_, file_;
  std::map<std::string, int32_t, std::less<>> values_;
  bool dirty_ = false;
  bool fileIsGood_ = false;  // the file on disk is known to be a good copy
};

// The process's store, as game code reaches it.
class Prefs {
 public:
  static ProgressStore& store();
  static int32_t getInt(std::string_view key) { return store().getInt(key); }
  static void setInt(std::string_view key, int32_t v) { store().setInt(key, v); }
  static bool save() { return store().save(); }
};

}  // namespace eng

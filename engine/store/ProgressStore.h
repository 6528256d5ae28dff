// The saved-progress store: 32-bit integers by case-sensitive key, absent keys
// read 0, written to one JSON file only on an explicit save (and a flush on a
// clean exit). A save never leaves a torn file. A damaged file is kept aside
// and falls back to the previous good copy, else to all zeros; one unusable
// value costs only its own key; a file that cannot be opened is never
// overwritten in that run. What each promise costs and how it is tested:
// docs/architecture.md, "Saved progress".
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
  static constexpr const char* kDamagedName = "progress.json.damaged";
  // A real file is well under a kilobyte; anything past this is not ours.
  static constexpr size_t kMaxFileBytes = 1 << 20;

  ProgressStore() = default;  // in memory only until opened
  explicit ProgressStore(std::filesystem::path dir) { open(std::move(dir)); }

  // Reads the store of a folder (created if missing).
  void open(std::filesystem::path dir);
  int32_t getInt(std::string_view key) const;
  void setInt(std::string_view key, int32_t value);
  // Writes the key's value plus `delta`, held at the 32-bit limits.
  void addInt(std::string_view key, int64_t delta) { setInt(key, saturatingAdd(getInt(key), delta)); }
  static int32_t saturatingAdd(int32_t value, int64_t delta);
  bool hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
  // Makes every written value persistent; false (and an error in the log) when
  // the disk refused, in which case the values stay in memory.
  bool save();
  // Saves when something was written since the last good save.
  bool flush();
  const std::map<std::string, int32_t, std::less<>>& values() const { return values_; }
  const std::filesystem::path& file() const { return file_; }
  bool dirty() const { return dirty_; }
  // The file could not be read (not damaged, just unreachable): this run keeps
  // its progress in memory and never writes over it.
  bool readOnly() const { return readOnly_; }

  // The folder the game uses when none is given: $XDG_DATA_HOME/trimorph, else
  // $HOME/.local/share/trimorph; with neither set, the account's home folder
  // from the user database, else <temporary folder>/trimorph-<uid>.
  static std::filesystem::path defaultDir();

 private:
  enum class Read { Ok, Missing, Damaged, Unreadable };
  static Read readFile(const std::filesystem::path& p, std::map<std::string, int32_t, std::less<>>& out,
                       std::string& why);
  bool keepBackup();
  void keepDamaged(const std::filesystem::path& from);

  std::filesystem::path dir_, file_;
  std::map<std::string, int32_t, std::less<>> values_;
  bool dirty_ = false;
  bool fileIsGood_ = false;  // the file on disk is known to be a good copy
  bool readOnly_ = false;
};

// The process's store, as game code reaches it.
class Prefs {
 public:
  static ProgressStore& store();
  static int32_t getInt(std::string_view key) { return store().getInt(key); }
  static void setInt(std::string_view key, int32_t v) { store().setInt(key, v); }
  static void addInt(std::string_view key, int64_t delta) { store().addInt(key, delta); }
  static bool save() { return store().save(); }
};

}  // namespace eng

// The player's settings (volumes and the like) as named numbers in
// `settings.json` beside the saved progress, in a file of their own: a
// damaged or unreadable settings file means defaults, logged, and never
// touches progress.json. Saving writes a temporary file, syncs it and renames
// it over the old one, so a crash leaves either the old or the new settings.
//
//   eng::SettingsStore s;
//   s.open(dataDir);
//   s.setNumber(eng::SettingsStore::kMasterVolume, 0.5);
//   s.save();
//   s.applyVolumes(audio);  // master, music and effects to the mixer
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class AudioSystem;

class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.json";
  static constexpr const char* kMasterVolume = "masterVolume";
  static constexpr const char* kMusicVolume = "musicVolume";
  static constexpr const char* kEffectsVolume = "effectsVolume";
  // Look: degrees per unit of movement, times these (1 by default), per device.
  static constexpr const char* kMouseSensitivity = "mouseSensitivity";
  static constexpr const char* kTouchSensitivity = "touchSensitivity";
  static constexpr const char* kStickSensitivity = "stickSensitivity";
  static constexpr const char* kMouseInvertY = "mouseInvertY";  // flags: 0 or 1
  static constexpr const char* kTouchInvertY = "touchInvertY";
  static constexpr const char* kStickInvertY = "stickInvertY";
  // Screen and drawing.
  static constexpr const char* kUiScale = "uiScale";
  static constexpr const char* kQuality = "quality";  // the preset last chosen: 0 low, 1 medium, 2 high
  static constexpr const char* kShadows = "shadows";
  static constexpr const char* kShadowMapSize = "shadowMapSize";  // texels
  static constexpr const char* kAntiAliasing = "antiAliasing";    // samples per pixel, 0 or 1: off
  static constexpr const char* kDrawDistance = "drawDistance";    // metres
  static constexpr const char* kFullscreen = "fullscreen";
  static constexpr const char* kVsync = "vsync";
  static constexpr const char* kFrameCap = "frameCap";  // frames per second, 0: unlimited
  static constexpr const char* kFrameStats = "frameStats";

  // The settings of this run (the executable opens it in the data folder;
  // in-memory until then).
  static SettingsStore& global();

  // Reads DIR/settings.json; false (defaults kept, a log line) when it is
  // there but damaged. A missing file is no error. An empty DIR keeps the
  // settings in memory only.
  bool open(const std::filesystem::path& dir);
  // A finite number saved under `key`, else `fallback`.
  double number(const std::string& key, double fallback) const;
  // Non-finite values are refused (false).
  bool setNumber(const std::string& key, double value);
  bool has(const std::string& key) const { return values_.count(key) != 0; }
  // A flag: any saved number but 0 is on.
  bool flag(const std::string& key, bool fallback) const { return number(key, fallback ? 1.0 : 0.0) != 0.0; }
  void setFlag(const std::string& key, bool on) { values_[key] = on ? 1.0 : 0.0; }
  // Forgets every value (the defaults again); the file is left until save().
  void clear() { values_.clear(); }
  bool save();
  const std::filesystem::path& file() const { return file_; }

  // The volumes, 0..1 (1 when unset), handed to the mixer.
  void applyVolumes(AudioSystem& audio) const;

  // ---- The player's bindings: the "bindings" object of the file, each
  // entry a name the game gives an input and the list of device inputs
  // bound to it ("key Space", "pad a"). The store keeps the names as they
  // are; the game decides what they mean. An entry that is not a list of
  // strings is dropped (its name in droppedBindings()); a "bindings" that is
  // not an object is dropped whole, logged, and the game uses its defaults.
  using BindingLists = std::map<std::string, std::vector<std::string>>;
  static constexpr const char* kBindings = "bindings";
  const BindingLists& bindings() const { return bindings_; }
  const std::vector<std::string>& droppedBindings() const { return droppedBindings_; }
  // A store that never sets the bindings saves what the file holds at that
  // moment, so two stores open on one file (the settings screen's and the
  // controls screen's) never undo each other's bindings.
  void setBindings(BindingLists lists) {
    bindings_ = std::move(lists);
    bindingsSet_ = true;
  }

 private:
  std::filesystem::path dir_, file_;
  std::map<std::string, double> values_;
  BindingLists bindings_;
  std::vector<std::string> droppedBindings_;
  bool bindingsSet_ = false;
  void readBindings(const nlohmann::json* file);
  void writeBindings(nlohmann::json& file) const;
};

}  // namespace eng

// The player's own bindings for the run: read from settings.json when a
// display opens, installed on its device input, and saved back whenever the
// controls screen changes them. A process has one, like its saved progress.
//
//   PlayerBindings& p = PlayerBindings::get();
//   p.load(dataDir);                // the file's bindings over the defaults
//   p.bind(actionIndex("Jump"), b); // at once in play, and saved
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.h"
#include "game/player/DesktopBindings.h"

namespace game {

class PlayerBindings {
 public:
  static PlayerBindings& get();

  // Reads DIR/settings.json: the defaults, then every action the file names.
  // Names the game does not know (an action, a device input) are ignored
  // with one log line. An empty DIR keeps the bindings in memory only.
  void load(const std::filesystem::path& dir);
  // The same from a store already open.
  void read(const eng::SettingsStore& store);
  const ActionBindings& current() const { return bindings_; }

  // Changes take effect at once and are saved. bind() returns the actions
  // that gave the binding up.
  std::vector<int> bind(int action, const DeviceBinding& b);
  void resetToDefaults();
  void set(ActionBindings b);

  // The device input the bindings feed (the display's; none headless) and
  // the controls screen captures from. Setting it installs the table.
  void useDevices(eng::DeviceInput* devices);
  eng::DeviceInput* devices() const { return devices_; }
  // Installs the table on that device input, with the look speed and
  // invert-Y of the run's settings (SettingsStore::global()) folded in.
  void install() const;
  // The names kept in the settings file.
  eng::SettingsStore::BindingLists lists() const;
  // Times the bindings were saved this run, and whether the last save worked.
  int saves() const { return saves_; }

 private:
  void changed();
  std::filesystem::path dir_;
  eng::DeviceInput* devices_ = nullptr;
  ActionBindings bindings_ = defaultActionBindings();
  int saves_ = 0;
};

}  // namespace game

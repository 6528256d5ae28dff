/*
 * Holds the table of device bindings per action and keeps the settings file and the device input
 * in step with it. Loading lays the file's lists over the defaults but installs nothing, so
 * useDevices() or install() must follow before play sees them. Later edits all end in changed(),
 * which installs the table first and then saves it.
 */
#include "game/player/PlayerBindings.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ui/SettingsApply.h"

namespace game {

PlayerBindings& PlayerBindings::get() {
  static PlayerBindings instance;
  return instance;
}

void PlayerBindings::load(const std::filesystem::path& dir) {
  dir_ = dir;
  eng::SettingsStore store;
  if (!dir.empty()) store.open(dir);
  read(store);
}

void PlayerBindings::read(const eng::SettingsStore& store) {
  bindings_ = defaultActionBindings();
  std::vector<std::string> ignored = store.droppedBindings();
  for (const auto& [id, names] : store.bindings()) {
    const int a = actionIndex(id);
    if (a < 0) {
      ignored.push_back(id);
      continue;
    }
    // The file's list replaces the defaults whole (an empty list: unbound).
    std::vector<DeviceBinding> list;
    for (const std::string& name : names) {
      const auto b = DeviceBinding::parse(name);
      // The parse result is tested first because the other two checks dereference it. A name
      // listed twice is kept once.
      if (b && accepts(bindableActions()[size_t(a)], *b) && std::find(list.begin(), list.end(), *b) == list.end())
        list.push_back(*b);
      else
        ignored.push_back(id + ": " + name);
    }
    // This runs even when every name was refused, so such an action ends up unbound, not on its
    // default.
    bindings_[size_t(a)] = std::move(list);
  }
  if (!ignored.empty()) {
    std::string line = "Bindings in the settings file that the game does not know were ignored:";
    for (size_t i = 0; i < ignored.size(); ++i) line += (i ? ", " : " ") + ignored[i];
    eng::Log::info(line);
  }
}

eng::SettingsStore::BindingLists PlayerBindings::lists() const {
  eng::SettingsStore::BindingLists out;
  const auto& actions = bindableActions();
  for (size_t i = 0; i < actions.size() && i < bindings_.size(); ++i) {
    // The lookup creates the entry even for an unbound action. Its empty list reaches the file,
    // and read() then keeps it unbound instead of restoring the default.
    auto& names = out[actions[i].id];
    for (const DeviceBinding& b : bindings_[i]) names.push_back(b.name());
  }
  return out;
}

std::vector<int> PlayerBindings::bind(int action, const DeviceBinding& b) {
  std::vector<int> losers = bindExclusively(bindings_, action, b);
  changed();
  return losers;
}

void PlayerBindings::resetToDefaults() { set(defaultActionBindings()); }

void PlayerBindings::set(ActionBindings b) {
  bindings_ = std::move(b);
  changed();
}

void PlayerBindings::useDevices(eng::DeviceInput* devices) {
  devices_ = devices;
  install();
}

void PlayerBindings::install() const {
  // With the look speed of the settings, so a rebinding keeps it.
  if (devices_)
    devices_->setBindings(settings::tunedBindings(bindingTable(bindings_), eng::SettingsStore::global()),
                          eng::engine().input());
}

void PlayerBindings::changed() {
  install();
  if (dir_.empty()) return;
  // The file is read again first, so what other screens saved in it stays.
  eng::SettingsStore store;
  store.open(dir_);
  store.setBindings(lists());
  // A failed save leaves the count alone, and the new bindings stay in force for this run.
  if (store.save()) ++saves_;
}

}  // namespace game

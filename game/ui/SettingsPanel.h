// The settings screen, an overlay over the main menu or the pause dialog:
// pages chosen by icon tabs down its left side (sound, look, graphics,
// screen, controls; a page more is one addSettingsPage away), a close button, and Escape, a
// controller's B or the phone's back key to close it. Every change is kept
// in settings.json at once and applied at once (SettingsApply).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/store/SettingsStore.h"
#include "game/ui/SettingRow.h"

namespace game {

class ControlsPanel;

class SettingsPanel : public eng::Script<SettingsPanel> {
 public:
  struct Page {
    eng::Ref<eng::GameObject> tab, body;
  };
  eng::Ref<eng::GameObject> root;  // shown while open
  eng::Ref<eng::GameObject> box;   // the panel in it, holding tabs and pages
  std::vector<Page> pages;
  std::vector<eng::Ref<SettingRow>> rows;
  eng::Ref<ControlsPanel> controls;  // the Controls page's screen, over the panel
  eng::Vec4 tabChosen{0.95f, 0.62f, 0.16f, 1.0f}, tabOther{0.16f, 0.2f, 0.28f, 0.95f};

  // The scene's touch look takes the player's touch setting.
  void start() override;
  void Open();
  void Close();
  // The page by its index ("0" ...).
  void ShowPage(std::string_view index);
  // The controls screen in the panel's place until its Back.
  void OpenControls();
  bool isOpen() const;
  int page() const { return page_; }

  // A row's change: stored, saved, applied; a quality preset sets the
  // settings it stands for, and a change to one of those leaves no preset.
  void set(const std::string& key, double value);
  static eng::SettingsStore& store() { return eng::SettingsStore::global(); }

  static void registerMethods(eng::MethodsOf<SettingsPanel>& m) {
    m.add("Open", &SettingsPanel::Open).add("Close", &SettingsPanel::Close).add("ShowPage", &SettingsPanel::ShowPage);
    m.add("OpenControls", &SettingsPanel::OpenControls);
  }

 private:
  void showRows();
  int page_ = 0;
};

}  // namespace game

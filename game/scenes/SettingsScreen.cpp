/*
 * Builds the settings panel in code: a shade, a box on it, and five pages picked by tabs down the
 * left side. buildSettingsPanel first fills in the panel's root, box and tab colours, then calls
 * addSettingsPage for each page and adds the rows with a short-lived Rows helper. All rows end up
 * in the one list panel.rows and all pages in panel.pages. The controls call back by method name,
 * into their SettingRow or into the panel.
 */
#include "game/scenes/SettingsScreen.h"

#include <cmath>
#include <vector>

#include "engine/platform/Display.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/Icons.h"
#include "game/scenes/MenuLook.h"
#include "game/ui/ControlsPanel.h"
#include "game/ui/SettingsApply.h"

namespace game {

namespace ui = eng::ui;
using eng::Vec2;
using eng::Vec4;
using S = eng::SettingsStore;

namespace {

constexpr float kRowHeight = 74.0f;

// The tabs' pictures: a speaker, an eye, a landscape, a screen and a controller.
void registerSettingsIcons() {
  using L = eng::SpriteLibrary;
  // IconSound is added first and stands for the whole set, so a second call adds nothing.
  if (L::find("IconSound")) return;
  const Vec4 w{1};
  L::add("IconSound", {{L::rect({0.1f, 0.36f}, {0.3f, 0.64f}, w), L::polygon({{0.28f, 0.36f}, {0.56f, 0.14f}, {0.56f, 0.86f}, {0.28f, 0.64f}}, w),
                        L::line({0.68f, 0.36f}, {0.72f, 0.5f}, 0.07f, w), L::line({0.72f, 0.5f}, {0.68f, 0.64f}, 0.07f, w),
                        L::line({0.8f, 0.24f}, {0.88f, 0.5f}, 0.07f, w), L::line({0.88f, 0.5f}, {0.8f, 0.76f}, 0.07f, w)}});
  L::add("IconLook", {{L::ellipse({0.06f, 0.26f}, {0.94f, 0.74f}, w, 0.08f), L::ellipse({0.36f, 0.36f}, {0.64f, 0.64f}, w)}});
  L::add("IconGraphics", {{L::polygon({{0.04f, 0.16f}, {0.4f, 0.7f}, {0.62f, 0.38f}, {0.62f, 0.16f}}, w),
                           L::polygon({{0.42f, 0.16f}, {0.7f, 0.56f}, {0.96f, 0.16f}}, w),
                           L::ellipse({0.66f, 0.7f}, {0.86f, 0.9f}, w)}});
  L::add("IconScreen", {{L::rect({0.06f, 0.3f}, {0.94f, 0.88f}, w, 0.08f), L::rect({0.12f, 0.36f}, {0.88f, 0.82f}, Vec4{0.1f, 0.12f, 0.16f, 1}),
                         L::rect({0.44f, 0.14f}, {0.56f, 0.3f}, w), L::rect({0.26f, 0.08f}, {0.74f, 0.16f}, w, 0.3f)}});
  const Vec4 hole{0.1f, 0.12f, 0.16f, 1};
  L::add("IconControls", {{L::rect({0.04f, 0.26f}, {0.96f, 0.72f}, w, 0.4f), L::ellipse({0.1f, 0.14f}, {0.38f, 0.48f}, w),
                           L::ellipse({0.62f, 0.14f}, {0.9f, 0.48f}, w), L::rect({0.2f, 0.44f}, {0.28f, 0.64f}, hole),
                           L::rect({0.14f, 0.5f}, {0.34f, 0.58f}, hole), L::ellipse({0.62f, 0.52f}, {0.72f, 0.62f}, hole),
                           L::ellipse({0.74f, 0.4f}, {0.84f, 0.5f}, hole)}});
}

// Lays out the rows of one page from the top. Each page needs a Rows of its own: count starts at 0
// and is the only record of how far down the page is filled, so a second Rows on the same body
// would draw over the first.
struct Rows {
  SettingsPanel& panel;
  eng::GameObject& body;
  int count = 0;

  // The row's object (its SettingRow) with the label on its left.
  SettingRow& row(const std::string& key, const std::string& label, SettingRow::Kind kind) {
    // Row n, counted from 0, is placed at -37 - 74n: -37, -111, -185 and so on. Six rows take 444
    // of the 480 that a page body has; a seventh would not fit.
    eng::RectTransform& r = ui::element(body, std::string("setting_") + key, {0.5f, 1.0f},
                                        {0, -kRowHeight * 0.5f - kRowHeight * static_cast<float>(count++)}, {800, 64});
    ui::text(r.gameObject(), std::string("setting_") + key + "Label", {0.0f, 0.5f}, {0, 0}, {300, 56}, label, 26.0f,
             Vec4{1}, eng::TextAnchor::MiddleLeft);
    SettingRow& s = r.gameObject().addComponent<SettingRow>();
    s.key = key;
    s.kind = kind;
    s.panel = &panel;
    panel.rows.push_back(&s);
    return s;
  }

  // The default scale and unit suit values where 1 means the whole, so that 0.05 reads as 5%; draw
  // distance is already in metres and passes 1 and " m" instead.
  void slider(const std::string& key, const std::string& label, float lo, float hi, float step, double shownScale = 100.0,
              const std::string& unit = "%") {
    SettingRow& r = row(key, label, SettingRow::Kind::Slider);
    eng::Slider& s = ui::slider(r.gameObject(), key + "Slider", {0.0f, 0.5f}, {310, 0}, {340, 30}, menu::kAccent);
    s.setRange(lo, hi);
    s.interactable = true;
    s.keyStep = step;
    // Connected only after the range is set, so the setup above cannot call Changed on a row that
    // has no slider or value text yet. The method is named as text, which the compiler does not
    // check.
    s.onValueChanged = {eng::Ref<eng::Component>(&r), "Changed", {}};
    r.slider = &s;
    r.shownScale = shownScale;
    r.shownUnit = unit;
    r.valueText = &ui::text(r.gameObject(), key + "Value", {1.0f, 0.5f}, {0, 0}, {130, 56}, "", 24.0f, menu::kMuted,
                            eng::TextAnchor::MiddleRight);
  }

  void toggle(const std::string& key, const std::string& label) {
    SettingRow& r = row(key, label, SettingRow::Kind::Toggle);
    eng::Button& b = menu::button(r.gameObject(), key + "Toggle", {0.0f, 0.5f}, {310, 0}, {96, 54}, "", r, "Toggle");
    eng::Image& icon = ui::image(b.gameObject(), key + "Icon", {0.5f, 0.5f}, {0, 0}, {40, 40}, menu::kAccent, "Check");
    icon.raycastTarget = false;
    icon.preserveAspect = true;
    r.icon = &icon;
  }

  // The values and names are parallel lists: the name at an index is the caption of the value
  // there, so both need the same length and order. A press on the button calls Next on the row, a
  // step calls Step.
  void choice(const std::string& key, const std::string& label, std::vector<double> values, std::vector<std::string> names) {
    SettingRow& r = row(key, label, SettingRow::Kind::Choice);
    r.choices = std::move(values);
    r.labels = std::move(names);
    eng::Button& b = menu::button(r.gameObject(), key + "Choice", {0.0f, 0.5f}, {310, 0}, {340, 54}, "", r, "Next");
    b.onStep = {eng::Ref<eng::Component>(&r), "Step", {}};
    for (const char* arrow : {"ArrowLeft", "ArrowRight"}) {
      // The sixth letter tells the two names apart: ArrowLeft has L there, ArrowRight has R. Each
      // arrow sits 8 in from its own edge.
      const bool left = arrow[5] == 'L';
      ui::image(b.gameObject(), key + arrow, {left ? 0.0f : 1.0f, 0.5f}, {left ? 8.0f : -8.0f, 0}, {30, 30}, menu::kMuted, arrow)
          .raycastTarget = false;
    }
    r.valueText = &ui::text(b.gameObject(), key + "Value", {0.5f, 0.5f}, {0, 0}, {260, 50}, "", 26.0f);
  }
};

}  // namespace

// The number of pages before the push is this page's index, and the tab carries it as the text
// argument of ShowPage, so tabs and panel.pages must keep the same order. The box must be set on
// the panel before the call, since tab and body are both put on it.
eng::GameObject& addSettingsPage(SettingsPanel& panel, const std::string& name, const std::string& icon) {
  eng::GameObject* box = panel.box.get();
  const size_t index = panel.pages.size();
  // Tabs stand 104 apart: the first at -90, the fifth at -506. A sixth would go to -610, with no
  // room left for its 92 in a box 620 tall.
  eng::Button& tab = menu::button(*box, "settingsTab" + std::to_string(index), {0.0f, 1.0f},
                                  {20, -90 - 104.0f * static_cast<float>(index)}, {92, 92}, "", panel, "ShowPage",
                                  std::to_string(index));
  ui::image(tab.gameObject(), "settingsTab" + std::to_string(index) + "Icon", {0.5f, 0.5f}, {0, 0}, {60, 60}, Vec4{1}, icon)
      .raycastTarget = false;
  eng::RectTransform& body = ui::element(*box, "settingsPage_" + name, {1.0f, 1.0f}, {-24, -84}, {820, 480});
  body.gameObject().setActive(index == 0);
  panel.pages.push_back({&tab.gameObject(), &body.gameObject()});
  return body.gameObject();
}

SettingsPanel& buildSettingsPanel() {
  icons::registerIcons();
  registerSettingsIcons();
  eng::GameObject& canvas = ui::canvas("SettingsCanvas", 40).gameObject();
  SettingsPanel& panel = canvas.addComponent<SettingsPanel>();
  // A shade over the whole screen, however wide, that takes every click
  // meant for what lies under it.
  // (The canvas's own rect is the 1280 x 720 reference; a wide screen shows more.)
  eng::Image& dim = ui::image(canvas, "settingsPanel", {0.5f, 0.5f}, {0, 0}, {6000, 3000}, Vec4{0, 0, 0, 0.55f});
  eng::GameObject& root = dim.gameObject();
  eng::FocusGroup& keys = root.addComponent<eng::FocusGroup>();
  keys.onCancel = {eng::Ref<eng::Component>(&panel), "Close", {}};
  panel.root = &root;
  eng::GameObject& box = ui::image(root, "settingsBox", {0.5f, 0.5f}, {0, 0}, {1000, 620}, Vec4{0.08f, 0.1f, 0.14f, 0.98f}, "Panel").gameObject();
  panel.box = &box;
  panel.tabChosen = menu::kAccent;
  panel.tabOther = menu::kButton;
  ui::image(box, "settingsTitleIcon", {0.0f, 1.0f}, {30, -18}, {44, 44}, menu::kAccent, "IconGear").raycastTarget = false;
  ui::text(box, "settingsTitle", {0.5f, 1.0f}, {0, -40}, {600, 50}, "Settings", 34.0f, menu::kAccent);
  eng::Button& close = menu::button(box, "settingsClose", {1.0f, 1.0f}, {-16, -16}, {56, 56}, "", panel, "Close");
  ui::image(close.gameObject(), "settingsCloseIcon", {0.5f, 0.5f}, {0, 0}, {34, 34}, Vec4{1}, "Cross").raycastTarget = false;

  {
    Rows sound{panel, addSettingsPage(panel, "Sound", "IconSound")};
    sound.slider(S::kMasterVolume, "Master", 0, 1, 0.05f);
    sound.slider(S::kMusicVolume, "Music", 0, 1, 0.05f);
    sound.slider(S::kEffectsVolume, "Effects", 0, 1, 0.05f);
  }
  {
    Rows look{panel, addSettingsPage(panel, "Look", "IconLook")};
    look.slider(S::kMouseSensitivity, "Mouse", 0.2f, 3, 0.1f);
    look.toggle(S::kMouseInvertY, "Mouse: invert Y");
    look.slider(S::kTouchSensitivity, "Touch", 0.2f, 3, 0.1f);
    look.toggle(S::kTouchInvertY, "Touch: invert Y");
    look.slider(S::kStickSensitivity, "Stick", 0.2f, 3, 0.1f);
    look.toggle(S::kStickInvertY, "Stick: invert Y");
  }
  {
    Rows gfx{panel, addSettingsPage(panel, "Graphics", "IconGraphics")};
    gfx.choice(S::kQuality, "Quality", {0, 1, 2}, {"Low", "Medium", "High"});
    // The back of the list is the row just added, whichever page it is on, so this has to stay
    // directly after the Quality choice; another row in between would get the label instead.
    panel.rows.back().get()->otherLabel = "Custom";
    gfx.toggle(S::kShadows, "Shadows");
    gfx.choice(S::kShadowMapSize, "Shadow detail", {1024, 2048, 4096}, {"1024", "2048", "4096"});
    // Only what the driver can draw.
    const eng::Display* d = eng::Display::current();
    const int maxSamples = d ? d->maxSamples() : 8;
    std::vector<double> aa{0};
    std::vector<std::string> aaNames{"Off"};
    // Both lists grow together, so value and caption keep the same index. Choices of 0 or 1 are
    // skipped because Off already holds that place; with a limit of 4, a choice of 4 becomes "4x"
    // and one of 8 is left out.
    for (int n : settings::kSampleChoices)
      if (n > 1 && n <= maxSamples) {
        aa.push_back(n);
        aaNames.push_back(std::to_string(n) + "x");
      }
    gfx.choice(S::kAntiAliasing, "Anti-aliasing", aa, aaNames);
    gfx.slider(S::kDrawDistance, "Draw distance", 200, 1500, 50, 1.0, " m");
  }
  {
    Rows screen{panel, addSettingsPage(panel, "Screen", "IconScreen")};
    screen.slider(S::kUiScale, "UI size", 0.75f, 1.25f, 0.05f);
    screen.toggle(S::kFullscreen, "Fullscreen");
    screen.toggle(S::kVsync, "Vsync");
    screen.choice(S::kFrameCap, "Frame cap", {30, 60, 120, 0}, {"30", "60", "120", "\xE2\x88\x9E"});
    screen.toggle(S::kFrameStats, "Frame stats");
  }
  {
    // The controls screen covers the settings while open; its Back shows them again.
    eng::GameObject& page = addSettingsPage(panel, "Controls", "IconControls");
    ui::text(page, "settingsControlsText", {0.5f, 1.0f}, {0, -70}, {760, 90},
             "Keys, mouse buttons, controller buttons and sticks: choose what each action is on.", 24.0f, Vec4{1});
    eng::Button& open = menu::button(page, "settingsOpenControls", {0.5f, 1.0f}, {0, -170}, {380, 64}, "Change controls",
                                     panel, "OpenControls");
    ui::image(open.gameObject(), "settingsOpenControlsIcon", {0.0f, 0.5f}, {16, 0}, {40, 40}, Vec4{1}, "IconControls")
        .raycastTarget = false;
    // It is given the canvas rather than root to stand on: as a child of root it would vanish
    // together with the settings it hides.
    panel.controls = eng::Ref<ControlsPanel>(&ControlsPanel::build(canvas, &root));
  }
  // Only root is switched off. The canvas stays active, and with it the SettingsPanel component
  // that has to answer Open.
  root.setActive(false);
  return panel;
}

}  // namespace game

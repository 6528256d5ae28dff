/*
 * Supplies the pieces that the menu screens share, each built under a parent the caller passes in.
 * Colours are fixed here, while places and names come from the caller, and the loading panel is
 * returned as pointers because the caller has to show and fill it later.
 */
#include "game/scenes/MenuLook.h"

#include "engine/ui/FocusGroup.h"

namespace game::menu {

namespace ui = eng::ui;

eng::GameObject& title(eng::GameObject& canvas, eng::Vec2 pos, float size, const std::string& subtitle) {
  // All measures scale with the letter size. At 110 the group is 242 high, the rule is 660 wide at
  // -148.5, and the subtitle starts at -165 in letters of 39.6.
  eng::RectTransform& group = ui::element(canvas, "Title", {0.5f, 0.5f}, pos, {900, size * 2.2f});
  // Made before the coloured text, which covers all but the offset edge.
  ui::text(group.gameObject(), "TitleShadow", {0.5f, 1.0f}, {4, -6}, {900, size * 1.3f}, "TRIMORPH", size,
           eng::Vec4{0, 0, 0, 0.6f});
  ui::text(group.gameObject(), "TitleText", {0.5f, 1.0f}, {0, 0}, {900, size * 1.3f}, "TRIMORPH", size, kAccent);
  ui::image(group.gameObject(), "TitleRule", {0.5f, 1.0f}, {0, -size * 1.35f}, {size * 6.0f, 4}, kAccent).raycastTarget =
      false;
  if (!subtitle.empty())
    ui::text(group.gameObject(), "Subtitle", {0.5f, 1.0f}, {0, -size * 1.5f}, {900, size * 0.6f}, subtitle,
             size * 0.36f, kMuted);
  return group.gameObject();
}

eng::Button& button(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                    const std::string& label, eng::Component& target, const std::string& method,
                    const std::string& arg) {
  eng::Button& b = ui::button(parent, name, anchor, pos, size, label, kButton);
  // The method is bound by its name as text, so renaming it means changing the callers' strings
  // too.
  b.addHandler(target, method, arg);
  return b;
}

LoadingPanel loadingPanel(eng::GameObject& canvas, const std::string& barName) {
  eng::Image& panel = ui::image(canvas, "LoadingDailog", {0.5f, 0.5f}, {0, 0}, {1280, 720}, eng::Vec4{0, 0, 0, 0.96f});
  panel.rectTransform()->stretch();  // the whole screen, whatever its shape
  ui::text(panel.gameObject(), "LoadingText", {0.5f, 0.5f}, {0, 60}, {400, 50}, "Loading...", 32.0f);
  // Two units larger than the bar on each side, which leaves a thin frame.
  ui::image(panel.gameObject(), "LoadingBack", {0.5f, 0.5f}, {0, -10}, {604, 28}, eng::Vec4{0.2f, 0.2f, 0.2f, 1});
  eng::Image& bar = ui::image(panel.gameObject(), barName, {0.5f, 0.5f}, {0, -10}, {600, 24}, kAccent);
  bar.fillMethod = eng::FillMethod::Horizontal;
  bar.setFillAmount(0.0f);
  panel.gameObject().addComponent<eng::FocusGroup>();  // over the menu, it takes the menu's keys
  panel.gameObject().setActive(false);
  return {&panel.gameObject(), &bar};
}

}  // namespace game::menu

// Helpers that build UI objects for scene builders: each makes a child
// object with a RectTransform placed at `anchor` of its parent (0..1 each
// axis; the element's pivot is the same point) at `pos` canvas units from it,
// `size` units big, plus the widget's components. They return the widget so
// the caller can set more fields.
//
//   auto& canvas = eng::ui::canvas("HUD");
//   auto& pause = eng::ui::button(canvas, "PauseGame", {1, 1}, {-20, -20}, {72, 72}, "Pause");
//   pause.addHandler(manager, "PauseGame");
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchPanel.h"

namespace eng::ui {

// A screen canvas object.
Canvas& canvas(std::string name, int sortingOrder = 0, Transform* parent = nullptr);
// A world canvas `size` canvas units big, centred on its object, as a child of `parent`.
Canvas& worldCanvas(std::string name, Transform& parent, Vec2 size, float metresPerUnit = 0.01f);

// A bare element (a group or panel without looks).
RectTransform& element(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size);
// An element filling its parent.
RectTransform& fill(GameObject& parent, std::string name);

Image& image(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, Vec4 color,
             std::string sprite = {});
Text& text(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, std::string text,
           float fontSize = 28.0f, Vec4 color = Vec4{1}, TextAnchor align = TextAnchor::MiddleCenter);
// A button with a background image (sprite "Panel" unless given) and, when
// `label` is not empty, a centred label child named "<name>Label".
Button& button(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, std::string label,
               Vec4 color = Vec4{0.16f, 0.2f, 0.28f, 0.9f}, std::string sprite = "Panel");
// A slider: background image, a "Fill" child image stretched by the value.
Slider& slider(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, Vec4 fillColor,
               Vec4 backColor = Vec4{0.05f, 0.06f, 0.08f, 0.7f});
OnScreenStick& stick(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, float diameter);
HoldButton& holdButton(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                       std::string virtualButton, std::string icon = {},
                       Vec4 color = Vec4{0.16f, 0.2f, 0.28f, 0.85f});
// A transparent area that gives drag events.
TouchPanel& touchPanel(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size);

}  // namespace eng::ui

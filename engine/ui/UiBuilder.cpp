/*
 * Builds ready-made UI objects in layers: element makes the object and its RectTransform, image
 * and text add a graphic to it, and the widget helpers add their control component and child
 * graphics on top. A control sits on the same object as its background image, which is what
 * pointers hit. Decorative children have raycastTarget switched off. Names are moved into the
 * first object made, so child names are taken from go.name() or worked out beforehand.
 */
#include "engine/ui/UiBuilder.h"

namespace eng::ui {

Canvas& canvas(std::string name, int sortingOrder, Transform* parent) {
  GameObject& go = engine().create(std::move(name), parent);
  auto& rt = go.addComponent<RectTransform>();
  rt.pivot = Vec2{0.0f};
  auto& c = go.addComponent<Canvas>();
  c.sortingOrder = sortingOrder;
  return c;
}

Canvas& worldCanvas(std::string name, Transform& parent, Vec2 size, float metresPerUnit) {
  GameObject& go = engine().create(std::move(name), &parent);
  auto& rt = go.addComponent<RectTransform>();
  // The size is in canvas units: 400 by 200 at 0.01 metres per unit is 4 by 2 metres in the world.
  rt.sizeDelta = size;
  auto& c = go.addComponent<Canvas>();
  c.mode = CanvasMode::World;
  c.metresPerUnit = metresPerUnit;
  return c;
}

RectTransform& element(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size) {
  // Children of a template must be templates too, so the same helpers serve for building prefabs
  // and live scenes.
  GameObject& go = parent.isTemplate() ? engine().createTemplate(std::move(name)) : engine().create(std::move(name));
  go.transform().setParent(&parent.transform(), false);
  auto& rt = go.addComponent<RectTransform>();
  rt.place(anchor, pos, size);
  return rt;
}

RectTransform& fill(GameObject& parent, std::string name) {
  // The anchor and sizes here are placeholders, since stretch then ties the rect to the parent's
  // edges.
  RectTransform& rt = element(parent, std::move(name), Vec2{0.5f}, Vec2{0.0f}, Vec2{0.0f});
  rt.stretch();
  return rt;
}

Image& image(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, Vec4 color, std::string sprite) {
  RectTransform& rt = element(parent, std::move(name), anchor, pos, size);
  auto& img = rt.gameObject().addComponent<Image>();
  img.color = color;
  img.sprite = std::move(sprite);
  return img;
}

Text& text(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, std::string str, float fontSize,
           Vec4 color, TextAnchor align) {
  RectTransform& rt = element(parent, std::move(name), anchor, pos, size);
  auto& t = rt.gameObject().addComponent<Text>();
  t.text = std::move(str);
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = align;
  return t;
}

Button& button(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, std::string label, Vec4 color,
               std::string sprite) {
  // Taken before name is moved into the image call below.
  std::string labelName = name + "Label";
  Image& img = image(parent, std::move(name), anchor, pos, size, color, std::move(sprite));
  GameObject& go = img.gameObject();
  if (!label.empty()) {
    // The font follows the button's height up to 30: a height of 40 gives 18, and 72 would give
    // 32.4 and is held at 30. The size passed here is replaced by the stretch below.
    Text& t = text(go, std::move(labelName), Vec2{0.5f}, Vec2{0.0f}, size, std::move(label),
                   std::min(30.0f, size.y * 0.45f));
    t.rectTransform()->stretch(6, 4, 6, 4);
  }
  return go.addComponent<Button>();
}

Slider& slider(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, Vec4 fillColor, Vec4 backColor) {
  Image& back = image(parent, std::move(name), anchor, pos, size, backColor, "Panel");
  // The background has to catch pointers, since the fill does not and the Slider is found from the
  // graphic that was hit.
  back.raycastTarget = true;
  GameObject& go = back.gameObject();
  // The fill gets an inset parent of its own, so stretching it by the value keeps the 3 unit
  // border at every value.
  RectTransform& area = fill(go, go.name() + "FillArea");
  area.stretch(3, 3, 3, 3);
  Image& f = image(area.gameObject(), go.name() + "Fill", Vec2{0.5f}, Vec2{0.0f}, Vec2{0.0f}, fillColor, "Panel");
  f.raycastTarget = false;
  RectTransform* frt = f.rectTransform();
  frt->stretch();
  auto& s = go.addComponent<Slider>();
  // Set before the range and value, whose changes update the fill rect. The slider starts full.
  s.fillRect = frt;
  s.setRange(0.0f, 1.0f);
  s.setValue(1.0f);
  return s;
}

OnScreenStick& stick(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, float diameter) {
  Image& base = image(parent, std::move(name), anchor, pos, Vec2{diameter}, Vec4{0.08f, 0.1f, 0.14f, 0.45f}, "Circle");
  GameObject& go = base.gameObject();
  image(go, go.name() + "Rim", Vec2{0.5f}, Vec2{0.0f}, Vec2{diameter}, Vec4{1, 1, 1, 0.35f}, "Ring").raycastTarget =
      false;
  // Knob and travel scale with the base: a diameter of 200 gives a knob of 84 and a range of 72.
  Image& knob = image(go, go.name() + "Knob", Vec2{0.5f}, Vec2{0.0f}, Vec2{diameter * 0.42f},
                      Vec4{0.9f, 0.93f, 1.0f, 0.85f}, "Knob");
  knob.raycastTarget = false;
  auto& s = go.addComponent<OnScreenStick>();
  s.knob = knob.rectTransform();
  s.range = diameter * 0.36f;
  return s;
}

HoldButton& holdButton(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                       std::string virtualButton, std::string icon, Vec4 color) {
  Image& base = image(parent, std::move(name), anchor, pos, size, color, "Circle");
  GameObject& go = base.gameObject();
  if (!icon.empty()) {
    Image& i = image(go, go.name() + "Icon", Vec2{0.5f}, Vec2{0.0f}, size * 0.6f, Vec4{1}, std::move(icon));
    i.raycastTarget = false;
    // Keeps the icon's proportions when the button is not square.
    i.preserveAspect = true;
  }
  auto& h = go.addComponent<HoldButton>();
  h.buttonName = std::move(virtualButton);
  return h;
}

TouchPanel& touchPanel(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size) {
  // Fully transparent, yet still hit: the raycast looks at the rect and the flags of a graphic,
  // not at its colour.
  Image& img = image(parent, std::move(name), anchor, pos, size, Vec4{0.0f});
  return img.gameObject().addComponent<TouchPanel>();
}

}  // namespace eng::ui

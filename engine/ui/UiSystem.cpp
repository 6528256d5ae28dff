#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace eng {

namespace {

bool live(Component* c) {
  if (!c) return false;
  if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
  return c->gameObject().activeInHierarchy();
}

// Graphics of a canvas in drawing order (parents first).
void gather(const Transform& t, std::vector<Graphic*>& out) {
  const GameObject& go = t.gameObject();
  if (!go.activeSelf() || go.isDestroying()) return;
  for (Component* c : go.components())
    if (auto* g = dynamic_cast<Graphic*>(c)) out.push_back(g);
  for (Transform* ch : t.children()) gather(*ch, out);
}

}  // namespace

Graphic* UiSystem::raycast(const Vec2& pixels) {
  static std::vector<Canvas*> canvases;
  static std::vector<Graphic*> graphics;
  Canvas::collect(canvases);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if ((*it)->mode != CanvasMode::Screen) continue;
    graphics.clear();
    gather((*it)->transform(), graphics);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      if (!(*g)->raycastTarget || !(*g)->enabled()) continue;
      RectTransform* rt = (*g)->rectTransform();
      if (rt && rt->containsScreenPoint(pixels)) return *g;
    }
  }
  return nullptr;
}

PointerHandler* UiSystem::handlerOf(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

UiSystem::Pointer* UiSystem::find(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

void UiSystem::pointerDown(int id, const Vec2& pixels) {
  if (find(id)) pointerUp(id, pixels);
  Graphic* g = raycast(pixels);
  if (!g) return;
  PointerEvent e{pixels, Vec2{0.0f}, id};
  for (Transform* t = &g->transform(); t; t = t->parent()) {
    std::vector<Component*> list = t->gameObject().components();
    for (Component* c : list) {
      PointerHandler* h = handlerOf(c);
      if (!h || !live(c)) continue;
      if (h->pointerDown(e)) {
        pointers_.push_back({id, Ref<Component>(c), pixels});
        return;
      }
    }
  }
  // Over the UI but on no control: the pointer is still kept from the world.
  pointers_.push_back({id, Ref<Component>(), pixels});
}

void UiSystem::pointerMove(int id, const Vec2& pixels) {
  Pointer* p = find(id);
  if (!p) return;
  PointerEvent e{pixels, pixels - p->last, id};
  p->last = pixels;
  Component* c = p->owner.get();
  if (live(c)) handlerOf(c)->pointerMove(e);
}

void UiSystem::pointerUp(int id, const Vec2& pixels) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
  if (it == pointers_.end()) return;
  Pointer p = *it;
  pointers_.erase(it);
  Component* c = p.owner.get();
  if (!live(c)) return;
  PointerEvent e{pixels, pixels - p.last, id};
  auto* rt = c->gameObject().getComponent<RectTransform>();
  handlerOf(c)->pointerUp(e, rt && rt->containsScreenPoint(pixels));
}

void UiSystem::hover(const Vec2& pixels) {
  Component* now = nullptr;
  if (Graphic* g = raycast(pixels)) {
    for (Transform* t = &g->transform(); t && !now; t = t->parent())
      for (Component* c : t->gameObject().components())
        if (handlerOf(c) && live(c)) {
          now = c;
          break;
        }
  }
  Component* before = hovered_.get();
  if (now == before) return;
  if (before && live(before)) handlerOf(before)->pointerExit();
  hovered_ = now;
  if (now) handlerOf(now)->pointerEnter();
}

void UiSystem::cancelAll() {
  std::vector<Pointer> list;
  list.swap(pointers_);
  for (Pointer& p : list)
    if (Component* c = p.owner.get()) handlerOf(c)->pointerCancel();
  if (Component* h = hovered_.get()) handlerOf(h)->pointerExit();
  hovered_ = nullptr;
}

bool UiSystem::pointerOverUi(int id) const {
  for (const Pointer& p : pointers_)
    if (p.id == id) return true;
  return false;
}

void UiSystem::animate(float) {
  // A control hidden or disabled while it owned a pointer loses it.
  for (size_t i = 0; i < pointers_.size();) {
    Component* c = pointers_[i].owner.get();
    if (pointers_[i].owner.handle().isNull() || live(c)) {
      ++i;
      continue;
    }
    if (c) handlerOf(c)->pointerCancel();
    pointers_.erase(pointers_.begin() + static_cast<long>(i));
  }
}

}  // namespace eng

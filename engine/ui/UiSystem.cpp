/*
 * Turns raw pointer positions into calls on PointerHandler components, and menu moves into focus
 * changes on Focusable ones. A press is raycast once and its owner stored in pointers_; later
 * moves and the release go to that owner wherever the pointer is. Focus questions pass through
 * activeGroup, which settles the top group once per frame, and refreshFocus, which rebuilds
 * controls_ and repairs focus_. At the end, animate drops pointers whose owner has gone and moves
 * the visible frame to the focused control. Owners and focus are held as Ref and fetched anew at
 * each use, because handlers may destroy objects.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/Image.h"

namespace eng {

namespace {

// A Behaviour must be enabled as well as active; other components have only their object's state
// to go by. Null counts as not live, so callers may pass the result of Ref::get() directly.
bool live(Component* c) {
  if (!c) return false;
  if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
  return c->gameObject().activeInHierarchy();
}

// Graphics of a canvas in drawing order (parents first).
void gather(const Transform& t, std::vector<Graphic*>& out) {
  const GameObject& go = t.gameObject();
  // Leaving here skips the whole subtree, so children of a hidden object are never hit.
  if (!go.activeSelf() || go.isDestroying()) return;
  for (Component* c : go.components())
    if (auto* g = dynamic_cast<Graphic*>(c)) out.push_back(g);
  for (Transform* ch : t.children()) gather(*ch, out);
}

}  // namespace

Graphic* UiSystem::raycast(const Vec2& pixels) {
  // Static to reuse their storage between calls. The results are therefore overwritten by the next
  // raycast.
  static std::vector<Canvas*> canvases;
  static std::vector<Graphic*> graphics;
  Canvas::collect(canvases);
  // Both lists are in drawing order, so walking them backwards meets the topmost graphic first.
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
  // A press for an id still held ends the old press first, so an id has at most one entry in
  // pointers_.
  if (find(id)) pointerUp(id, pixels);
  Graphic* g = raycast(pixels);
  if (!g) return;
  PointerEvent e{pixels, Vec2{0.0f}, id};
  for (Transform* t = &g->transform(); t; t = t->parent()) {
    // A copy, because a handler may add or remove components while it runs.
    std::vector<Component*> list = t->gameObject().components();
    for (Component* c : list) {
      PointerHandler* h = handlerOf(c);
      if (!h || !live(c)) continue;
      // A handler that returns false declines the press, and the search goes on with the next
      // component and then the parents.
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
  // Updated even when the owner is not live, so the next delta covers only the movement since this
  // event.
  p->last = pixels;
  Component* c = p->owner.get();
  if (live(c)) handlerOf(c)->pointerMove(e);
}

void UiSystem::pointerUp(int id, const Vec2& pixels) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
  if (it == pointers_.end()) return;
  // Copied and erased before the handler runs, so the handler already sees the pointer as released
  // and may change pointers_ freely.
  Pointer p = *it;
  pointers_.erase(it);
  Component* c = p.owner.get();
  if (!live(c)) return;
  PointerEvent e{pixels, pixels - p.last, id};
  auto* rt = c->gameObject().getComponent<RectTransform>();
  // The flag tells the handler whether the release was still inside its rect, so a button can
  // ignore a press that was dragged off.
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
  // Only a change of control goes further. A mouse resting on one control thus does not take the
  // focus back after the keys have moved it.
  if (now == before) return;
  if (before && live(before)) handlerOf(before)->pointerExit();
  hovered_ = now;
  if (now) handlerOf(now)->pointerEnter();
  // The mouse over a control of the top group takes the focus there, so
  // Return and a click never mean two different buttons.
  if (now && dynamic_cast<Focusable*>(now)) setFocus(now);
}

void UiSystem::cancelAll() {
  std::vector<Pointer> list;
  // Emptied first, so handlers that ask see no pointer held and cannot disturb this loop.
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

UiSystem& UiSystem::get() {
  Engine& e = engine();
  if (Subsystem* s = e.subsystemAt(SubsystemSlot::Ui)) return static_cast<UiSystem&>(*s);
  return e.addSubsystem(std::make_unique<UiSystem>());
}

// Unlike get, this creates neither the engine nor the UI system, so it suits code that may run
// when there is none.
UiSystem* UiSystem::current() {
  return Engine::exists() ? static_cast<UiSystem*>(engine().subsystemAt(SubsystemSlot::Ui)) : nullptr;
}

namespace {

void gatherGroups(const Transform& t, FocusGroup*& top) {
  const GameObject& go = t.gameObject();
  if (!go.activeSelf() || go.isDestroying()) return;
  // Each later match replaces the earlier one, so the last group in drawing order wins and a
  // nested group beats the one around it.
  if (FocusGroup* g = go.getComponent<FocusGroup>(); g && g->enabled()) top = g;
  for (const Transform* ch : t.children()) gatherGroups(*ch, top);
}

Focusable* focusableOf(Component* c) { return c ? dynamic_cast<Focusable*>(c) : nullptr; }

Rect rectOf(Component* c) {
  const RectTransform* rt = c->gameObject().getComponent<RectTransform>();
  return rt ? rt->canvasRect() : Rect{};
}

}  // namespace

FocusGroup* UiSystem::activeGroup() {
  const long long frame = engine().clock().frameCount;
  if (frame != groupFrame_) {
    groupFrame_ = frame;
    static std::vector<Canvas*> canvases;
    Canvas::collect(canvases);
    FocusGroup* top = nullptr;
    for (Canvas* c : canvases)
      if (c->mode == CanvasMode::Screen) gatherGroups(c->transform(), top);
    // A different group starts afresh: the old focus is dropped and the new group's default
    // control applies.
    if (top != group_.get()) {
      group_ = top;
      chosen_ = false;
      focus_ = nullptr;
    }
    engine().input().holdDevicesForMenu(top != nullptr);
  }
  return static_cast<FocusGroup*>(group_.get());
}

void UiSystem::refreshFocus() {
  FocusGroup* g = activeGroup();
  controls_.clear();
  if (!g) {
    focus_ = nullptr;
    return;
  }
  g->controls(controls_);
  Component* now = focus_.get();
  const bool present = now && std::find(controls_.begin(), controls_.end(), now) != controls_.end();
  // Only a focus the player chose is kept, and only while its control is still listed. Otherwise
  // the default is looked up again each time, so it follows changes to defaultControl or the list.
  if (chosen_ && present) return;
  chosen_ = false;
  Component* def = g->defaultControl.get();
  // A default that is not among the group's current controls gives way to the first one listed.
  if (!def || std::find(controls_.begin(), controls_.end(), def) == controls_.end())
    def = controls_.empty() ? nullptr : controls_.front();
  focus_ = def;
}

Component* UiSystem::focused() {
  refreshFocus();
  return focus_.get();
}

bool UiSystem::setFocus(Component* control) {
  // Brings controls_ up to date, so a control outside the top group is refused.
  refreshFocus();
  if (!control || std::find(controls_.begin(), controls_.end(), control) == controls_.end()) return false;
  focus_ = control;
  chosen_ = true;
  return true;
}

bool UiSystem::moveFocus(FocusMove move) {
  refreshFocus();
  Component* cur = focus_.get();
  if (controls_.empty()) return false;
  if (!cur) return setFocus(controls_.front());
  // A control that uses the step, such as a slider, keeps the focus; when adjust returns false the
  // move goes on to a neighbour.
  if (move == FocusMove::Left || move == FocusMove::Right)
    if (Focusable* f = focusableOf(cur); f && f->adjust(move == FocusMove::Right ? 1 : -1)) return true;
  const auto at = std::find(controls_.begin(), controls_.end(), cur) - controls_.begin();
  const long n = static_cast<long>(controls_.size());
  // Adding n before the second remainder handles negative positions: from 0 of 3, a step of -1
  // gives -1, then 2, the last control.
  auto step = [&](long by) { return controls_[static_cast<size_t>(((at + by) % n + n) % n)]; };
  Component* next = nullptr;
  if (move == FocusMove::Next) next = step(1);
  else if (move == FocusMove::Previous) next = step(-1);
  else {
    // The nearest control that way; a sideways gap (none where the two
    // overlap across the move, as rows of a list do) counts twice.
    const bool vertical = move == FocusMove::Up || move == FocusMove::Down;
    const float sign = move == FocusMove::Up || move == FocusMove::Right ? 1.0f : -1.0f;
    const Rect from = rectOf(cur);
    const int a = vertical ? 1 : 0, b = vertical ? 0 : 1;
    float best = 1e30f;
    for (Component* c : controls_) {
      if (c == cur) continue;
      const Rect to = rectOf(c);
      const float along = (to.center()[a] - from.center()[a]) * sign;
      if (along < 8.0f) continue;  // beside it, not that way
      // The gap between the two rects across the move, 0 where they overlap. Moving down, a
      // control 100 below with a gap of 30 scores 160 and loses to one straight below at 150.
      const float across = std::max({0.0f, to.min[b] - from.max[b], from.min[b] - to.max[b]});
      if (across > along) continue;  // more aside than that way
      const float score = along + 2.0f * across;
      if (score < best) {
        best = score;
        next = c;
      }
    }
    // Up and Down fall back to list order, which wraps round at the ends; Left and Right stop
    // instead.
    if (!next && move == FocusMove::Up) next = step(-1);
    if (!next && move == FocusMove::Down) next = step(1);
  }
  if (!next || next == cur) return false;
  focus_ = next;
  chosen_ = true;
  return true;
}

bool UiSystem::submit() {
  FocusGroup* g = activeGroup();
  if (!g) return false;
  refreshFocus();
  // With nothing focused the group's own onSubmit runs, if it names a method. The result is true
  // even when neither does anything, so the key stays with the menu.
  if (Focusable* f = focusableOf(focus_.get())) f->submit();
  else if (!g->onSubmit.method.empty()) g->onSubmit.call();
  return true;
}

bool UiSystem::cancel() {
  FocusGroup* g = activeGroup();
  if (!g || g->onCancel.method.empty()) return false;
  g->onCancel.call();
  return true;
}

void UiSystem::showFocus() {
  // No frame has this number, so activeGroup looks again instead of using the answer from earlier
  // in the frame.
  groupFrame_ = -1;  // what this frame opened and closed is on screen now
  refreshFocus();
  Component* now = focus_.get();
  // looked_ is kept apart from focus_, which can change several times a frame; the controls are
  // told only of the net change.
  if (now != looked_.get()) {
    if (Focusable* old = focusableOf(looked_.get())) old->focusChanged(false);
    if (Focusable* f = focusableOf(now)) f->focusChanged(true);
    looked_ = now;
  }
  GameObject* frame = frame_.get();
  if (!now) {
    if (frame && frame->activeSelf()) frame->setActive(false);
    return;
  }
  if (!frame) {
    // Four bars of a fixed width round the control, whatever its size.
    frame = &engine().create("FocusFrame", &now->transform());
    // Negative margins put the frame 6 units outside the control.
    frame->addComponent<RectTransform>().stretch(-6, -6, -6, -6);
    struct Bar {
      Vec2 lo, hi, pivot, size;
    };
    // Each bar's anchors span one edge, and its size gives only the thickness of 4. The pivot lies
    // on that edge, so the bar grows inwards from it.
    const Bar bars[] = {{{0, 0}, {1, 0}, {0.5f, 0}, {0, 4}}, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 4}},
                        {{0, 0}, {0, 1}, {0, 0.5f}, {4, 0}}, {{1, 0}, {1, 1}, {1, 0.5f}, {4, 0}}};
    for (const Bar& b : bars) {
      GameObject& bar = engine().create("FocusFrameBar", &frame->transform());
      auto& rt = bar.addComponent<RectTransform>();
      rt.anchorMin = b.lo;
      rt.anchorMax = b.hi;
      rt.pivot = b.pivot;
      rt.sizeDelta = b.size;
      auto& img = bar.addComponent<Image>();
      img.color = focusColor;
      // Otherwise the frame, drawn over the control, would take its pointers.
      img.raycastTarget = false;
    }
    frame_ = frame;
  } else if (frame->transform().parent() != &now->transform()) {
    // One frame serves all controls; passing false keeps its local margins, so it fits the new
    // parent.
    frame->transform().setParent(&now->transform(), false);
  }
  if (!frame->activeSelf()) frame->setActive(true);
}

void UiSystem::animate(float) {
  // A control hidden or disabled while it owned a pointer loses it.
  for (size_t i = 0; i < pointers_.size();) {
    Component* c = pointers_[i].owner.get();
    // A null handle marks a pointer that was pressed on the UI but on no control, and it stays
    // until released. A handle that is set but yields no component means the owner was destroyed,
    // so the entry goes without a cancel call.
    if (pointers_[i].owner.handle().isNull() || live(c)) {
      ++i;
      continue;
    }
    if (c) handlerOf(c)->pointerCancel();
    pointers_.erase(pointers_.begin() + static_cast<long>(i));
  }
  showFocus();
}

}  // namespace eng

/*
 * Takes a snapshot of one named object at the current game time and turns it into JSON.
 * probeObject finds the object and fills the sample field by field, leaving the health to
 * probeHealth; toJson then writes the sample with the same keys every time, using null for what
 * was not there.
 */
#include "engine/automation/StateProbe.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/HealthHolder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "engine/ui/Graphic.h"
#include "engine/core/ValueHolder.h"
#include "engine/ui/UiSystem.h"

namespace eng {

std::optional<float> probeHealth(const Engine& e, const GameObject& go) {
  for (Component* c : go.components())
    if (auto* h = dynamic_cast<const HealthHolder*>(c))
      if (auto v = h->probeHealth(go)) return v;
  // Another object's component may keep the health of this one, so each holder in the scene is
  // asked about `go` until one answers.
  std::vector<HealthHolder*> holders;
  e.findObjectsOfType(holders, true);
  for (const HealthHolder* h : holders)
    if (auto v = h->probeHealth(go)) return v;
  return std::nullopt;
}

ProbeSample probeObject(const Engine& e, const std::string& name) {
  ProbeSample s;
  s.t = e.clock().time;
  s.name = name;
  GameObject* go = e.findAny(name);
  // A missing object leaves only the time and the name set.
  if (!go) return s;
  s.exists = true;
  s.active = go->activeInHierarchy();
  s.position = go->transform().position();
  s.euler = go->transform().eulerAngles();
  if (const auto* body = go->getComponent<Rigidbody>()) s.velocity = body->velocity();
  s.health = probeHealth(e, *go);
  if (const auto* label = go->getComponent<Text>()) s.text = label->text;
  if (const auto* g = go->getComponent<Graphic>()) s.alpha = g->finalColor().a;
  // The first holder to yield a value wins; later ones are skipped once s.value is set.
  for (Component* c : go->components())
    if (auto* v = dynamic_cast<const ValueHolder*>(c); v && !s.value) s.value = v->probeValue();
  if (UiSystem* ui = UiSystem::current())
    if (Component* f = ui->focused()) s.focused = &f->gameObject() == go;
  return s;
}

nlohmann::json toJson(const ProbeSample& s) {
  using nlohmann::json;
  auto vec = [](const Vec3& v) { return json::array({v.x, v.y, v.z}); };
  json j = {{"t", s.t}, {"name", s.name}, {"exists", s.exists}};
  // Null tells a missing object from an inactive one, which gives false.
  j["active"] = s.exists ? json(s.active) : json(nullptr);
  j["position"] = s.exists ? vec(s.position) : json(nullptr);
  j["euler"] = s.exists ? vec(s.euler) : json(nullptr);
  j["velocity"] = s.velocity ? vec(*s.velocity) : json(nullptr);
  j["health"] = s.health ? json(*s.health) : json(nullptr);
  j["text"] = s.text ? json(*s.text) : json(nullptr);
  j["alpha"] = s.alpha ? json(*s.alpha) : json(nullptr);
  j["value"] = s.value ? json(*s.value) : json(nullptr);
  j["focused"] = s.exists ? json(s.focused) : json(nullptr);
  return j;
}

}  // namespace eng

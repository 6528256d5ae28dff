// A look at one object by name, as a scenario's `probe` records it: whether
// it exists and is active, its pose, its rigid body's velocity, the health
// some component keeps for it, the words of its UI label and, for a UI
// element, its graphic's opacity.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace eng {

class Engine;
class GameObject;

struct ProbeSample {
  double t = 0.0;  // game time
  std::string name;
  bool exists = false;
  bool active = false;
  Vec3 position{0.0f};
  Vec3 euler{0.0f};
  std::optional<Vec3> velocity;  // the object's rigid body's; none without one
  std::optional<float> health;
  std::optional<std::string> text;  // the object's UI label's; none without one
  std::optional<float> alpha;  // a UI graphic's drawn opacity (colour times tint); none without one
  std::optional<double> value;  // a ValueHolder's on the object (a slider, a setting)
  bool focused = false;         // the keyboard's focus is on it
};

// Any live object of that name, active or not (like the scenario checks).
ProbeSample probeObject(const Engine& e, const std::string& name);
// The health kept for `go`: by a component on it first, else by any other
// component that keeps it (active or not), in the order they were created.
std::optional<float> probeHealth(const Engine& e, const GameObject& go);
// The dump's form: fields of a missing object (and velocity or health that
// is not there) are null.
nlohmann::json toJson(const ProbeSample& s);

}  // namespace eng

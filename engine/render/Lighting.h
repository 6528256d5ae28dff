// The scene's light: a directional sun (a component: it shines along its
// object's forward) and the environment settings (hemisphere ambient, fog,
// sky gradient), which a scene builder sets once. Loading a scene does not
// reset them; each scene sets what it wants.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class DirectionalLight : public Script<DirectionalLight> {
 public:
  Vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;
  bool shadows = true;

  // The brightest active, enabled light, or null.
  static DirectionalLight* sun();

 protected:
  void onAttach() override;
  void onDetach() override;
};

struct Environment {
  Vec3 skyTop{0.24f, 0.46f, 0.78f};
  Vec3 skyHorizon{0.72f, 0.83f, 0.92f};
  Vec3 groundColor{0.36f, 0.34f, 0.3f};  // below the horizon
  Vec3 ambientSky{0.42f, 0.48f, 0.6f};    // light from above
  Vec3 ambientGround{0.26f, 0.23f, 0.2f};  // bounced from below
  // The share of the sunlight the sunlit ground throws back up onto faces
  // that look down: the undersides of aircraft, which nothing else shows.
  Vec3 groundBounce{0.4f, 0.38f, 0.33f};
  Vec3 fogColor{0.72f, 0.83f, 0.92f};
  float fogStart = 80.0f;
  float fogEnd = 600.0f;
  float shadowDistance = 70.0f;  // metres in front of the camera that get shadows
  float sunDiscSize = 0.9995f;   // cosine of the sun disc's radius in the sky

  // The running engine's: a new engine starts with the defaults.
  static Environment& current();
};

}  // namespace eng

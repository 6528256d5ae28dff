// A perspective camera: the view from its object's position along its
// forward (+Z), its up the object's up. The renderer draws through the main
// camera: the active, enabled camera with the highest `depth` (the earliest
// made among equals).
//
// Screen points are in pixels of the window's drawable (Canvas::screenSize),
// origin bottom-left, the same pixels as a screen canvas's setScreenPosition.
#pragma once

#include "engine/core/Component.h"

namespace eng {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
};

class Camera : public Script<Camera> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1500.0f;
  int depth = 0;

  // x, y in pixels; z = distance in front of the camera along its forward
  // (negative: the point is behind the camera and x, y are mirrored).
  Vec3 worldToScreenPoint(const Vec3& world) const;
  // The ray from the camera through a pixel.
  Ray screenPointToRay(const Vec2& pixels) const;
  Vec2 pixelSize() const;
  float aspect() const;

  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;

  // The main camera, or null.
  static Camera* main();

 protected:
  void onAttach() override;
  void onDetach() override;
};

}  // namespace eng

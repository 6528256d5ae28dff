// Markers on the HUD for the mission's remaining targets: an arrow above
// each target in view, and for a target out of view an arrow at the edge
// of the screen, pointing the way to it (a target behind the camera points
// down the side it lies on). A target drops its marker the moment it dies.
// The component sits on an element that fills the HUD; the markers are its
// child images, made as they are needed and reused.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace eng {
class Camera;
}

namespace game {

class ObjectiveMarkers : public eng::Script<ObjectiveMarkers> {
 public:
  // Where a marker goes for a point the camera sees at `screenPoint`
  // (Camera::worldToScreenPoint: pixels, and depth in front of the camera).
  struct Place {
    eng::Vec2 pixel{0.0f};
    float angle = 0.0f;  // degrees counter-clockwise from straight up: where the arrow points
    bool onScreen = false;
  };
  // In view when in front of the camera and at least `margin` pixels inside
  // the screen: there, pointing down at it. Else on the edge `margin` pixels
  // in, on the line from the centre toward it.
  static Place place(const eng::Vec3& screenPoint, eng::Vec2 screen, float margin);
  // The edge markers' frame, the rectangle from `lo` to `hi`, measured round
  // from its bottom-left corner (counter-clockwise: the bottom side first):
  // the distance of the frame's point nearest `p`, and the point at `s`.
  static float alongEdge(eng::Vec2 p, eng::Vec2 lo, eng::Vec2 hi);
  static eng::Vec2 onEdge(float s, eng::Vec2 lo, eng::Vec2 hi);
  // Moves the distances round the frame apart, as little as it takes, until
  // no two are nearer than `spacing` (or the frame's share each, when
  // there are too many to fit).
  static void spreadAlongEdge(std::vector<float>& s, float spacing, float perimeter);

  std::vector<eng::Ref<eng::GameObject>> groups;  // the objective groups; their active children are the targets
  eng::Ref<eng::Camera> camera;                   // the main camera when unset
  float height = 2.8f;       // metres above a target's pivot the marker points at
  float markerSize = 34.0f;  // canvas units
  float margin = 44.0f;      // canvas units kept clear at the screen's edge
  float edgeGap = 6.0f;      // canvas units between two edge markers
  eng::Vec4 color{1.0f, 0.82f, 0.2f, 0.95f};

  void lateUpdate() override;

  // The markers shown after the last update, and one of them (tests).
  size_t visibleMarkers() const { return shown_; }
  eng::Image* marker(size_t i) const { return i < markers_.size() ? markers_[i].get() : nullptr; }
  // Where the player's eye goes after the last update, in canvas units: each
  // marker, and under the marker of a target in view the target itself. The
  // on-screen controls over one of them let it show through.
  const std::vector<eng::Rect>& sightRects() const { return sights_; }

 private:
  eng::Image& markerAt(size_t i);
  std::vector<eng::Ref<eng::Image>> markers_;
  std::vector<eng::Rect> sights_;
  std::vector<Place> places_;  // this frame's (kept to spare the allocations)
  std::vector<const eng::Transform*> targets_;  // this frame's only, cleared before use
  std::vector<float> edgeAlong_;
  size_t shown_ = 0;
};

}  // namespace game

/*
 * Keeps yaw and pitch in degrees and writes them to two transforms as drags arrive. The starting
 * angles are read once in start(), so a turn made elsewhere later is overwritten by the next drag.
 */
#include "game/cameras/TouchAim.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

void TouchAim::start() {
  eng::engine().app.targetFrameRate = 60;
  eng::Transform* h = objectToRotateH.get();
  eng::Transform* v = objectToRotateV.get();
  if (!h || !v) {
    eng::Log::errorOnce("TouchAim:" + gameObject().name(),
                        "Scene error: TouchAim on " + gameObject().name() + " needs both transforms");
    return;
  }
  orbitX = h->localEulerAngles().y;
  orbitY = v->localEulerAngles().x;  // 0..360: a transform tilted up reads above 180
}

void TouchAim::onDrag(const eng::PointerEvent& e) {
  eng::Transform* h = objectToRotateH.get();
  eng::Transform* v = objectToRotateV.get();
  if (!h || !v) return;
  orbitX += e.delta.x * smoothing;
  // A positive y delta lowers the pitch: at 0.02 degrees per pixel, 100 pixels take it from 10 to
  // 8.
  orbitY = std::clamp(orbitY - e.delta.y * smoothing, minOrbitY, maxOrbitY);
  h->setRotation(eng::fromEuler(0.0f, orbitX, 0.0f));
  // Read after h has turned, so that a v parented under h keeps the yaw it has just been given.
  const eng::Vec3 cur = v->eulerAngles();
  v->setRotation(eng::fromEuler(orbitY, cur.y, cur.z));
}

}  // namespace game

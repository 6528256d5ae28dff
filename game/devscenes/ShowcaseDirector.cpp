/*
 * Animates the showcase by formula from engine time and a few running angles, with no physics. The
 * update step moves the models and HUD and turns input into an orbit heading and radius;
 * lateUpdate then places the camera from those and aims the health bars and crosshair by it.
 * References are tested before use, so a part that is not set is left out.
 */
#include "game/devscenes/ShowcaseDirector.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/InputNames.h"

namespace game {

using eng::Vec3;

void ShowcaseDirector::CloseDialog() {
  if (eng::GameObject* d = dialog.get()) d->setActive(false);
}

void ShowcaseDirector::update() {
  float dt = eng::Time::deltaTime();
  float t = float(eng::Time::time());
  float steer = eng::input().getAxis(inputs::kHorizontal);
  heading += (orbiting_ ? orbitSpeed : 0.0f) * dt + steer * 60.0f * dt;
  // Pushing the axis forward brings the camera closer, held between 8 and 80 m.
  orbitRadius = std::clamp(orbitRadius - eng::input().getAxis(inputs::kVertical) * 12.0f * dt, 8.0f, 80.0f);

  if (eng::Transform* r = robot.get()) {
    walk_ += dt * 5.0f;
    float s = std::sin(walk_);
    auto pose = [&](const char* name, Vec3 euler) {
      if (eng::Transform* p = r->findDeep(name)) p->setLocalEulerAngles(euler);
    };
    pose("LegL", {s * 28.0f, 0, 0});
    pose("LegR", {-s * 28.0f, 0, 0});
    // A knee bends only in the half of the stride where its own thigh angle is negative; the max
    // stops it from folding the other way.
    pose("ShinL", {std::max(0.0f, -s) * 40.0f, 0, 0});
    pose("ShinR", {std::max(0.0f, s) * 40.0f, 0, 0});
    pose("ArmL", {-s * 20.0f, 0, 0});
    pose("ArmR", {-8.0f + std::sin(t * 0.7f) * 4.0f, 0, 0});
    pose("UpperBody", {0, std::sin(walk_ * 0.5f) * 8.0f, 0});
    // The hips are highest, at 1.10 m, when the legs pass each other and lowest, at 1.05 m, at
    // full stride.
    if (eng::Transform* h = r->find("Hips")) h->setLocalPosition({0, 1.05f + std::abs(std::cos(walk_)) * 0.05f, 0});
  }
  for (auto& sp : spinners)
    if (eng::Transform* s = sp.get()) s->rotate({0, 0, 900.0f * dt});
  if (eng::Transform* e = effect.get()) {
    for (size_t i = 0; i < e->childCount(); ++i) {
      eng::Transform* c = e->child(i);
      c->rotate({0, (i % 2 ? -90.0f : 120.0f) * dt, 0});
    }
  }
  if (eng::Transform* h = turretHead.get()) h->setLocalEulerAngles({0, std::sin(t * 0.6f) * 60.0f, 0});
  if (eng::Transform* p = enemyPlane.get()) {
    float a = t * 0.25f;
    Vec3 c = focus + Vec3{std::cos(a) * 60.0f, 28.0f + std::sin(t * 0.5f) * 3.0f, std::sin(a) * 60.0f};
    // The tangent of the circle, so the nose points along the flight. A lap takes 2 pi / 0.25,
    // about 25 seconds.
    Vec3 fwd{-std::sin(a), 0, std::cos(a)};
    p->setPosition(c);
    p->setRotation(eng::lookRotation(fwd) * eng::fromEuler(0, 0, 28.0f));
  }
  if (eng::Slider* s = healthSlider.get()) s->setValue(s->maxValue() * (0.55f + 0.35f * std::cos(t * 0.4f)));
  // Stops at zero. At t = 65.5 there are 174.5 seconds left, shown as 2:54.
  float left = std::max(0.0f, 240.0f - t);
  if (eng::Slider* s = timeSlider.get()) s->setValue(left);
  if (eng::Text* tt = timeText.get()) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", int(left) / 60, int(left) % 60);
    tt->text = buf;
  }
  if (eng::Image* ring = loadingRing.get()) ring->setFillAmount(std::fmod(t * 0.35f, 1.0f));
}

void ShowcaseDirector::lateUpdate() {
  eng::Transform* rig = cameraRig.get();
  if (!rig) return;
  float a = heading * eng::kDeg2Rad;
  Vec3 pos = focus + Vec3{std::sin(a) * orbitRadius, orbitHeight, std::cos(a) * orbitRadius};
  rig->setPosition(pos);
  rig->setRotation(eng::lookRotation(focus + Vec3{0, 1.5f, 0} - pos));
  // Health bars face the camera (seen from their front).
  for (auto& hb : healthBars)
    if (eng::Transform* b = hb.get()) b->setRotation(eng::lookRotation(b->position() - pos));
  // The crosshair marks the aim target on screen.
  eng::Camera* cam = rig->gameObject().getComponent<eng::Camera>();
  eng::Transform* ch = crossHair.get();
  eng::Transform* target = aimTarget.get();
  if (cam && ch && target) {
    Vec3 p = cam->worldToScreenPoint(target->position() + Vec3{0, 1.2f, 0});
    // A point behind the camera has no meaningful screen position, so the crosshair then stays
    // where it was.
    if (auto* rt = ch->gameObject().getComponent<eng::RectTransform>(); rt && p.z > 0) rt->setScreenPosition({p.x, p.y});
  }
}

}  // namespace game

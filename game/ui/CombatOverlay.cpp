/*
 * Turns combat events into fading HUD images. The listener set up in awake only records strengths,
 * the source of the shot and the time low health began. Each update lowers those strengths and
 * writes them to the images as alpha, so several events before one update merge into a single cue.
 * The arrow is placed anew while it shows, because its direction depends on where the camera looks
 * now.
 */
#include "game/ui/CombatOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/gameplay/GameManager.h"

namespace game {

namespace {

// Shows `image` at `alpha` of its colour, its object active only while it shows.
void show(eng::Image* image, float alpha) {
  if (!image) return;
  image->color.a = alpha;
  if (image->gameObject().activeSelf() != (alpha > 0.0f)) image->gameObject().setActive(alpha > 0.0f);
}

// Falls in a straight line, so a full cue lasts `seconds`: over 0.25 s, a frame of 0.05 s takes
// off 0.2. A duration of zero or less ends the cue at once instead of dividing by it.
float fade(float value, float seconds, float dt) { return seconds > 0.0f ? std::max(0.0f, value - dt / seconds) : 0.0f; }

constexpr eng::Vec3 kMarkWhite{1.0f, 1.0f, 1.0f};
constexpr eng::Vec3 kMarkRed{1.0f, 0.22f, 0.15f};

}  // namespace

void CombatOverlay::awake() {
  CombatEvents::current().listen(*this, [this](const CombatEvent& e) { hear(e); });
  show(hitMarker.get(), 0.0f);
  show(hurtEdge.get(), 0.0f);
  show(hurtArrow.get(), 0.0f);
  show(lowHealthEdge.get(), 0.0f);
}

void CombatOverlay::hear(const CombatEvent& e) {
  if (!isActiveAndEnabled()) return;
  switch (e.kind) {
    case CombatEventKind::Hit:
      hit_ = 1.0f;
      break;
    case CombatEventKind::Kill:
      hit_ = 1.0f;
      // Stays set until the marker has faded out, so a plain hit landing meanwhile refills the
      // marker but leaves it red and large.
      kill_ = true;
      break;
    // An amount of 4 gives 0.65, and 18 or more gives 1. Taking the larger value keeps a graze
    // from dimming a stronger flash still on screen.
    case CombatEventKind::Hurt:
      // A graze flashes, a heavy hit (a fifth of the first health) flashes full.
      hurt_ = std::max(hurt_, std::clamp(0.55f + e.amount / 40.0f, 0.55f, 1.0f));
      // A hit without a position leaves an arrow already showing as it was.
      if (e.where) {
        source_ = e.where;
        arrow_ = 1.0f;
      }
      break;
    case CombatEventKind::LowHealth: lowSince_ = eng::Time::time(); break;
    default: break;
  }
}

// The arrow points where the shot came from as seen from above the view:
// straight up is ahead of the camera, down is behind it.
void CombatOverlay::placeArrow() {
  eng::Image* arrow = hurtArrow.get();
  const eng::Camera* cam = eng::Camera::main();
  if (!arrow || !cam || !source_) return;
  const eng::Transform& view = cam->transform();
  const eng::Vec3 d = *source_ - view.position();
  eng::Vec3 ahead = view.forward();
  ahead.y = 0.0f;
  if (glm::length(ahead) < 1e-4f) ahead = view.up();  // looking straight down: the view's up is ahead
  // The view's up can have a height part too, so it is flattened like forward before its length is
  // tested.
  ahead.y = 0.0f;
  const float aheadLength = glm::length(ahead);
  if (aheadLength < 1e-4f) return;
  ahead /= aheadLength;
  // With ahead (0, 0, 1) this gives (1, 0, 0).
  const eng::Vec3 right{ahead.z, 0.0f, -ahead.x};
  const float side = glm::dot(d, right), along = glm::dot(d, ahead);
  const float angle = std::atan2(side, along);  // 0 ahead, positive to the right
  // The sign flips because a positive turn about z is to the left: a shot from the right has angle
  // +90 degrees, a turn of -90 and the position (arrowRadius, 0).
  arrowTurn_ = -angle * 180.0f / eng::kPi;
  if (eng::RectTransform* r = arrow->rectTransform())
    r->setLocalPosition({std::sin(angle) * arrowRadius, std::cos(angle) * arrowRadius});
  arrow->transform().setLocalRotation(eng::fromEuler({0.0f, 0.0f, arrowTurn_}));
}

void CombatOverlay::update() {
  const float dt = eng::Time::deltaTime();
  hit_ = fade(hit_, kill_ ? killSeconds : hitSeconds, dt);
  // Cleared only after the fade above, which needs the flag to choose between the two durations.
  if (hit_ <= 0.0f) kill_ = false;
  hurt_ = fade(hurt_, hurtSeconds, dt);
  arrow_ = fade(arrow_, arrowSeconds, dt);

  if (eng::Image* mark = hitMarker.get()) {
    const eng::RectTransform* cross = crossHair.get();
    const bool onCross = cross && cross->gameObject().activeInHierarchy();
    if (eng::RectTransform* r = mark->rectTransform()) {
      if (onCross)
        r->setScreenPosition(cross->screenPosition());
      else
        r->setLocalPosition({0.0f, 0.0f});
    }
    const eng::Vec3 rgb = kill_ ? kMarkRed : kMarkWhite;
    mark->color = eng::Vec4{rgb, mark->color.a};
    mark->transform().setLocalScale(eng::Vec3{kill_ ? 1.4f : 1.0f});
    show(mark, hit_);
  }
  show(hurtEdge.get(), hurt_ * 0.85f);
  if (arrow_ > 0.0f) placeArrow();
  show(hurtArrow.get(), arrow_);

  const GameManager* gm = GameManager::instance.get();
  const bool low = CombatEvents::current().low() && !(gm && (gm->gameOver || gm->dying()));
  float pulse = 0.0f;
  if (low) {
    // Counted from the LowHealth event, so the edge starts at its brightest, 0.65, and dips to 0.3
    // half a beat later. The 0.05 floor keeps a zero pulseSeconds from dividing by zero.
    const double phase = (eng::Time::time() - lowSince_) / std::max(pulseSeconds, 0.05f);
    pulse = 0.3f + 0.35f * static_cast<float>(0.5 + 0.5 * std::cos(phase * 2.0 * eng::kPi));
  }
  show(lowHealthEdge.get(), pulse);
}

}  // namespace game

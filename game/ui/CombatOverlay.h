// The fight's cues on the HUD (CombatEvents):
//   - a hit marker on the crosshair for every hit the player lands (at the
//     screen's centre in a form without one, the car), red and larger for a
//     kill, fading in a quarter of a second;
//   - a red flash at the screen's edges for every hit taken, and an arrow on
//     a ring round the centre pointing toward where the shot came from,
//     turning with the view until it fades;
//   - while health is low, a red edge that pulses with the heartbeat.
// Each cue's object is active only while it shows.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/CombatEvents.h"

namespace game {

class CombatOverlay : public eng::Script<CombatOverlay> {
 public:
  void awake() override;
  void update() override;

  eng::Ref<eng::Image> hitMarker;
  eng::Ref<eng::Image> hurtEdge;
  eng::Ref<eng::Image> hurtArrow;
  eng::Ref<eng::Image> lowHealthEdge;
  eng::Ref<eng::RectTransform> crossHair;  // the marker sits on it while it shows
  float hitSeconds = 0.25f;
  float killSeconds = 0.5f;
  float hurtSeconds = 0.6f;
  float arrowSeconds = 1.2f;
  float arrowRadius = 170.0f;  // canvas units from the centre
  float pulseSeconds = 0.8f;   // one heartbeat

  // How strongly each cue shows now, 0..1.
  float hitAlpha() const { return hit_; }
  float hurtAlpha() const { return hurt_; }
  float arrowAlpha() const { return arrow_; }
  bool killMarked() const { return kill_; }
  // The arrow's turn on the screen: 0 points up (the shot came from ahead),
  // 90 left, -90 right.
  float arrowTurn() const { return arrowTurn_; }

 private:
  void hear(const CombatEvent& e);
  void placeArrow();
  float hit_ = 0.0f, hurt_ = 0.0f, arrow_ = 0.0f;
  bool kill_ = false;
  float arrowTurn_ = 0.0f;
  std::optional<eng::Vec3> source_;
  double lowSince_ = 0.0;
};

}  // namespace game

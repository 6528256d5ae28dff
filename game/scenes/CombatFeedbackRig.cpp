/*
 * Makes the cues of a fight: three sprites drawn in code, four images on the HUD canvas wired to a
 * CombatOverlay, and a CombatSounds with its clips and two audio sources. Sprites and sounds are
 * registered first because the images and clips further down refer to them by name. The images
 * begin with alpha 0, so they stay invisible until their colour is changed.
 */
#include "game/scenes/CombatFeedbackRig.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiBuilder.h"
#include "game/combat/CombatSounds.h"
#include "game/content/Sounds.h"
#include "game/ui/CombatOverlay.h"
#include "game/ui/UIManager1.h"

namespace game {

namespace {

using eng::Vec2;
using eng::Vec4;
using S = eng::SpriteLibrary;

void registerCueSprites() {
  // The sprites are added together, so finding this one means an earlier call has registered them
  // all.
  if (S::find("HitMarker")) return;
  const Vec4 w{1};
  // Four short strokes round the crosshair's centre, on the diagonals.
  std::vector<eng::SpriteShape> marker;
  // For {1, 1} the stroke runs from (0.66, 0.66) to (0.92, 0.92), which leaves the middle open
  // over the aiming point.
  for (Vec2 d : {Vec2{1, 1}, Vec2{-1, 1}, Vec2{-1, -1}, Vec2{1, -1}})
    marker.push_back(S::line(Vec2{0.5f} + d * 0.16f, Vec2{0.5f} + d * 0.42f, 0.09f, w));
  S::add("HitMarker", eng::VectorSprite{std::move(marker), 1.0f});
  // A glow that is strongest at the screen's edges: strips laid over each
  // other, so the colour builds up toward the border.
  std::vector<eng::SpriteShape> glow;
  const Vec4 layer{1, 1, 1, 0.075f};
  // Each layer starts at the border and reaches further in than the one before. The rim lies under
  // all 14, about 66 % opaque with ordinary blending (1 - 0.925^14), while a point more than 0.077
  // in from the sides and 0.133 from top and bottom lies under none.
  for (int k = 1; k <= 14; ++k) {
    const float across = 0.0055f * static_cast<float>(k), up = 0.0095f * static_cast<float>(k);
    glow.push_back(S::rect({0, 0}, {1, up}, layer));
    glow.push_back(S::rect({0, 1 - up}, {1, 1}, layer));
    // The side strips stop where the top and bottom ones begin, so a layer does not cover its
    // corners twice.
    glow.push_back(S::rect({0, up}, {across, 1 - up}, layer));
    glow.push_back(S::rect({1 - across, up}, {1, 1 - up}, layer));
  }
  S::add("EdgeGlow", eng::VectorSprite{std::move(glow), 16.0f / 9.0f});
  // An arrowhead pointing up (turned toward the shot's source).
  S::add("HurtArrow", eng::VectorSprite{{S::polygon({{0.5f, 1.0f}, {0.08f, 0.15f}, {0.5f, 0.38f}}, w),
                                         S::polygon({{0.5f, 1.0f}, {0.5f, 0.38f}, {0.92f, 0.15f}}, w)},
                                        0.75f});
}

eng::Image& cue(eng::GameObject& parent, const char* name, Vec2 size, Vec4 color, const char* sprite) {
  eng::Image& img = eng::ui::image(parent, name, {0.5f, 0.5f}, {0, 0}, size, color, sprite);
  // The cues lie across the screen and must not take touches meant for the controls.
  img.raycastTarget = false;
  return img;
}

}  // namespace

CombatFeedbackRig buildCombatFeedback(eng::GameObject& hudCanvas, eng::RectTransform* crossHair, UIManager1& hud) {
  registerCueSprites();
  sounds::registerSounds();
  eng::Engine& e = eng::engine();
  CombatFeedbackRig out;

  eng::GameObject& cues = eng::ui::fill(hudCanvas, "combatCues").gameObject();
  cues.transform().setSiblingIndex(0);
  const Vec4 red{0.9f, 0.06f, 0.04f, 0.0f};
  eng::Image& low = cue(cues, "lowHealthEdge", {0, 0}, red, "EdgeGlow");
  low.rectTransform()->stretch();
  eng::Image& hurtEdge = cue(cues, "hurtEdge", {0, 0}, Vec4{1.0f, 0.1f, 0.06f, 0.0f}, "EdgeGlow");
  hurtEdge.rectTransform()->stretch();
  eng::Image& arrow = cue(cues, "hurtArrow", {42, 56}, Vec4{1.0f, 0.18f, 0.1f, 0.0f}, "HurtArrow");
  eng::Image& marker = cue(cues, "hitMarker", {52, 52}, Vec4{1.0f, 1.0f, 1.0f, 0.0f}, "HitMarker");
  CombatOverlay& overlay = cues.addComponent<CombatOverlay>();
  overlay.hitMarker = &marker;
  overlay.hurtEdge = &hurtEdge;
  overlay.hurtArrow = &arrow;
  overlay.lowHealthEdge = &low;
  overlay.crossHair = crossHair;
  out.overlay = &overlay;

  eng::GameObject& soundObj = e.create("CombatSounds");
  CombatSounds& sounds = soundObj.addComponent<CombatSounds>();
  sounds.hitTick = eng::AudioClips::find("HitTick");
  sounds.hurt = eng::AudioClips::find("Hurt");
  sounds.killBlast = eng::AudioClips::find("KillBlast");
  sounds.voice = &soundObj.addComponent<eng::AudioSource>();
  eng::GameObject& beatObj = e.create("Heartbeat", &soundObj.transform());
  // The heartbeat has a source of its own because it loops at its own volume; the other clips are
  // handed to CombatSounds instead.
  eng::AudioSource& beat = beatObj.addComponent<eng::AudioSource>();
  beat.clip = eng::AudioClips::find("Heartbeat");
  beat.loop = true;
  beat.volume = 0.8f;
  sounds.heartbeat = &beat;
  hud.stopAudios.push_back(&beat);
  out.sounds = &sounds;
  return out;
}

}  // namespace game

#include "game/scenes/GamePlayScene.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/Effects.h"
#include "game/content/Sounds.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Layers.h"
#include "game/gameplay/LevelStats.h"
#include "game/gameplay/MiniMap.h"
#include "game/gameplay/MissionData.h"
#include "game/gameplay/PlayClock.h"
#include "game/gameplay/StartMission.h"
#include "game/gameplay/Timer.h"
#include "game/host/ReciveAndroidMsgUtil.h"
#include "game/host/SendMsgAndroidUtil.h"
#include "game/ui/ConfirmHint.h"
#include "game/ui/HudReadout.h"
#include "game/ui/ObjectiveMarkers.h"
#include "game/ui/SeeThroughControls.h"
#include "game/ui/ShowWithDialogs.h"
#include "game/ui/UIManager1.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/particles/ParticleStream.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/content/Effects.h"
#include "game/content/Icons.h"
#include "game/scenes/EnemyPrefabs.h"
#include "game/scenes/GameMap.h"
#include "game/scenes/RobotRig.h"
#include "game/scenes/HudButtons.h"
#include "game/scenes/HudLook.h"
#include "game/scenes/CarRig.h"
#include "game/scenes/UpgradeShelf.h"
#include "game/scenes/FinalePanel.h"
#include "game/scenes/WayPointLoops.h"
#include "game/player/DesktopControls.h"
#include "game/ui/MenuKeys.h"
#include "game/scenes/SettingsScreen.h"
#include "game/player/PlayerController.h"
#include "game/gameplay/Layers.h"
#include "game/gameplay/Tags.h"
#include "game/scenes/CombatFeedbackRig.h"
#include "game/ui/ButtonClicks.h"

namespace game {
namespace {

using eng::Vec2;
using eng::Vec4;
namespace ui = eng::ui;

using hud::kAccent;
using hud::kPanel;
const Vec4 kGood{0.3f, 0.85f, 0.4f, 1.0f};
const Vec4 kLosePanel{0.16f, 0.06f, 0.06f, 0.92f};
const Vec4 kTextShadow{0.0f, 0.0f, 0.0f, 0.7f};
const Vec4 kShade{0.0f, 0.0f, 0.0f, 0.45f};

// A dialog: a centred panel, hidden, with a title.
eng::GameObject& dialog(eng::GameObject& canvas, const std::string& name, Vec2 size, const std::string& title) {
  eng::Image& panel = ui::image(canvas, name, {0.5f, 0.5f}, {0, 0}, size, kPanel, "Panel");
  ui::text(panel.gameObject(), name + "Title", {0.5f, 1.0f}, {0, -36}, {size.x - 40, 48}, title, 34.0f, kAccent);
  // Keys and the controller reach its buttons while it is up.
  panel.gameObject().addComponent<eng::FocusGroup>();
  panel.gameObject().setActive(false);
  return panel.gameObject();
}

eng::Button& handlerButton(eng::GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                           const std::string& label, eng::Component& target, const std::string& method) {
  eng::Button& b = ui::button(parent, name, anchor, pos, {220, 64}, label);
  b.addHandler(target, method);
  return b;
}

}  // namespace

eng::BuildSteps buildGamePlayScene(eng::Scene&) {
  eng::Engine& e = eng::engine();
  eng::installPhysics(e);
  eng::installAnimation(e);
  eng::installParticles(e);
  icons::registerIcons();

  // The host bridge: the bridge for this scene, and the receiver that the
  // first gameplay scene keeps alive for the whole run.
  e.create("SendMsgAndroidUtil").addComponent<SendMsgAndroidUtil>();
  // (A game that started at the splash has had its receiver since then.)
  if (!e.findObjectOfType<ReciveAndroidMsgUtil>())
    e.create("ReciveAndroidMsgUtil").addComponent<ReciveAndroidMsgUtil>();

  // The manager object; its components start in this order.
  eng::GameObject& managerObj = e.create("GameManager");
  GameManager& gm = managerObj.addComponent<GameManager>();
  Timer& timer = managerObj.addComponent<Timer>();
  UIManager1& hud = managerObj.addComponent<UIManager1>();
  managerObj.addComponent<PlayClock>();
  // The HUD's click; the end jingles play through the same source.
  sounds::registerSounds();
  managerObj.addComponent<eng::AudioSource>().clip = eng::AudioClips::find("UiClick");
  managerObj.addComponent<ButtonClicks>();  // every button of the scene clicks
  hud.gameWin = eng::AudioClips::find("WinJingle");
  hud.gameLose = eng::AudioClips::find("LoseJingle");

  // The player's two bodies; the robot's parts and the car's come with
  // their own components.
  eng::GameObject& robotBody = e.create("RobotBody");
  robotBody.setTag(tags::kPlayer);
  eng::GameObject& carBody = e.create("CarBody");
  carBody.setTag(tags::kPlayer);
  eng::GameObject& carMissileGun = e.create("carMissileGun", &carBody.transform());
  carBody.setActive(false);
  gm.players = {&robotBody, &carBody};
  gm.playyers = {&robotBody.transform(), &carBody.transform()};
  gm.player = &robotBody.transform();
  gm.carMissileGun = &carMissileGun;
  hud.car = &carBody;
  gm.blast = &effects::explosionTemplate("blast");
  buildGameMap(gm.blast.get());
  co_yield 0.2f;

  // Missions: objective groups (their direct children are the targets only),
  // start points and the trigger zones that offer them.
  std::vector<MissionData> missions;
  std::string error;
  if (!loadMissions(missions, error)) eng::Log::error(error);
  const EnemyKit kit = makeEnemyKit();
  eng::GameObject& groups = e.create("Objectives");
  eng::GameObject& starts = e.create("StartPoints");
  eng::GameObject& zones = e.create("missionStartPoints");
  eng::GameObject& wayPointRoot = e.create("WayPoints");
  gm.missionStartPoints = &zones;
  for (size_t i = 0; i < missions.size(); ++i) {
    const MissionData& m = missions[i];
    const std::string n = std::to_string(i + 1);
    eng::GameObject& start = e.create("Mission" + n + "Start", &starts.transform());
    const eng::Vec3 startAt{m.playerPos.x, m.playerPos.y + mapGroundHeight(m.playerPos.x, m.playerPos.z), m.playerPos.z};
    start.transform().setPositionAndRotation(startAt, eng::fromEuler(0.0f, m.playerHeading, 0.0f));
    eng::GameObject& group = e.create("Mission" + n, &groups.transform());
    LevelStats& stats = group.addComponent<LevelStats>();
    stats.levelTime = m.levelTime;
    stats.levelInstructions = m.levelInstructions;
    stats.playerPos = &start.transform();
    for (size_t k = 0; k < m.targets.size(); ++k) {
      // A target's height in the mission file is above the ground under it.
      eng::Vec3 at = m.targets[k].position;
      at.y += mapGroundHeight(at.x, at.z);
      eng::GameObject* t = spawnEnemy(kit, m.targets[k].kind, "Mission" + n + "Target" + std::to_string(k + 1),
                                      group.transform(), at, m.targets[k].heading);
      if (t) t->setLayerRecursively(layers::kTargets);
    }
    // Travelling targets (the aircraft): their waypoint loops and movers.
    const WayPointLoopSet loops = buildWayPointLoops(m, "Mission" + n, wayPointRoot.transform());
    for (size_t k = 0; k < m.targets.size(); ++k)
      if (eng::Transform* t = group.transform().find("Mission" + n + "Target" + std::to_string(k + 1)))
        addMover(t->gameObject(), m.targets[k], loops);
    group.setActive(false);
    gm.objectives.push_back(&group);
    eng::GameObject& zone = e.create("MissionZone" + n, &zones.transform());
    zone.transform().setPosition(m.zonePos + eng::Vec3(0, mapGroundHeight(m.zonePos.x, m.zonePos.z), 0));
    zone.setLayer(layers::kIgnoreRaycast);
    eng::BoxCollider& area = zone.addComponent<eng::BoxCollider>();
    area.setSize(m.zoneSize);
    area.setTrigger(true);
    StartMission& offer = zone.addComponent<StartMission>();
    offer.missionText = m.missionText;
    offer.missionNumb = static_cast<int>(i);
  }
  co_yield 0.6f;

  // The HUD.
  eng::GameObject& canvas = ui::canvas("HUD").gameObject();
  // Health: the heart, the bar and the points left written on it.
  ui::image(canvas, "healthIcon", {0, 1}, {20, -22}, {30, 30}, kGood, "IconHeart").raycastTarget = false;
  eng::Slider& health = ui::slider(canvas, "playerHealthSlider", {0, 1}, {58, -24}, {280, 26}, kGood);
  gm.playerHealthSlider = &health;
  eng::Text& healthFigure = ui::text(health.gameObject(), "healthText", {0.5f, 0.5f}, {0, 0}, {280, 26}, "", 20.0f);
  healthFigure.shadowColor = kTextShadow;
  // Markers over the remaining targets, and at the edge toward those out of
  // view; under every control, so a marker never hides a button.
  ObjectiveMarkers& markers = ui::fill(canvas, "objectiveMarkers").gameObject().addComponent<ObjectiveMarkers>();
  markers.groups = gm.objectives;
  // The radar: the mission's targets in red, its zone in amber (the other
  // missions' zones are not the player's business in this one).
  eng::Image& radar = ui::image(canvas, "MiniMap", {0, 1}, {24, -64}, {180, 180}, Vec4{0.05f, 0.12f, 0.1f, 0.6f}, "Circle");
  radar.raycastTarget = false;
  ui::image(radar.gameObject(), "MiniMapPlayer", {0.5f, 0.5f}, {0, 0}, {14, 14}, kGood, "ArrowUp").raycastTarget = false;
  MiniMap& map = radar.gameObject().addComponent<MiniMap>();
  map.range = 100.0f;  // a squad in view spreads over the disc instead of huddling at its centre
  eng::Transform* ownZone = zones.transform().child(static_cast<size_t>(gm.activeLevelIndex()));
  map.layers.push_back({&zones, kAccent, ownZone ? &ownZone->gameObject() : nullptr});
  for (const auto& group : gm.objectives) map.layers.push_back({group, Vec4{0.95f, 0.2f, 0.15f, 1.0f}});
  // The Pause button in the top corner, a fingertip wide on a phone and
  // above the horizon where the enemies stand; the coins beside it.
  eng::Button& pause = game::hud::iconButton(canvas, "PauseGame", {1, 1}, {-20, -20}, game::hud::kPhoneButton, "IconPause",
                                                game::hud::kControl);
  pause.addHandler(hud, "PauseGame");
  ui::image(canvas, "coinsIcon", {1, 1}, {-144, -38}, {36, 36}, Vec4{1}, "IconCoin").raycastTarget = false;
  eng::Text& coins = ui::text(canvas, "coinsText", {1, 1}, {-188, -36}, {140, 40}, "0", 30.0f, kAccent,
                              eng::TextAnchor::MiddleRight);
  coins.shadowColor = kTextShadow;
  hud.coinsText = &coins;
  // The robot: body, camera rig, gun and its on-screen controls.
  const RobotRig robotRig = buildRobotRig(robotBody, canvas);
  robotBody.setLayerRecursively(layers::kPlayer);
  gm.mainCam = &robotRig.rig->transform();
  eng::GameObject& playerMissile = *robotRig.controller->missileButton.get();
  gm.playerMissileBtn = &playerMissile;
  gm.disableControlles = {&pause.gameObject(), &playerMissile};
  for (const auto& c : robotRig.controller->disableControlles) gm.disableControlles.push_back(c);
  // The car: its body, its controls and the change of form; the dead
  // player's guns fall silent, whichever body fired them.
  buildCarRig(carBody, canvas, robotRig, gm, hud);
  carBody.setLayerRecursively(layers::kPlayer);
  // The fight's cues, under every control and dialog of the HUD.
  buildCombatFeedback(canvas, robotRig.controller->crossHair.get(), hud);
  gm.bulletParticles.push_back(&robotRig.controller->bullets->gameObject());
  gm.bulletParticles.push_back(&robotRig.controller->muzzle->gameObject());
  // The plane button and the plane's controls go at the end of a mission too.
  gm.disableControlles.push_back(robotRig.controller->planeBtn);
  gm.disableControlles.push_back(robotRig.controller->planeControlles);
  // The round controls let a target or marker behind them show through.
  canvas.addComponent<SeeThroughControls>().markers = &markers;

  // The countdown: clock, bar and the minutes and seconds left; the
  // mission's number and name under it.
  eng::RectTransform& timerGroup = ui::element(canvas, "timerObj", {0.5f, 1}, {0, -24}, {560, 34});
  ui::image(timerGroup.gameObject(), "timeIcon", {0, 0.5f}, {26, 0}, {30, 30}, kAccent, "IconClock").raycastTarget = false;
  eng::Slider& timeSlider = ui::slider(timerGroup.gameObject(), "timeSlider", {0.5f, 0.5f}, {-20, 0}, {400, 22}, kAccent);
  timer.timeSlider = &timeSlider;
  eng::Text& timeText = ui::text(timerGroup.gameObject(), "timeText", {1, 0.5f}, {0, 0}, {100, 34}, "00:00", 30.0f,
                                 kAccent, eng::TextAnchor::MiddleRight);
  timeText.shadowColor = kTextShadow;
  timerGroup.gameObject().setActive(false);
  gm.timerObj = &timerGroup.gameObject();
  eng::Text& missionTitle = ui::text(canvas, "missionTitle", {0.5f, 1}, {0, -62}, {640, 30}, "", 22.0f);
  missionTitle.shadowColor = kTextShadow;
  HudReadout& readout = managerObj.addComponent<HudReadout>();
  readout.timer = &timer;
  readout.timeText = &timeText;
  readout.timeColor = kAccent;
  readout.health = &health;
  readout.healthText = &healthFigure;
  readout.missionTitle = &missionTitle;
  for (const MissionData& m : missions) readout.missionNames.push_back(m.name);

  // Under every dialog, a shade over the whole screen: the world and the
  // on-screen controls stay behind it, seen but out of reach of a touch.
  eng::Image& shade = ui::image(canvas, "dialogShade", {0.5f, 0.5f}, {0, 0}, {0, 0}, kShade);
  shade.rectTransform()->stretch();
  shade.gameObject().setActive(false);
  ShowWithDialogs& shadeOwner = canvas.addComponent<ShowWithDialogs>();
  shadeOwner.panel = &shade.gameObject();

  eng::GameObject& mission = dialog(canvas, "missionDailog", {640, 320}, "Mission");
  gm.missionText = &ui::text(mission, "missionText", {0.5f, 0.5f}, {0, 20}, {580, 140}, " ", 26.0f);
  handlerButton(mission, "StartMission", {0.5f, 0}, {-130, 60}, "Start", gm, "StartMission");
  handlerButton(mission, "DeActiveMissionDailog", {0.5f, 0}, {130, 60}, "Close", gm, "DeActiveMissionDailog");
  gm.missionDailog = &mission;
  mission.getComponent<eng::FocusGroup>()->onCancel = {eng::Ref<eng::Component>(&gm), "DeActiveMissionDailog", {}};

  eng::GameObject& story = dialog(canvas, "storyDailog", {760, 420}, "Trimorph");
  ui::text(story, "storyText", {0.5f, 0.5f}, {0, 20}, {700, 240},
           "Enemy forces have taken the valley. You are the last combat robot of the defence: walk, drive or fly, "
           "and win back the valley one mission at a time.",
           24.0f);
  eng::Button& storyOk = handlerButton(story, "storyOkBtn", {0.5f, 0}, {0, 60}, "OK", hud, "StoryOK");
  storyOk.gameObject().setActive(false);
  hud.storyDailog = &story;
  hud.storyOkBtn = &storyOk.gameObject();

  eng::GameObject& help = dialog(canvas, "helpDailog", {760, 420}, "Instructions");
  eng::Text& instructions = ui::text(help, "instructionBox", {0.5f, 0.5f}, {0, 0}, {700, 220}, "", 24.0f);
  instructions.alignment = eng::TextAnchor::UpperLeft;
  eng::Button& helpOk = handlerButton(help, "okBtn", {0.5f, 0}, {0, 60}, "OK", hud, "HelpOK");
  helpOk.gameObject().setActive(false);
  hud.helpDailog = &help;
  // A click anywhere on the dialog finishes the typing; the look stays still.
  eng::Button& skip = help.addComponent<eng::Button>();
  skip.highlightedTint = skip.pressedTint = skip.normalTint;
  skip.addHandler(hud, "FinishInstruction");
  help.getComponent<eng::FocusGroup>()->onSubmit = {eng::Ref<eng::Component>(&hud), "FinishInstruction", {}};
  eng::AudioSource& typing = help.addComponent<eng::AudioSource>();
  typing.clip = eng::AudioClips::find("TypeClick");
  hud.instructionSound = &typing;
  hud.instructionBox = &instructions.gameObject();
  hud.okBtn = &helpOk.gameObject();
  co_yield 0.8f;

  eng::GameObject& paused = dialog(canvas, "pauseDailog", {520, 460}, "Paused");
  handlerButton(paused, "ResumeGame", {0.5f, 1}, {0, -110}, "Resume", hud, "ResumeGame");
  handlerButton(paused, "RestartGame", {0.5f, 1}, {0, -190}, "Restart", hud, UIManager1::kRestart.handler);
  handlerButton(paused, "FreeKillRestart", {0.5f, 1}, {0, -270}, "Free kill", hud, UIManager1::kFreeKill.handler);
  handlerButton(paused, "MainMenu", {0.5f, 1}, {0, -350}, "Main menu", hud, UIManager1::kToMainMenu.handler);
  hud.pauseDailog = &paused;
  // The settings, over the pause dialog: a gear in its corner.
  SettingsPanel& settingsPanel = buildSettingsPanel();
  eng::Button& gear = ui::button(paused, "SettingsButton", {1, 1}, {-18, -18}, {64, 64}, "");
  gear.addHandler(settingsPanel, "Open");
  ui::image(gear.gameObject(), "SettingsButtonIcon", {0.5f, 0.5f}, {0, 0}, {44, 44}, Vec4{1}, "IconGear").raycastTarget = false;
  paused.getComponent<eng::FocusGroup>()->onCancel = {eng::Ref<eng::Component>(&hud), "ResumeGame", {}};

  // The end dialogs carry their own copies of the ways out; names stay unique.
  eng::GameObject& win = dialog(canvas, "gameWinDailog", {560, 340}, "Mission complete");
  eng::Button& next = handlerButton(win, "nextBtn", {0.5f, 0}, {-130, 60}, "Next", hud, UIManager1::kNext.handler);
  handlerButton(win, "WinMainMenu", {0.5f, 0}, {130, 60}, "Main menu", hud, UIManager1::kToMainMenu.handler);
  hud.gameWinDailog = &win;
  hud.winSummaryText = &ui::text(win, "winSummaryText", {0.5f, 0.5f}, {0, 10}, {520, 100}, " ", 26.0f);
  hud.nextBtn = &next.gameObject();

  eng::GameObject& lose = dialog(canvas, "gameLoseDailog", {560, 340}, "Mission failed");
  lose.getComponent<eng::Image>()->color = kLosePanel;
  handlerButton(lose, "LoseRestartGame", {0.5f, 0}, {-130, 60}, "Retry", hud, UIManager1::kRestart.handler);
  handlerButton(lose, "LoseMainMenu", {0.5f, 0}, {130, 60}, "Main menu", hud, UIManager1::kToMainMenu.handler);
  hud.gameLoseDailog = &lose;
  hud.loseSummaryText = &ui::text(lose, "loseSummaryText", {0.5f, 0.5f}, {0, 10}, {520, 100}, " ", 26.0f);

  eng::GameObject& bazooka = dialog(canvas, "bazokaDailog", {560, 300}, "Bazooka");
  ui::text(bazooka, "bazokaText", {0.5f, 0.5f}, {0, 10}, {500, 100},
           "The bazooka is yours, free: take it on the upgrade shelf beside this dialog.", 24.0f);
  handlerButton(bazooka, "BazokaOK", {0.5f, 0}, {0, 56}, "OK", hud, "BazokaOK");
  hud.bazokaDailog = &bazooka;
  bazooka.getComponent<eng::FocusGroup>()->onCancel = {eng::Ref<eng::Component>(&hud), "BazokaOK", {}};

  eng::GameObject& rate = dialog(canvas, "rateUsDailog", {560, 300}, "Enjoying the game?");
  handlerButton(rate, "RateUS", {0.5f, 0}, {-130, 56}, "Rate", hud, "RateUS");
  handlerButton(rate, "Later", {0.5f, 0}, {130, 56}, "Later", hud, "Later");
  hud.rateUsDailog = &rate;
  rate.getComponent<eng::FocusGroup>()->onCancel = {eng::Ref<eng::Component>(&hud), "Later", {}};

  eng::GameObject& finale = buildFinalePanel(canvas, hud);

  eng::Image& loading = ui::image(canvas, "LoadingDailog", {0.5f, 0.5f}, {0, 0}, {1280, 720}, Vec4{0, 0, 0, 0.96f});
  loading.rectTransform()->stretch();  // the whole screen, whatever its shape
  ui::text(loading.gameObject(), "LoadingText", {0.5f, 0.5f}, {0, 60}, {400, 50}, "Loading...", 32.0f);
  ui::image(loading.gameObject(), "LoadingBack", {0.5f, 0.5f}, {0, -10}, {604, 28}, Vec4{0.2f, 0.2f, 0.2f, 1});
  eng::Image& bar = ui::image(loading.gameObject(), "loadingSlider", {0.5f, 0.5f}, {0, -10}, {600, 24}, kAccent);
  bar.fillMethod = eng::FillMethod::Horizontal;
  bar.setFillAmount(0.0f);
  loading.gameObject().addComponent<eng::FocusGroup>();  // over the dialogs, it takes their keys
  loading.gameObject().setActive(false);
  hud.LoadingDailog = &loading.gameObject();
  hud.loadingSlider = &bar;

  buildUpgradeShelf(canvas, hud);
  canvas.addComponent<MenuKeys>();

  // Any dialog, pause or end screen gives the pointer back from mouse look.
  for (eng::Component* c : canvas.components())
    if (auto* desk = dynamic_cast<DesktopControls*>(c))
      desk->dialogs = {&mission, &story, &help, &paused, &win, &lose, &bazooka, &rate, &loading.gameObject(), &finale};
  shadeOwner.dialogs = {&mission, &story, &help, &paused, &win, &lose, &bazooka, &rate, &finale};
  if (eng::GameObject* popUp = hud.popUp.get()) shadeOwner.dialogs.push_back(popUp);
  // Beside each dialog's default button, its key on the device last used.
  for (eng::GameObject* d : {&mission, &story, &help, &paused, &win, &lose, &bazooka, &finale}) ConfirmHint::attach(*d);
}

}  // namespace game

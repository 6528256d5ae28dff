// The `trimorph` executable: command line, the first scene, the frame loop in
// a window or headless, scenario files and the run dump.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/CommandLine.h"
#include "engine/automation/RunDump.h"
#include "engine/automation/RunRecorder.h"
#include "engine/automation/Scenario.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/host/HostBridge.h"
#include "engine/particles/ParticleStream.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataPath.h"
#include "engine/platform/Display.h"
#include "engine/store/ProgressStore.h"
#include "engine/store/SettingsStore.h"
#include "game/ui/SettingsApply.h"
#include "game/gameplay/SceneNames.h"
#include "game/content/MusicPlayer.h"
#include "game/host/DesktopVideoHost.h"
#include "game/player/CampaignBot.h"
#include "game/player/DesktopBindings.h"
#include "game/player/MissionBot.h"
#include "game/player/PlayerBindings.h"
#include "game/scenes/GameScenes.h"

namespace {

// A bot kept across scenes; a headless run ends 2 s after the bot is done.
template <class Bot>
Bot& keptBot(eng::Engine& engine, const char* name, bool headless) {
  eng::GameObject& botObject = engine.create(name);
  engine.dontDestroyOnLoad(botObject);
  Bot& bot = botObject.addComponent<Bot>();
  bot.quitAfter = headless ? 2.0f : 0.0f;
  return bot;
}

constexpr double kDefaultHeadlessSeconds = 60.0;
// A run whose clock is held nearly still (a paused game) must still end.
constexpr long long kMaxHeadlessFrames = 5'000'000;

// p50, p95 and p99 of frame times in milliseconds.
nlohmann::json percentiles(std::vector<double> ms) {
  nlohmann::json j = {{"p50", 0.0}, {"p95", 0.0}, {"p99", 0.0}, {"max", 0.0}};
  if (ms.empty()) return j;
  std::sort(ms.begin(), ms.end());
  auto at = [&ms](double q) { return ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))]; };
  j["p50"] = at(0.50);
  j["p95"] = at(0.95);
  j["p99"] = at(0.99);
  j["max"] = ms.back();
  return j;
}

void writeFrameStats(const std::string& path, const std::vector<double>& updateMs, const std::vector<double>& drawMs,
                     bool drawing) {
  const nlohmann::json j = {{"frames", updateMs.size()},
                            {"drawing", drawing},
                            {"cores", std::thread::hardware_concurrency()},
                            {"updateMs", percentiles(updateMs)},
                            {"drawMs", percentiles(drawMs)}};
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << j.dump(2) << "\n";
  if (!out) eng::Log::error("Cannot write the frame stats " + path);
}

// ---- Where a run may write ------------------------------------------------
// Watching the bot must not change the player's own save: without --data-dir
// an autoplay run keeps its progress in a scratch folder removed at the end.
struct ScratchDataDir {
  std::filesystem::path path;
  ~ScratchDataDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// The files a run writes at its end are tried before it starts, so a run of
// minutes does not end with nothing written. False with a message when one
// cannot be opened for writing.
bool outputsWritable(const eng::Options& opt) {
  const std::pair<const char*, const std::string*> outputs[] = {
      {"the run dump", &opt.dump}, {"the screenshot", &opt.screenshot}, {"the host log", &opt.hostLog},
      {"the frame stats", &opt.stats}};
  for (const auto& [what, path] : outputs) {
    if (path->empty() || *path == "-") continue;
    const bool existed = std::filesystem::exists(*path);
    std::ofstream probe(*path, std::ios::binary | std::ios::app);
    if (!probe) {
      std::fprintf(stderr, "trimorph: cannot write %s to %s (is its folder there and writable?)\n", what, path->c_str());
      return false;
    }
    probe.close();
    std::error_code ec;
    if (!existed) std::filesystem::remove(*path, ec);
  }
  return true;
}

int run(const eng::Options& opt) {
  eng::Scenario scenario;
  const bool scripted = !opt.script.empty();
  if (scripted) {
    std::string error;
    if (!eng::Scenario::load(opt.script, scenario, error)) {
      std::fprintf(stderr, "trimorph: %s\n", error.c_str());
      return 2;
    }
  }

  eng::Engine engine;
  engine.headless = opt.headless;
  // The simulation's subsystems, made before any scene; the display adds UI,
  // audio and drawing. Each runs at its own slot in the frame whatever the
  // order they are made in (see docs/architecture.md).
  eng::installPhysics(engine);
  eng::installAnimation(engine);
  eng::installParticles(engine);
  eng::Random::seed(opt.seed);
  if (!outputsWritable(opt)) return 1;
  ScratchDataDir scratch;
  std::filesystem::path dataDir = opt.dataDir.empty() ? eng::ProgressStore::defaultDir() : std::filesystem::path(opt.dataDir);
  if ((opt.autoplay || opt.campaign) && opt.dataDir.empty()) {
    scratch.path = std::filesystem::temp_directory_path() / ("trimorph-autoplay-" + std::to_string(::getpid()));
    dataDir = scratch.path;
    std::printf("%s keeps its progress in the scratch folder %s (give --data-dir to keep it)\n",
                opt.campaign ? "The campaign" : "Autoplay", dataDir.c_str());
  }
  eng::Prefs::store().open(dataDir);
  eng::HostBridge::setBackend(std::make_unique<eng::RecordingHost>(opt.hostLog));
  game::registerGameScenes(engine);

  // The bot plays a mission: without a scene of choice, the current one.
  const std::string first = !opt.scene.empty() ? opt.scene : (opt.autoplay ? std::string(game::scenes::kGamePlay) : std::string());
  if (opt.listScenes) {
    for (const std::string& name : engine.sceneNames()) std::printf("%s\n", name.c_str());
    return 0;
  }
  if (!first.empty() && !engine.hasScene(first)) {
    std::fprintf(stderr, "trimorph: no scene named '%s'; the scenes are:\n", first.c_str());
    for (const std::string& name : engine.sceneNames()) std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
  }
  if (engine.sceneCount() == 0) {
    std::fprintf(stderr, "trimorph: no scenes registered\n");
    return 2;
  }

  // A window, or offscreen drawing for screenshots (--headless --render).
  std::unique_ptr<eng::Display> display;
  if (!opt.headless || opt.render) {
    eng::DisplayOptions dopt;
    dopt.window = !opt.headless;
    dopt.drawOffscreen = opt.render;
    display = eng::Display::open(engine, dopt);
    if (!display && !opt.headless) {
      std::fprintf(stderr, "trimorph: no display was found or none could be opened; run with --headless\n");
      return 2;
    }
    if (display) {
      // The player's settings, kept beside the progress in a file of their own.
      eng::SettingsStore& settings = eng::SettingsStore::global();
      settings.open(dataDir);
      if (eng::AudioSystem* audio = eng::AudioSystem::get()) settings.applyVolumes(*audio);
      // Controller mappings beyond SDL's own: the game's data folder, then the player's.
      eng::DeviceInput::addControllerMappings(eng::dataFile("gamecontrollerdb.txt"));
      eng::DeviceInput::addControllerMappings(dataDir / "gamecontrollerdb.txt");
      game::PlayerBindings::get().load(dataDir);
      game::PlayerBindings::get().useDevices(&display->devices());
      game::settings::installLook(display->devices(), engine.input(), settings);
      game::settings::applyAll(settings);
      scenario.screenshot = [&display](const std::string& path) { return display->screenshot(path); };
      scenario.deviceInput = [&display, &engine](const std::string& name, eng::Scenario::DevicePhase phase) {
        const auto b = game::DeviceBinding::parse(name);
        if (!b) return false;
        SDL_Event down, up;
        b->events(down, up);
        const eng::Vec2 size = display->drawableSize();
        using Phase = eng::Scenario::DevicePhase;
        if (phase != Phase::Up) display->devices().handle(down, engine.input(), nullptr, size, {1, 1});
        if (phase != Phase::Down) display->devices().handle(up, engine.input(), nullptr, size, {1, 1});
        return true;
      };
    }
  }
  if (opt.headless)
    std::printf("Trimorph %s running headless (%s)\n", TRIMORPH_VERSION, display ? "drawing offscreen" : "no window");

  if (scripted) scenario.runBeforeLoad(engine);
  // --record: the saved values the run starts from, before the first scene
  // reads them, and from here on every input and UI press.
  std::unique_ptr<eng::RunRecorder> recorder;
  const std::map<std::string, int32_t, std::less<>> startPrefs = eng::Prefs::store().values();
  if (first.empty())
    engine.loadScene(0);
  else
    engine.loadScene(first);
  engine.flushSceneLoad();
  // The desktop host answers rewarded-video requests as the phone's does.
  {
    eng::GameObject& videoHost = engine.create("DesktopVideoHost");
    engine.dontDestroyOnLoad(videoHost);
    videoHost.addComponent<game::DesktopVideoHost>();
  }
  // The background music, kept across scenes; it follows the active scene.
  game::MusicPlayer::install(engine);
  if (!opt.record.empty()) {
    recorder = std::make_unique<eng::RunRecorder>();
    const std::string scene = engine.activeScene() ? engine.activeScene()->name() : first;
    recorder->begin(engine, scene, opt.seed, opt.dt.value_or(1.0f / 60.0f), startPrefs);
  }
  game::MissionBot* bot = opt.autoplay ? &keptBot<game::MissionBot>(engine, "MissionBot", opt.headless) : nullptr;
  // The campaign bot starts at the splash like a player and plays them all.
  game::CampaignBot* campaign =
      opt.campaign ? &keptBot<game::CampaignBot>(engine, "CampaignBot", opt.headless) : nullptr;

  const bool windowed = display && !display->offscreen();
  const float dt = opt.dt.value_or(1.0f / 60.0f);
  auto last = std::chrono::steady_clock::now();
  const bool bounded = opt.seconds || opt.frames;
  const bool botRun = bot || campaign;  // the bots end their own runs
  const double seconds = opt.seconds.value_or(scripted || windowed || botRun ? 1e30 : kDefaultHeadlessSeconds);
  if (!bounded && !scripted && !windowed && !botRun) std::printf("No --seconds, --frames or --script given: stopping after %.0f game seconds\n", seconds);
  long long frames = 0;
  std::vector<double> updateMs, drawMs;  // per frame, for --stats
  for (;;) {
    if (scripted) scenario.step(engine);
    if (engine.quitRequested) break;
    if (opt.frames && frames >= *opt.frames) break;
    if (engine.clock().time >= seconds) break;
    if (scripted && !bounded && !botRun && scenario.finished()) break;
    if (windowed && !display->pumpEvents()) break;
    if (!windowed && frames >= kMaxHeadlessFrames) {
      eng::Log::error("The run reached its frame limit before it ended");
      break;
    }
    const auto frameStart = std::chrono::steady_clock::now();
    if (recorder) recorder->beforeFrame(engine);
    if (windowed && !opt.dt) {
      engine.frame(std::chrono::duration<float>(frameStart - last).count());
      last = frameStart;
    } else {
      engine.frame(dt);
    }
    if (recorder) recorder->afterFrame(engine);
    if (!opt.stats.empty()) {
      // The frame's drawing happens at its end; the rest is the update.
      const double total = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
      const double draw = display && engine.presenting ? display->lastDrawSeconds() * 1e3 : 0.0;
      drawMs.push_back(draw);
      updateMs.push_back(std::max(0.0, total - draw));
    }
    ++frames;
    if (windowed) display->pace();
  }

  if (!opt.screenshot.empty()) {
    if (!display || !display->screenshot(opt.screenshot))
      eng::Log::error("No screenshot written to " + opt.screenshot + " (it needs --render or a window)");
    else
      std::printf("Screenshot: %s\n", opt.screenshot.c_str());
  }
  if (!opt.stats.empty()) writeFrameStats(opt.stats, updateMs, drawMs, display != nullptr);
  eng::Prefs::store().flush();
  if (recorder && recorder->finish(engine, opt.record)) std::printf("Recorded: %s\n", opt.record.c_str());
  if (!opt.dump.empty() && !eng::writeRunDump(opt.dump, engine, scripted ? &scenario : nullptr)) {
    std::fprintf(stderr, "trimorph: cannot write the run dump to %s\n", opt.dump.c_str());
    return 1;
  }
  if (scripted) {
    int failed = 0;
    for (const auto& c : scenario.checks()) failed += c.ok ? 0 : 1;
    std::printf("Scenario %s: %zu checks, %d failed\n", opt.script.c_str(), scenario.checks().size(), failed);
    if (const eng::ScenarioAction* late = scenario.firstUnreached()) {
      std::printf("Scenario %s: %zu action(s) never ran; the run ended at %.2f s, before line %d at %g s\n",
                  opt.script.c_str(), scenario.unreached(), engine.clock().time, late->line, late->at);
      return 1;
    }
    if (failed > 0) return 1;
  }
  if (campaign) {
    // A run stopped before the campaign ended (--seconds, --frames) prints
    // its summary too, and has not won the campaign.
    const bool ended = campaign->finished();
    campaign->finish();
    return ended && campaign->missionsWon() == campaign->missionsInCampaign() ? 0 : 1;
  }
  if (bot) {
    if (bot->result().empty()) std::printf("Autoplay: the mission did not end\n");
    return bot->result() == "won" ? 0 : 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  eng::ParseResult parsed = eng::parseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "trimorph: %s\n%s", parsed.error.c_str(), eng::usageText());
    return 2;
  }
  // A scenario's "# run:" line gives the flags it was written for; the
  // command line's own come after them and so win.
  if (!parsed.options.script.empty()) {
    std::vector<std::string> withHeader = eng::scenarioRunFlags(parsed.options.script);
    if (!withHeader.empty()) {
      if (std::find(withHeader.begin(), withHeader.end(), "--script") != withHeader.end()) {
        std::fprintf(stderr, "trimorph: %s: its '# run:' line cannot name another --script\n", parsed.options.script.c_str());
        return 2;
      }
      withHeader.insert(withHeader.end(), args.begin(), args.end());
      parsed = eng::parseCommandLine(withHeader);
      if (!parsed.error.empty()) {
        std::fprintf(stderr, "trimorph: %s (with the flags of the script's '# run:' line)\n", parsed.error.c_str());
        return 2;
      }
    }
  }
  if (parsed.options.help) {
    std::fputs(eng::usageText(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("trimorph %s\n", TRIMORPH_VERSION);
    return 0;
  }
  return run(parsed.options);
}

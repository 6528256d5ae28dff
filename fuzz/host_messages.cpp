// Messages from the host on a running gameplay scene: object, method and
// argument split from the input at NUL bytes, several messages per input. No
// message may crash the game or change saved progress.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/store/ProgressStore.h"
#include "game/gameplay/ProgressKeys.h"
#include "game/gameplay/SceneNames.h"
#include "game/scenes/GameScenes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static eng::Engine* engine = [] {
    eng::Log::setEcho(false);
    eng::HostBridge::setBackend(std::make_unique<eng::RecordingHost>());
    auto* e = new eng::Engine();
    game::registerGameScenes(*e);
    eng::Prefs::setInt(game::keys::kStoryBox, 1);
    eng::Prefs::setInt(game::keys::kCoins, 7);
    e->loadScene(game::scenes::kGamePlay);
    e->flushSceneLoad();
    e->frame(0.0f);
    return e;
  }();
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      parts.emplace_back();
    else
      parts.back() += static_cast<char>(data[i]);
  }
  for (size_t i = 0; i + 1 < parts.size(); i += 3)
    eng::HostBridge::receive(parts[i], parts[i + 1], i + 2 < parts.size() ? parts[i + 2] : std::string());
  engine->frame(0.02f);
  if (eng::Prefs::getInt(game::keys::kCoins) != 7) std::abort();
  eng::Log::clear();
  return 0;
}

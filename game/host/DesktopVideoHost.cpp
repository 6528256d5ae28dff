#include "game/host/DesktopVideoHost.h"

#include "engine/core/Engine.h"
#include "engine/host/HostBridge.h"

namespace game {

void DesktopVideoHost::update() {
  const auto* recorder = dynamic_cast<const eng::RecordingHost*>(eng::HostBridge::backend());
  if (!recorder) return;
  const std::vector<eng::HostCall>& calls = recorder->calls();
  if (seen_ > calls.size()) seen_ = 0;  // a new recorder
  for (; seen_ < calls.size(); ++seen_)
    if (calls[seen_].arg.rfind("Reward", 0) == 0) pending_.push_back({videoSeconds, calls[seen_].arg});
  if (pending_.empty()) return;
  const float dt = eng::Time::unscaledDeltaTime();
  for (Pending& p : pending_) p.left -= dt;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->left > 0.0f) {
      ++it;
      continue;
    }
    eng::engine().sendMessage(kReceiverObject, "GetAndroidMsg", it->key);
    it = pending_.erase(it);
  }
}

}  // namespace game

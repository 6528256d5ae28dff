#include "game/host/DesktopVideoHost.h"

#include "engine/core/Engine.h"
#include "engine/host/HostBridge.h"

namespace game {

void DesktopVideoHost::update() {
  const auto* recorder = dynamic_cast<const eng::RecordingHost*>(eng::HostBridge::backend());
  if (!recorder) return;
  const auto& calls = recorder->calls();
  const uint64_t total = recorder->total();
  if (seen_ > total) seen_ = 0;  // a new recorder
  // Calls older than the recorder keeps are gone; read on from the oldest kept.
  const uint64_t first = total - calls.size();
  if (seen_ < first) seen_ = first;
  for (; seen_ < total; ++seen_) {
    const eng::HostCall& c = calls[static_cast<size_t>(seen_ - first)];
    if (c.arg.rfind("Reward", 0) == 0) pending_.push_back({videoSeconds, c.arg});
  }
  if (pending_.empty()) return;
  const float dt = eng::Time::unscaledDeltaTime();
  for (Pending& p : pending_) p.left -= dt;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->left > 0.0f) {
      ++it;
      continue;
    }
    // The answer comes the way a phone's would: through the host's gate.
    eng::HostBridge::receive(kReceiverObject, "GetAndroidMsg", it->key);
    it = pending_.erase(it);
  }
}

}  // namespace game

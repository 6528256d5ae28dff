// The desktop's stand-in for the phone host's rewarded videos. The desktop
// bridge records every event; a request for a rewarded video ("Reward"
// followed by the advert type) is answered, once the video would have been
// watched (`videoSeconds` of real time, so a paused game gets its answer
// too), with the reward message the phone host sends: GetAndroidMsg with the
// same key, to the receiver's scene object. The object is kept across scenes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class DesktopVideoHost : public eng::Script<DesktopVideoHost> {
 public:
  // The scene object the host addresses its messages to.
  static constexpr const char* kReceiverObject = "ReciveAndroidMsgUtil";
  float videoSeconds = 1.5f;

  void update() override;
  // Requests still being "watched".
  size_t videosPlaying() const { return pending_.size(); }

 private:
  struct Pending {
    float left;
    std::string key;
  };
  uint64_t seen_ = 0;  // host calls read so far (the recorder's total)
  std::vector<Pending> pending_;
};

}  // namespace game

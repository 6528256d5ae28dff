// The incoming side of the host bridge: the host addresses this component's
// scene object by name and calls GetAndroidMsg (a reward key the game asked
// for) or CustomReward (a text ending in an amount). The first receiver to be
// loaded survives scene changes; a copy loaded again with its scene removes
// itself.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

class ReciveAndroidMsgUtil : public eng::Script<ReciveAndroidMsgUtil> {
 public:
  static ReciveAndroidMsgUtil* Instance();

  void awake() override;
  void GetAndroidMsg(std::string_view rewardType);
  void CustomReward(std::string_view rewardType);

  // Paid with the amount of a custom reward; unset unless the game sets it.
  std::function<void(int32_t)> rewardAct;

  // The amount of a custom reward text: what follows its last "m" (or the
  // whole text), as a decimal 32-bit integer; "" when that part is empty,
  // nullopt when it is not a number.
  struct Amount {
    bool empty = false;
    std::optional<int32_t> value;
  };
  static Amount parseAmount(std::string_view text);

  // Forgets the scene mark (tests that start a fresh run in one process).
  static void resetMark();

  static void registerMethods(eng::MethodsOf<ReciveAndroidMsgUtil>& m) {
    m.add("GetAndroidMsg", &ReciveAndroidMsgUtil::GetAndroidMsg);
    m.add("CustomReward", &ReciveAndroidMsgUtil::CustomReward);
  }
};

}  // namespace game

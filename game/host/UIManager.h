// Analytics hooks of the front end. The game reports nothing through them:
// every Log operation is empty on purpose, kept so that the host's event
// vocabulary has a place in the scenes; openSampleScene loads the sample
// scene (scenes::kSample) at once.
#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace game {

class UIManager : public eng::Script<UIManager> {
 public:
  void LogEvent() {}
  void LogSelectContent() {}
  void LogJoinGroup() {}
  void LogLevelUp() {}
  void LogPostScore() {}
  void LogSpendVirtualCurrency() {}
  void LogTutorialBegin() {}
  void LogTutorialComplete() {}
  void LogUnlockAchievement() {}
  void openSampleScene();

  static void registerMethods(eng::MethodsOf<UIManager>& m) {
    m.add("LogEvent", &UIManager::LogEvent);
    m.add("LogSelectContent", &UIManager::LogSelectContent);
    m.add("LogJoinGroup", &UIManager::LogJoinGroup);
    m.add("LogLevelUp", &UIManager::LogLevelUp);
    m.add("LogPostScore", &UIManager::LogPostScore);
    m.add("LogSpendVirtualCurrency", &UIManager::LogSpendVirtualCurrency);
    m.add("LogTutorialBegin", &UIManager::LogTutorialBegin);
    m.add("LogTutorialComplete", &UIManager::LogTutorialComplete);
    m.add("LogUnlockAchievement", &UIManager::LogUnlockAchievement);
    m.add("openSampleScene", &UIManager::openSampleScene);
  }
};

}  // namespace game

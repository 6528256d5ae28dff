// The outgoing side of the host bridge: every event the game reports becomes
// one string handed to the host helper's "invoke". The helper is made through
// the engine's host backend from the class named by JavaClassStr (a build
// setting). The bridge also keeps the reward actions of rewarded adverts.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

class SendMsgAndroidUtil : public eng::Script<SendMsgAndroidUtil, eng::Component> {
 public:
  static constexpr const char* JavaClassStr = TRIMORPH_JAVA_CLASS_STR;
  static constexpr const char* methodNameStr = "invoke";

  // The live bridge, looked up again (with a fresh host helper) when the last
  // one found is gone; null when the scenes hold none.
  static SendMsgAndroidUtil* Instance();

  void ClickOpenSettingBtn(bool isOpen);
  void ClickStartGameBtn();
  void ClickPauseBtn(bool isPause);
  void ClickContinueGameBtn();
  void ClickQuitCurrentGameBtn();
  void GameOver();
  void ClickRestartGameBtn();
  void ClickExitGameBtn();
  void ClickReturnBtn();
  void ClickHomeBtn();
  void ClickBgMusicBtn(bool isOpen);
  void ClickAudioBtn(bool isOpen);
  void ClickVibrateBtn(bool isOpen);
  void ClickRankBtn(bool isOpen);
  void ClickOpenSkinBtn(bool isOpen);
  void ClickSelectBtn(std::string_view btnName);
  void ClickConfirmBtn();
  void ClickCancleBtn();
  void ClickBuyBtn();
  void ClickStoreBtn();
  void ClickSkillUpBtn(std::string_view skillName);
  void ClickUseSkillBtn();
  void ClickOpenUIBtn(std::string_view uiName, bool isOpen);
  // Asks the host for a rewarded advert; `act` pays the reward when the host
  // answers with the same key (the first action of a key stays).
  void ClickWatchAdBtn(std::string_view adType, std::function<void()> act);
  void LoadScene(std::string_view scenceName);

  // The reward action kept for a reward key ("Reward" + advert type), or
  // null when no advert of that key was asked for.
  const std::function<void()>* rewardAction(std::string_view key) const;
  // How many reward keys have an action (for tools and tests).
  size_t rewardKeys() const { return actDict ? actDict->size() : 0; }

  // Whether a host helper exists (for tools and tests).
  static bool hasHostHelper();

 private:
  void send(std::string_view event);

  // Reward key to reward action; absent until the first advert request.
  std::optional<std::map<std::string, std::function<void()>, std::less<>>> actDict;
};

}  // namespace game

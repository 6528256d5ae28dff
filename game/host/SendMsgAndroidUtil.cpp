/*
 * Turns game events into strings for a helper object built by the host backend. Instance finds the
 * bridge component and builds the helper, which lives in static storage outside the component; a
 * bridge reached without Instance has no helper until Instance has built one. The event methods
 * choose or join a string and pass it to send, which drops it when no helper is live.
 * ClickWatchAdBtn also stores a reward action, which rewardAction returns when the host's answer
 * arrives.
 */
#include "game/host/SendMsgAndroidUtil.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"

namespace game {
namespace {

eng::Ref<SendMsgAndroidUtil>& instance() {
  static eng::Ref<SendMsgAndroidUtil> r;
  return r;
}

// The host helper and the backend generation it was made under: a helper of
// an older backend is never called.
struct JavaObj {
  std::unique_ptr<eng::HostObject> object;
  unsigned epoch = 0;
};
JavaObj& javaObj() {
  static JavaObj o;
  return o;
}

// Checks the epoch on each use and destroys a helper made under an earlier one, so callers get
// either a current helper or null.
eng::HostObject* liveJavaObj() {
  JavaObj& j = javaObj();
  if (j.object && j.epoch != eng::HostBridge::epoch()) j.object.reset();
  return j.object.get();
}

std::string joined(std::string_view a, std::string_view b) {
  std::string s(a);
  s += b;
  return s;
}

}  // namespace

SendMsgAndroidUtil* SendMsgAndroidUtil::Instance() {
  if (SendMsgAndroidUtil* live = instance().get()) return live;
  instance() = eng::Engine::exists() ? eng::engine().findObjectOfType<SendMsgAndroidUtil>() : nullptr;
  eng::HostBackend* backend = eng::HostBridge::backend();
  // The helper is built whether or not a bridge component was found, so hasHostHelper can be true
  // while Instance returns null.
  std::unique_ptr<eng::HostObject> helper = backend ? backend->construct(JavaClassStr) : nullptr;
  if (helper) {
    // Object and epoch are stored as a pair, because liveJavaObj discards an object whose epoch
    // doesn't match. If construction fails, an earlier helper stays, still subject to that test.
    javaObj().object = std::move(helper);
    javaObj().epoch = eng::HostBridge::epoch();
  } else {
    eng::Log::error("JavaObject异常");
  }
  return instance().get();
}

bool SendMsgAndroidUtil::hasHostHelper() { return liveJavaObj() != nullptr; }

void SendMsgAndroidUtil::send(std::string_view event) {
  if (eng::HostObject* helper = liveJavaObj()) helper->call(methodNameStr, event);
}

void SendMsgAndroidUtil::ClickOpenSettingBtn(bool isOpen) { send(isOpen ? "OpenSetting" : "CloseSetting"); }
void SendMsgAndroidUtil::ClickStartGameBtn() { send("StartGame"); }
// Resuming sends the same string as ClickContinueGameBtn, so the host can't tell the two apart.
void SendMsgAndroidUtil::ClickPauseBtn(bool isPause) { send(isPause ? "PauseGame" : "ContinueGame"); }
void SendMsgAndroidUtil::ClickContinueGameBtn() { send("ContinueGame"); }
void SendMsgAndroidUtil::ClickQuitCurrentGameBtn() { send("QuitCurrentGame"); }
void SendMsgAndroidUtil::GameOver() { send("GameOver"); }
void SendMsgAndroidUtil::ClickRestartGameBtn() { send("RestartGame"); }
void SendMsgAndroidUtil::ClickExitGameBtn() { send("ExitGame"); }
void SendMsgAndroidUtil::ClickReturnBtn() { send("ReturnBtn"); }
void SendMsgAndroidUtil::ClickHomeBtn() { send("HomeBtn"); }
void SendMsgAndroidUtil::ClickBgMusicBtn(bool isOpen) { send(isOpen ? "OpenBgMusic" : "CloseBgMusic"); }
void SendMsgAndroidUtil::ClickAudioBtn(bool isOpen) { send(isOpen ? "OpenAudio" : "CloseAudio"); }
void SendMsgAndroidUtil::ClickVibrateBtn(bool isOpen) { send(isOpen ? "OpenVibrate" : "CloseVibrate"); }
void SendMsgAndroidUtil::ClickRankBtn(bool isOpen) { send(isOpen ? "OpenRank" : "CloseRank"); }
void SendMsgAndroidUtil::ClickOpenSkinBtn(bool isOpen) { send(isOpen ? "OpenSelectSkin" : "CloseSelectSkin"); }
void SendMsgAndroidUtil::ClickSelectBtn(std::string_view btnName) { send(joined("Click", btnName)); }
void SendMsgAndroidUtil::ClickConfirmBtn() { send("ConfirmBtn"); }
void SendMsgAndroidUtil::ClickCancleBtn() { send("CancleBtn"); }
void SendMsgAndroidUtil::ClickBuyBtn() { send("BuyBtn"); }
void SendMsgAndroidUtil::ClickStoreBtn() { send("StoreBtn"); }
void SendMsgAndroidUtil::ClickSkillUpBtn(std::string_view skillName) { send(joined("SkillUp", skillName)); }
void SendMsgAndroidUtil::ClickUseSkillBtn() { send("UseSkillBtn"); }
// A uiName of "Shop" gives "OpenShop" or "CloseShop".
void SendMsgAndroidUtil::ClickOpenUIBtn(std::string_view uiName, bool isOpen) {
  send(joined(isOpen ? "Open" : "Close", uiName));
}
void SendMsgAndroidUtil::LoadScene(std::string_view scenceName) { send(joined("Load", scenceName)); }

void SendMsgAndroidUtil::ClickWatchAdBtn(std::string_view adType, std::function<void()> act) {
  if (adType.empty()) {
    eng::Log::error("广告类型为空!");
    return;
  }
  const std::string key = joined("Reward", adType);
  // Leaves before storing anything, so no action is kept for a request that can't be sent.
  if (!liveJavaObj()) return;
  if (!actDict) actDict.emplace();
  // A second request for the same key is still sent, but its action is dropped and the first one
  // pays.
  if (actDict->find(key) == actDict->end()) actDict->emplace(key, std::move(act));
  // Sent after the action is stored, so an answer that arrives during the call already finds it.
  send(key);
}

const std::function<void()>* SendMsgAndroidUtil::rewardAction(std::string_view key) const {
  if (!actDict) return nullptr;
  // The map's transparent comparator lets the string_view be looked up without building a string.
  // Map entries don't move and none are erased, so the returned pointer survives later requests,
  // but not the bridge itself.
  auto it = actDict->find(key);
  return it == actDict->end() ? nullptr : &it->second;
}

}  // namespace game

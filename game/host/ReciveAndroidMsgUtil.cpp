/*
 * Receives the host's reward messages and pays them out. awake registers the two permitted message
 * names and decides whether this receiver stays, using a scene mark that outlives the object.
 * GetAndroidMsg runs the action SendMsgAndroidUtil kept under the key, while CustomReward parses
 * an amount from the text and hands it to rewardAct. A key with no entry or an unreadable amount
 * is logged as an error and pays nothing.
 */
#include "game/host/ReciveAndroidMsgUtil.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "game/host/SendMsgAndroidUtil.h"

namespace game {
namespace {

eng::Ref<ReciveAndroidMsgUtil>& instance() {
  static eng::Ref<ReciveAndroidMsgUtil> r;
  return r;
}

// Empty until a receiver has woken (a scene without a name is still a scene).
std::optional<std::string>& mark() {
  static std::optional<std::string> m;
  return m;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

ReciveAndroidMsgUtil* ReciveAndroidMsgUtil::Instance() {
  if (!instance()) instance() = eng::engine().findObjectOfType<ReciveAndroidMsgUtil>();
  return instance().get();
}

void ReciveAndroidMsgUtil::resetMark() { mark().reset(); }

void ReciveAndroidMsgUtil::awake() {
  // The host reaches this object by name, and only these two methods of it.
  eng::HostBridge::allowMessage(gameObject().name(), "GetAndroidMsg");
  eng::HostBridge::allowMessage(gameObject().name(), "CustomReward");
  const eng::Scene* scene = eng::engine().activeScene();
  const std::string active = scene ? scene->name() : std::string();
  // Compared before the mark is overwritten below; an unset mark equals no string, so the first
  // receiver takes the branch that keeps it.
  if (active == mark())
    eng::engine().destroy(gameObject());
  else
    eng::engine().dontDestroyOnLoad(gameObject());
  mark() = active;
}

void ReciveAndroidMsgUtil::GetAndroidMsg(std::string_view rewardType) {
  SendMsgAndroidUtil* bridge = SendMsgAndroidUtil::Instance();
  if (const std::function<void()>* kept = bridge ? bridge->rewardAction(rewardType) : nullptr) {
    // A key may be stored with an empty function; calling that would throw, so it is passed over
    // without an error.
    if (*kept) {
      // The action may change the table; hold a copy while it runs.
      const std::function<void()> act = *kept;
      act();
      eng::Log::info("有参奖励发放!");
    }
    return;
  }
  eng::Log::error("参数异常或未注册Action:" + std::string(rewardType));
}

ReciveAndroidMsgUtil::Amount ReciveAndroidMsgUtil::parseAmount(std::string_view text) {
  // Only a lowercase "m" counts: "item25" gives "25", "25" is taken whole, and "item" leaves
  // nothing.
  const size_t m = text.rfind('m');
  std::string_view s = m == std::string_view::npos ? text : text.substr(m + 1);
  Amount out;
  // Tested before trimming, so "item" counts as empty, while "item " with a trailing space counts
  // as not a number.
  if (s.empty()) {
    out.empty = true;
    return out;
  }
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // from_chars accepts a minus sign itself, so without this digit test "--5" would pass as 5.
  if (s.empty() || s.front() < '0' || s.front() > '9') return out;
  int64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  // Rejects overflow of 64 bits and trailing characters, as in "12a".
  if (ec != std::errc() || end != s.data() + s.size()) return out;
  // The 64-bit magnitude lets -2147483648 through, although its positive counterpart is out of
  // range and refused below.
  const int64_t v = negative ? -magnitude : magnitude;
  if (v < INT32_MIN || v > INT32_MAX) return out;
  out.value = static_cast<int32_t>(v);
  return out;
}

void ReciveAndroidMsgUtil::CustomReward(std::string_view rewardType) {
  const Amount a = parseAmount(rewardType);
  if (a.empty) {
    eng::Log::error("未添加数量");
    return;
  }
  if (!a.value) {
    eng::Log::error("自定义奖励数量不是整数:" + std::string(rewardType));
    return;
  }
  // A zero amount is valid but neither calls rewardAct nor gets logged.
  if (*a.value == 0) return;
  if (rewardAct) rewardAct(*a.value);
  eng::Log::info("自定义:" + std::to_string(*a.value));
}

}  // namespace game

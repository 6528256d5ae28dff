#include "game/scenes/SplashScene.h"

#include "engine/ui/UiBuilder.h"
#include "game/scenes/MenuLook.h"
#include "game/host/DesktopVideoHost.h"
#include "game/host/ReciveAndroidMsgUtil.h"
#include "game/ui/Splash.h"
#include "game/ui/UIManager1.h"

namespace game {

namespace ui = eng::ui;

eng::BuildSteps buildSplashScene(eng::Scene&) {
  eng::Engine& e = eng::engine();
  e.create("Splash").addComponent<Splash>();
  // The host's reward messages reach this receiver in every scene from now
  // on; custom rewards credit coins wherever the player is.
  eng::GameObject& receiverObj = e.create(DesktopVideoHost::kReceiverObject);
  receiverObj.addComponent<ReciveAndroidMsgUtil>().rewardAct = &UIManager1::creditCustomReward;
  eng::GameObject& canvas = ui::canvas("SplashCanvas").gameObject();
  eng::Image& backdrop = ui::image(canvas, "SplashBackdrop", {0.5f, 0.5f}, {0, 0}, {1280, 720}, menu::kBackdrop);
  backdrop.raycastTarget = false;
  backdrop.rectTransform()->stretch();  // the whole screen, whatever its shape
  menu::title(canvas, {0, 80}, 120.0f, "Robot. Car. Plane.");
  ui::text(canvas, "SplashNote", {0.5f, 0.0f}, {0, 60}, {900, 40}, "A game of one robot against an army", 22.0f,
           menu::kMuted);
  co_return;
}

}  // namespace game

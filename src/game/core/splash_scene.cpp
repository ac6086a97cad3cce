/*
 * Stays on the splash for kSplashSeconds, then loads the main menu; an absent or failing device
 * service does not stop the routine, since CallService absorbs it.
 */
#include "game/core/splash_scene.h"

#include "engine/engine.h"
#include "game/core/services.h"

namespace game {

void SplashScene::OnSceneStart() { StartRoutine(lOADSCENE()); }

engine::Routine SplashScene::lOADSCENE() {
  CallService(GameServices().device, "keeping the screen awake", [](platform::DeviceServices& d) {
    d.SetScreenSleepTimeout(platform::DeviceServices::kNeverSleep);
  });
  co_await engine::Wait(kSplashSeconds);
  engine().LoadScene("MainMenu");
}

}  // namespace game

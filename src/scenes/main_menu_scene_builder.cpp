#include "engine/hint_animation.h"
#include "game/core/main_menu.h"
#include "scenes/canvas.h"
#include "scenes/sound_manager.h"
#include "scenes/start_scenes.h"
#include "scenes/ui_chrome.h"
#include "scenes/ui_parts.h"

namespace scenes {

void BuildMainMenu(engine::Scene& scene) {
  AddAnalytics(scene);
  engine::GameObject* canvas = AddCanvas(scene);
  ScreenPanel(canvas, "Background", "bg_main_menu.svg");
  engine::GameObject* logo = Picture(canvas, "Logo", "logo_ambulance.svg", {0, 190}, {720, 540});
  logo->AddComponent<engine::HintAnimation>(engine::HintKind::Wiggle)->amount = 2.f;

  engine::Ref<game::MainMenu> menu = scene.CreateObject("MainMenu")->AddComponent<game::MainMenu>();
  engine::Button* play = PictureButton(canvas, "PlayBtn", "btn_play.svg", {0, -280}, 320, [menu] {
    if (menu) menu->OnClickPlayBtn();
  });
  play->gameObject()->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);

  BuildUiChrome(scene, {.pauseButton = false, .settingsButton = true});
  AddSoundManager(scene);
  AddMusic(scene);
}

}  // namespace scenes

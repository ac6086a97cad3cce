#include "engine/hint_animation.h"
#include "game/core/main_menu.h"
#include "scenes/canvas.h"
#include "scenes/sound_manager.h"
#include "scenes/start_scenes.h"
#include "scenes/ui_chrome.h"
#include "scenes/ui_layout.h"
#include "scenes/ui_parts.h"

namespace scenes {
namespace {

// The town along the street, standing on the grass at the street's edge (y 884
// of the 1080-high background, which grows with the screen's height): the
// hospital at the left edge and the houses at the right, each with a tree
// nearer the middle, clear of the logo and the play button on every shape.
void Town(engine::GameObject* background) {
  struct Piece {
    const char* name;
    const char* sprite;
    float anchorX, fromEdge;
    engine::Vec2 size;
  };
  static constexpr float kScale = 0.75f;
  static constexpr Piece kPieces[] = {
      {"Hospital", "main_menu_hospital.svg", -1, 250, {620, 699}},
      {"TreeLeft", "main_menu_tree_left.svg", -1, 610, {244, 327}},
      {"TreeRight", "main_menu_tree_right.svg", 1, 600, {220, 289}},
      {"Houses", "main_menu_houses.svg", 1, 245, {600, 479}},
  };
  constexpr float kGrass = (540.f - 884.f) / 540.f;
  for (const Piece& p : kPieces) {
    const engine::Vec2 size = p.size * kScale;
    engine::GameObject* o = Picture(background, p.name, p.sprite, {}, size);
    o->GetComponent<engine::Image>()->raycastTarget = false;
    o->AddComponent<EdgeAnchor>(engine::Vec2{p.anchorX, kGrass}, engine::Vec2{-p.anchorX * p.fromEdge, size.y / 2});
  }
}

}  // namespace

void BuildMainMenu(engine::Scene& scene) {
  AddAnalytics(scene);
  engine::GameObject* canvas = AddCanvas(scene);
  Town(ScreenPanel(canvas, "Background", "bg_main_menu.svg"));
  engine::GameObject* logo = Picture(canvas, "Logo", "logo_ambulance.svg", {0, 190}, {720, 540});
  logo->AddComponent<engine::HintAnimation>(engine::HintKind::Wiggle)->amount = 2.f;

  engine::Ref<game::MainMenu> menu = scene.CreateObject("MainMenu")->AddComponent<game::MainMenu>();
  engine::Button* play = PictureButton(canvas, "PlayBtn", "btn_play.svg", {0, -250}, 300, [menu] {
    if (menu) menu->OnClickPlayBtn();
  });
  play->gameObject()->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);

  BuildUiChrome(scene, {.pauseButton = false, .settingsButton = true});
  AddSoundManager(scene);
  AddMusic(scene);
}

}  // namespace scenes

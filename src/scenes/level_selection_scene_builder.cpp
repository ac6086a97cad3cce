#include <string>

#include "engine/hint_animation.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "game/progression/level_selection.h"
#include "game/progression/rewarded_locks.h"
#include "scenes/ambulance_prefab.h"
#include "scenes/canvas.h"
#include "scenes/rewarded_lock.h"
#include "scenes/sound_manager.h"
#include "scenes/sprites_data.h"
#include "scenes/start_scenes.h"
#include "scenes/ui_chrome.h"
#include "scenes/ui_layout.h"
#include "scenes/ui_parts.h"

namespace scenes {
namespace {

// The clouds keep to the top corners (the left one beside the house button),
// the trees and flowers to the bottom ones, on every screen shape; the sky,
// rainbow and hills stretch behind.
void Landscape(engine::GameObject* background) {
  struct Piece {
    const char* name;
    const char* sprite;
    engine::Vec2 anchor, offset, size;
  };
  static constexpr Piece kPieces[] = {
      {"CloudLeft", "level_selection_cloud_left.svg", {-1, 1}, {430, -165}, {310, 230}},
      {"CloudRight", "level_selection_cloud_right.svg", {1, 1}, {-190, -160}, {265, 190}},
      {"TreeLeft", "level_selection_tree_left.svg", {-1, -1}, {120, 190}, {207, 293}},
      {"TreeRight", "level_selection_tree_right.svg", {1, -1}, {-120, 190}, {207, 293}},
      {"FlowersLeft", "level_selection_flowers_left.svg", {-1, -1}, {340, 55}, {162, 80}},
      {"FlowersRight", "level_selection_flowers_right.svg", {1, -1}, {-340, 55}, {172, 80}},
  };
  for (const Piece& p : kPieces) {
    engine::GameObject* o = Picture(background, p.name, p.sprite, {}, p.size);
    o->GetComponent<engine::Image>()->raycastTarget = false;
    o->AddComponent<EdgeAnchor>(p.anchor, p.offset);
  }
}

}  // namespace

void BuildLevelSelection(engine::Scene& scene) {
  engine::GameObject* canvas = AddCanvas(scene);
  Landscape(ScreenPanel(canvas, "Background", "bg_level_selection.svg"));

  game::LevelSelection* selection = scene.CreateObject("LevelSelection")->AddComponent<game::LevelSelection>();
  // The buttons live on the canvas, apart from the controller's object.
  const engine::Ref<game::LevelSelection> controller(selection);

  engine::GameObject* levels = canvas->CreateChild("LevelButtons");
  selection->levelBtnParent = levels;
  for (int i = 0; i < 3; ++i) {
    const std::string number = std::to_string(i + 1);
    // No press bounce here: the entrance and the pick scale these buttons.
    engine::GameObject* b =
        Picture(levels, "Level_" + number, "btn_level_" + number + ".svg", {-560.f + 560.f * i, 10}, {400, 400}, true);
    b->AddComponent<engine::Button>()->AddListener([controller, i] {
      if (controller) controller->OnClickLevelBtn(i);
    });
    selection->btns.emplace_back(b);
  }
  // The third level opens with a rewarded video. Its key is the lock's name,
  // given by the scene's AdsUiManager: the list's order is stored for good.
  auto* adsUi = scene.CreateObject("AdsUiManager")->AddComponent<game::AdsUiManager>();
  adsUi->FirstNameOfRew = "LevelLock_";
  adsUi->RewardedObjects.emplace_back(
      AddRewardedLock(selection->btns[2].Get(), LockKind::Level, "LevelLock", {400, 400}));
  engine::GameObject* center = canvas->CreateChild("CenterPos");
  center->SetAnchoredPosition({0, 40});
  center->localScale = {1.25f, 1.25f, 1.f};
  selection->centerPos = center;

  // Button i picks ambulance i: the order of every scene's ambulance list.
  // Each button shows the ambulance itself, as every later scene draws it.
  engine::GameObject* ambulances = canvas->CreateChild("AmbulanceButtons");
  for (int i = 0; i < kAmbulanceCount; ++i) {
    engine::GameObject* a = Picture(ambulances, "AmbulanceBtn_" + std::to_string(i + 1), "",
                                    {-470.f + 940.f * i, -160}, {760, 475}, true);
    a->GetComponent<engine::Image>()->color = {1, 1, 1, 0};  // the ambulance is the look; this takes the touch
    a->AddComponent<engine::Button>()->AddListener([controller, i] {
      if (controller) controller->OnClickAmbulanceBtn(i);
    });
    a->AddComponent<PressBounce>();
    a->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse)->amount = 0.04f;
    game::Ambulance* look = BuildAmbulance(a, i, {.width = 700.f, .dressFromGameState = false});
    DressAmbulance(*look, SirenSpriteList().front(), "");
    // The second ambulance: a rewarded video, or the gift after the first level.
    if (i == 1) selection->ambulance2Lock = AddRewardedLock(a, LockKind::Ambulance, "Ambulance_2", {700, 440});
  }
  ambulances->SetActive(false);
  selection->AmbulanceBtnParent = ambulances;

  engine::GameObject* fade = canvas->CreateChild("FadingLayer");
  auto* fadeImage = fade->AddComponent<engine::Image>("fade_layer.svg", engine::Color{1, 1, 1, 0});
  fadeImage->raycastTarget = false;
  fade->AddComponent<CoverScreen>();
  selection->fadingLayer = fadeImage;

  // The level and ambulance choices both lead back to the main menu.
  BuildUiChrome(scene, {.pauseButton = false, .mainMenuButton = true});
  AddSoundManager(scene);
  AddMusic(scene);
}

}  // namespace scenes

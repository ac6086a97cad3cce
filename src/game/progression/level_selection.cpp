/*
 * Runs the selection screen in two steps. The level buttons pop in one after another, and a pick
 * sends the chosen one to the centre and the others off screen; then a fade swaps in the ambulance
 * buttons, whose pick loads the level's first scene. The chosen level is kept both in number and
 * in the GameManager, and the load goes by number, so the level pick has to come first. Routines
 * carry the timing, and a pick during the entrance cancels it.
 */
#include "game/progression/level_selection.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui_button.h"
#include "game/analytics/analytics_catalogue.h"
#include "game/analytics/ga_aanalytics.h"
#include "game/core/game_manager.h"
#include "game/core/operations.h"
#include "game/core/services.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/core/ui_manager.h"
#include "game/progression/level_routes.h"

namespace game {
namespace {

constexpr float kOffScreenRightX = 15.f;

}  // namespace

void LevelSelection::OnSceneStart() { StartRoutine(ShowButtons()); }

// Each button grows for 0.15 s, and the next one starts 0.1 s after that, while this one is still
// shrinking. With three buttons the entrance takes 0.25 + 3 x 0.25 = 1 s.
engine::Routine LevelSelection::ShowButtons() {
  entranceRunning_ = true;
  co_await engine::Wait(0.25f);
  for (const auto& ref : btns) {
    engine::GameObject* btn = ref.Get();
    if (!btn) continue;
    engine().tweens().Scale(btn, {1.2f, 1.2f, 1.f}, {.duration = 0.15f});
    co_await engine::Wait(0.15f);
    // Looked up again because the button may have been freed during the wait.
    if ((btn = ref.Get())) engine().tweens().Scale(btn, {1.f, 1.f, 1.f}, {.duration = 0.15f});
    co_await engine::Wait(0.1f);
  }
  entranceRunning_ = false;
}

void LevelSelection::OnClickLevelBtn(int n) {
  if (n < 0 || static_cast<size_t>(n) >= btns.size()) {
    engine::Log::Line("LevelSelection: there is no level button " + std::to_string(n));
    return;
  }
  PlayClickSound();
  GameManager::Instance().selectedLevel = n;
  number = n;
  // A pick during the entrance starts the choice at once; the growing buttons
  // would otherwise fight the flight.
  if (entranceRunning_) {
    // Has to come before ShowAmbualnceSelection is started below, or it would stop that routine
    // too. The stopped entrance never reaches the line that clears its flag, so the flag is
    // cleared here.
    StopAllRoutines();
    entranceRunning_ = false;
  }
  engine::Tweens& tweens = engine().tweens();
  engine::GameObject* center = centerPos.Get();
  for (size_t i = 0; i < btns.size(); ++i) {
    engine::GameObject* btn = btns[i].Get();
    if (!btn) continue;
    tweens.Kill(btn);
    if (engine::Image* image = btn->GetComponent<engine::Image>()) image->raycastTarget = false;
    if (static_cast<int>(i) == n) {
      btn->SetAsLastSibling();
      if (center) {
        tweens.Move(btn, center->Position(), {.duration = 1.f});
        tweens.Scale(btn, center->localScale, {.duration = 1.f});
      }
    } else {
      tweens.MoveX(btn, kOffScreenRightX, {.duration = 1.f});
    }
  }
  GA_Aanalytics::GA_LevelStartEvent(event_names::Level(n));
  StartRoutine(ShowAmbualnceSelection());
}

engine::Routine LevelSelection::ShowAmbualnceSelection() {
  engine::Tweens& tweens = engine().tweens();
  if (engine::Image* fade = fadingLayer.Get()) engine::FadeImage(tweens, fade, 1.f, {.duration = 0.25f});
  // Waits 0.05 s longer than the 0.25 s fade, so the button groups are swapped behind the fully
  // faded-in layer.
  co_await engine::Wait(0.3f);
  if (engine::GameObject* levels = levelBtnParent.Get()) levels->SetActive(false);
  if (engine::GameObject* ambulances = AmbulanceBtnParent.Get()) ambulances->SetActive(true);
  if (engine::Image* fade = fadingLayer.Get()) engine::FadeImage(tweens, fade, 0.f, {.duration = 0.25f});
  co_await engine::Wait(0.2f);
  GiveAmbulanceGift();
}

void LevelSelection::GiveAmbulanceGift() {
  if (ReadStoredKey("Level_1_Played") != 1 || ReadStoredKey("hasClaimedAmbulanceGift") != 0) return;
  // The claim is stored before the dialogue opens, so a later pass returns at the test above and
  // the gift is given once.
  WriteStoredKey("hasClaimedAmbulanceGift", 1);
  WriteStoredKey("Ambulance_2", 1);
  // The lock re-reads its key and removes itself.
  if (engine::GameObject* lock = ambulance2Lock.Get()) CallOperation(lock, "Recheck");
  if (UiManager* ui = UiManager::instance.Get()) ui->OPEN_DIALOGUE(ui->ambulanceGiftDialogue.Get());
}

void LevelSelection::OnClickAmbulanceBtn(int n) {
  GameManager::Instance().selAmbulance = n;
  GA_Aanalytics::CustomEvent(event_names::AmbulancePicked(n));
  Invoke(0.01f, [this] {
    // Written again from number, so the level the next scene reads agrees with the route
    // LoadTargetScene looks up.
    GameManager::Instance().selectedLevel = number;
    LoadTargetScene();
  });
}

void LevelSelection::LoadTargetScene() {
  const std::string_view next = NextScene("LevelSelection", number);
  // Empty for a number outside 0..2, which has no route; the screen then stays as it is.
  if (next.empty()) return;
  if (UiManager* ui = UiManager::instance.Get()) ui->SwitchScene(std::string(next), true);
}

void LevelSelection::DescribeFields(engine::Fields& f) {
  f.Add("levelBtnParent", levelBtnParent);
  f.Add("AmbulanceBtnParent", AmbulanceBtnParent);
  f.Add("btns", btns);
  f.Add("centerPos", centerPos);
  f.Add("fadingLayer", fadingLayer);
  f.Add("ambulance2Lock", ambulance2Lock, /*optional=*/true);
  f.Add("number", number);
  f.AddOperation("OnClickLevelBtn", [this](int n) { OnClickLevelBtn(n); }, 0, static_cast<int>(btns.size()) - 1);
  // One button per ambulance of every scene's list; a script picks among them.
  int ambulanceButtons = 0;
  if (const engine::GameObject* ambulances = AmbulanceBtnParent.Get())
    for (size_t i = 0; i < ambulances->ChildCount(); ++i)
      ambulanceButtons += ambulances->Child(i)->GetComponent<engine::Button>() != nullptr;
  // The last argument is the highest index, not the count: four buttons give 0 to 3.
  f.AddOperation("OnClickAmbulanceBtn", [this](int n) { OnClickAmbulanceBtn(n); }, 0, ambulanceButtons - 1);
  f.AddOperation("LoadTargetScene", [this] { LoadTargetScene(); });
}

}  // namespace game

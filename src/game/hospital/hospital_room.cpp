/*
 * Supplies the common steps that a hospital room strings together. A tool enters through BounceIn,
 * which scales its holder up and back and then runs the caller's callback; a finished step ends
 * with a report, a cheer and the holder hidden. The last step starts DriveOnToCarWash, a coroutine
 * that records the level, plays the fanfare, switches the scene and hands over to
 * ShowerPartyPoppers. Scene objects and the sound and UI managers are looked up at the moment of
 * use and checked for null, so a missing one skips its effect and the rest goes on.
 */
#include "game/hospital/hospital_room.h"

#include <utility>

#include "engine/engine.h"
#include "engine/hint_animation.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui_image.h"
#include "game/analytics/ga_aanalytics.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/core/ui_manager.h"

namespace game {
namespace {

const engine::Vec3 kBounce{1.2f, 1.2f, 1.f};
const engine::Vec3 kRest{1.f, 1.f, 1.f};
// Length of each half of the bounce: 0.25 s up to 1.2 and 0.25 s back to 1, so a tool is armed
// about 0.5 s after BounceIn.
constexpr float kBounceSeconds = 0.25f;

SFX_VFXManager* Sfx() { return SFX_VFXManager::instance.Get(); }

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// --- Faces -------------------------------------------------------------------------------

void HospitalRoom::SetFace(const std::string& sprite) {
  engine::GameObject* face = faceExpression.Get();
  if (!face) return;
  if (engine::Image* img = face->GetComponent<engine::Image>()) img->sprite = sprite;
}

// Returns a reference, so the fallback for a missing face or image has to be a static that
// outlives the call. Otherwise it refers to the image's own string, which the next SetFace
// changes.
const std::string& HospitalRoom::CurrentFace() const {
  static const std::string none;
  engine::GameObject* face = faceExpression.Get();
  engine::Image* img = face ? face->GetComponent<engine::Image>() : nullptr;
  return img ? img->sprite : none;
}

void HospitalRoom::ChangeToShockExpression() { SetFace(shockingSp); }
void HospitalRoom::ChangeToSadExpression() { SetFace(sadExp); }
void HospitalRoom::ChangeToHappyExpression() { SetFace(happyExp); }

// --- Scene start -------------------------------------------------------------------

void HospitalRoom::ShowUnlockedRoom() {
  GameManager& gm = GameManager::Instance();
  // Any stored value but 1 leaves both backgrounds as the scene set them.
  if (gm.GetPrefValue(gm.hasUnlockedNewRoom) == 1) {
    SetShown(bgSet1, false);
    SetShown(bgSet2, true);
  }
}

// selectedLevel counts from zero, hence the +1: a value of 0 in "3Treatment" gives
// "Level_1_3Treatment".
std::string HospitalRoom::LevelEvent(const char* room) {
  return "Level_" + std::to_string(GameManager::Instance().selectedLevel + 1) + "_" + room;
}

// --- Introductions --------------------------------------------------------------------------

void HospitalRoom::BounceIn(engine::GameObject* tool, std::function<void()> armed) {
  // The bounce works on the tool's parent, so a tool without one is neither shown nor armed.
  engine::GameObject* holder = tool ? tool->Parent() : nullptr;
  if (!holder) return;
  holder->SetActive(true);
  // The tweens finish later, so they hold handles instead of raw pointers. If the holder is gone
  // after the first half, the chain ends and `armed` is not called; if only the tool is gone, just
  // the hint is lost.
  engine::Ref<engine::GameObject> holderRef(holder), toolRef(tool);
  engine::Ref<HospitalRoom> self(this);
  auto settle = [holderRef, toolRef, self, armed = std::move(armed)] {
    engine::GameObject* h = holderRef.Get();
    if (!h) return;
    h->engine().tweens().Scale(h, kRest, {.duration = kBounceSeconds, .onComplete = [toolRef, self, armed] {
      if (engine::GameObject* t = toolRef.Get())
        if (auto* hint = t->GetComponent<engine::HintAnimation>()) hint->SetOn(true);
      if (self.Get() && armed) armed();
    }});
  };
  engine().tweens().Scale(holder, kBounce, {.duration = kBounceSeconds, .onComplete = std::move(settle)});
}

// --- Completions -------------------------------------------------------------------------------

void HospitalRoom::Report(const char* step) { engine::Log::Event({{"kind", "treatment"}, {"step", step}}); }

void HospitalRoom::Cheer() {
  if (SFX_VFXManager* sfx = Sfx()) {
    sfx->PlayAppreciationSound();
    sfx->PlayCelebrationParticles();
  }
}

void HospitalRoom::HideHolderOf(engine::GameObject* tool) {
  if (engine::GameObject* holder = tool ? tool->Parent() : nullptr) holder->SetActive(false);
}

void HospitalRoom::Celebrate(engine::GameObject* tool, const char* step) {
  Report(step);
  Cheer();
  HideHolderOf(tool);
}

// --- Level complete -------------------------------------------------------------------------------

void HospitalRoom::VibrateIfWanted() {
  // Zero in the store means vibration is wanted; any other value keeps the device still.
  if (ReadStoredKey("vibrations") == 0)
    CallService(GameServices().device, "Vibrate", [](platform::DeviceServices& d) { d.Vibrate(); });
}

void HospitalRoom::PlayFanfare() {
  if (SFX_VFXManager* sfx = Sfx()) {
    sfx->PlayGameCompletionSound();
    sfx->PlayAppreciationSound();
    sfx->PlayLevelCompletionParticles();
  }
}

// Counted from HoldAdsForCelebration, the fanfare comes at 0.5 s, the scene switch at 2.5 s and
// the poppers at 3.5 s and 5 s, which fits in the 5.5 s of kCelebrationSeconds. A longer wait here
// or in ShowerPartyPoppers needs a larger constant.
engine::Routine HospitalRoom::DriveOnToCarWash(std::string levelEvent, std::string playedKey) {
  GA_Aanalytics::GA_LevelCompleteEvent(levelEvent);
  // The key is the room's own, whichever level led here.
  GameManager::Instance().SetPrefValue(playedKey, 1);
  VibrateIfWanted();
  // The fanfare and the party poppers over the loading screen after it.
  if (UiManager* ui = UiManager::instance.Get()) ui->HoldAdsForCelebration(kCelebrationSeconds);
  co_await engine::Wait(0.5f);
  PlayFanfare();
  co_await engine::Wait(2.f);
  if (UiManager* ui = UiManager::instance.Get()) ui->SwitchScene("CarWash", true);
  StartRoutine(ShowerPartyPoppers());
}

engine::Routine HospitalRoom::ShowerPartyPoppers() {
  co_await engine::Wait(1.f);
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlayLevelCompletionParticles();
  co_await engine::Wait(1.5f);
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlayLevelCompletionParticles();
}

// --- Reference table ---------------------------------------------------------------------------------

void HospitalRoom::DescribeRoomFields(engine::Fields& f) {
  f.Add("bgSet1", bgSet1);
  f.Add("bgSet2", bgSet2);
  f.Add("faceExpression", faceExpression);
  f.Add("injection", injection);
  f.Add("injectionDragInd", injectionDragInd);
  f.Add("injectionPointInd", injectionPointInd);
  f.Add("injectionPoint", injectionPoint);
}

void HospitalRoom::DescribeFaceOperations(engine::Fields& f) {
  f.AddOperation("ChangeToShockExpression", [this] { ChangeToShockExpression(); });
  f.AddOperation("ChangeToSadExpression", [this] { ChangeToSadExpression(); });
  f.AddOperation("ChangeToHappyExpression", [this] { ChangeToHappyExpression(); });
}

}  // namespace game

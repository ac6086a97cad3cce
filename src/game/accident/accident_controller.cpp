/*
 * Runs an accident level from the crash through securing the site, the phone call and the drive to
 * the patient, to the hospital. Routines play the timed parts, and each ends by enabling the
 * triggers, buttons or flags that the next input needs. While driving, the button handlers record
 * what is held and OnUpdate moves the road instead of the ambulance, until ReachGoal ends the leg.
 * MoveAmbulanceIn must run first, since it fills the ambulance and stretcher references that later
 * acts use. Most references are looked up again at each use and skipped when empty, so a level may
 * lack a part.
 */
#include "game/accident/accident_controller.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/trigger_area.h"
#include "engine/tween.h"
#include "game/accident/accident_props.h"
#include "game/accident/ambulance.h"
#include "game/accident/vehicle.h"
#include "game/analytics/ga_aanalytics.h"
#include "game/core/game_manager.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/core/sprites_data_container.h"
#include "game/core/ui_manager.h"
#include "game/interaction/standard_tool.h"

namespace game {

namespace accident {

// An empty reference, or one whose object is gone, is passed over, so callers can show and hide
// optional parts without a check.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// Changes only the object's own image; children keep their setting, which is why BarrierApplied
// calls it for a barrier's child as well.
void CatchTouches(engine::GameObject* object, bool catches) {
  if (!object) return;
  if (auto* image = object->GetComponent<engine::Image>()) image->raycastTarget = catches;
}

}  // namespace accident

namespace {

using accident::Show;

// Handed to the ambulance while a drive button is held. How fast the road passes is set
// separately, in OnUpdate.
constexpr float kHeldSpeed = 0.5f;
constexpr float kShortMoveSpeed = 0.3f;
const engine::Vec3 kZoomedIn{1.1f, 1.1f, 1.f};
const engine::Vec3 kZoomedOut{1.f, 1.f, 1.f};

SFX_VFXManager* Sfx() { return SFX_VFXManager::instance.Get(); }

// Takes a pointer to member instead of a clip, so the clip is read only once the manager is known
// to exist.
void Play(SFX_VFXManager::Clip SFX_VFXManager::*clip, bool loop) {
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlaySound(sfx->*clip, loop);
}

void Stop(SFX_VFXManager::Clip SFX_VFXManager::*clip) {
  if (SFX_VFXManager* sfx = Sfx()) sfx->StopSound(sfx->*clip);
}

// Callers pass the object's current x as the fallback, so a missing marker gives a tween that
// stays in place instead of one that runs off to 0.
float WorldX(const engine::Ref<engine::GameObject>& marker, float otherwise) {
  engine::GameObject* m = marker.Get();
  return m ? m->Position().x : otherwise;
}

}  // namespace

// --- Helpers -------------------------------------------------------------------------

Ambulance* AccidentController::ChosenAmbulance() const {
  engine::GameObject* a = ambulance.Get();
  return a ? a->GetComponent<Ambulance>() : nullptr;
}

Vehicle* AccidentController::CarVehicle() const {
  engine::GameObject* c = car.Get();
  return c ? c->GetComponent<Vehicle>() : nullptr;
}

// Step and Act only write log events; the progress of the level is kept in the flags and counters.
void AccidentController::Step(const char* step) const {
  engine::Log::Event({{"kind", "accident"}, {"scene", ClassName()}, {"step", step}});
}

void AccidentController::Act(const char* act) const {
  engine::Log::Event({{"kind", "accident-act"}, {"scene", ClassName()}, {"act", act}});
}

void AccidentController::CarBrakes() {
  if (Vehicle* v = CarVehicle())
    if (engine::AnimationController* anim = v->Animator()) anim->Play("braking");
  if (SFX_VFXManager* sfx = Sfx()) sfx->PlaySound(sfx->skidSound, false);
}

void AccidentController::CarCrashes() {
  if (SFX_VFXManager* sfx = Sfx()) {
    sfx->PlaySound(sfx->carCrashSound, false);
    sfx->PlaySound(sfx->hitSound, false);
    // Ends the driving sound that MoveAmbulanceIn started as a loop.
    sfx->StopSound(sfx->carDrivingSound);
  }
  Crumple(carBody, carCrumpleSp, carSmashedSp);
  if (engine::ParticleEffect* burst = explosionPar.Get()) burst->Play();
}

// Shows the first frame at once and schedules the rest. With three frames, the second appears
// after one kCrumpleFrame, the third after two and the smashed sprite after three. With no frames
// the smashed sprite appears immediately and nothing is scheduled.
void AccidentController::Crumple(const engine::Ref<engine::Image>& body, const std::vector<std::string>& frames,
                                 const std::string& smashed) {
  engine::Image* image = body.Get();
  if (!image) return;
  image->sprite = frames.empty() ? smashed : frames.front();
  for (size_t i = 1; i <= frames.size(); ++i) {
    const std::string next = i < frames.size() ? frames[i] : smashed;
    // The reference and the sprite name are captured by value, because the call runs after this
    // function has returned.
    Invoke(kCrumpleFrame * static_cast<float>(i), [body, next] {
      if (engine::Image* b = body.Get()) b->sprite = next;
    });
  }
}

// selectedLevel counts from 0 and the event names from 1, so level 0 gives "Level_1" followed by
// the profile's tag.
std::string AccidentController::LevelEventName() const {
  return "Level_" + std::to_string(GameManager::Instance().selectedLevel + 1) + profile_.levelTag;
}

void AccidentController::SetPitch(float pitch) {
  if (engine::AudioSource* source = engineSound.Get()) source->SetPitch(pitch);
}

void AccidentController::ZoomIn() {
  engine::GameObject* main = MAIN.Get();
  if (!main) return;
  // Ends a zoom still under way, so that two tweens do not write the scale in turn. The new one
  // starts from whatever scale has been reached, and a quick press and release does not jump.
  engine().tweens().Kill(main);
  engine().tweens().Scale(main, kZoomedIn, {.duration = 1.f});
}

void AccidentController::ZoomOut() {
  engine::GameObject* main = MAIN.Get();
  if (!main) return;
  engine().tweens().Kill(main);
  engine().tweens().Scale(main, kZoomedOut, {.duration = 0.6f});
}

// --- Act 1: the crash ------------------------------------------------------------------

void AccidentController::OnSceneStart() {
  Act("crash");
  StartRoutine(MoveAmbulanceIn());
  GA_Aanalytics::GA_LevelStartEvent(LevelEventName());
}

// Prepares the chosen ambulance while the fading layer has not yet been cleared, fades in, then
// sets the road and the car moving. The ambulance itself drives in later, in CloseCellPhone.
engine::Routine AccidentController::MoveAmbulanceIn() {
  GameManager& gm = GameManager::Instance();
  if (gm.GetPrefValue(gm.hasUnlockedNewRoad) == 1) {
    Show(roadSet1, false);
    Show(roadSet2, true);
  }
  // A choice outside the list (a stale value) drives the first ambulance
  // rather than none.
  if (!allAmbulances.empty()) {
    const int count = static_cast<int>(allAmbulances.size());
    ambulance = allAmbulances[(gm.selAmbulance >= 0 && gm.selAmbulance < count) ? gm.selAmbulance : 0];
  }
  if (Ambulance* a = ChosenAmbulance()) {
    // Each ambulance brings its own stretcher and markers. Copying them here lets the later acts
    // work the same way whichever one was chosen.
    strecher = a->strecher;
    strcherInPos = a->strecherInPos;
    strcherOutPos = a->strecherOutPos;
    a->gameObject()->SetActive(true);
    // The stickers the child sprayed in the workshop stay on.
    if (engine::GameObject* stickers = a->stickersPng.Get()) stickers->SetActive(gm.stickersOn);
    if (gm.hasUsedCustomSirenNTyres) {
      SpritesDataContainer* lists = SpritesDataContainer::instance.Get();
      // Without the sprite lists both names are empty, and an empty name leaves the siren and the
      // tyres as they are.
      const std::string sirenSprite = lists ? SpritesDataContainer::At(lists->sirenSprites, gm.selSiren) : "";
      const std::string tyreSprite = lists ? SpritesDataContainer::At(lists->tyreSprites, gm.selTyres) : "";
      if (engine::GameObject* siren = a->siren.Get(); siren && !sirenSprite.empty()) {
        if (auto* image = siren->GetComponent<engine::Image>()) {
          image->sprite = sirenSprite;
          image->SetEnabled(true);
        }
        siren->SetActive(true);
      }
      for (size_t i = 0; i < 2 && i < a->tyres.size() && !tyreSprite.empty(); ++i)
        if (engine::GameObject* tyre = a->tyres[i].Get())
          if (auto* image = tyre->GetComponent<engine::Image>()) image->sprite = tyreSprite;
    }
  }
  co_await engine::Wait(0.1f);

  if (engine::Image* fade = fadingLayer.Get()) engine::FadeImage(engine().tweens(), fade, 0.f, {.duration = 1.f});
  // The fade runs on its own beside this routine; the wait equals its duration, so the road starts
  // to move once the picture is clear. The other waits in this file pair up with their tweens in
  // the same way, so change both together.
  co_await engine::Wait(1.f);

  if (engine::GameObject* bg = background.Get())
    engine().tweens().MoveX(bg, WorldX(bgAccidentPos, bg->Position().x),
                            {.duration = 5.f, .ease = engine::Ease::Linear});
  if (Vehicle* v = CarVehicle()) v->MoveInForwardDirection();
  if (engine::GameObject* c = car.Get())
    engine().tweens().MoveX(c, WorldX(carPos, c->Position().x), {.duration = 3.f, .ease = engine::Ease::OutBack});
  Play(&SFX_VFXManager::carDrivingSound, true);
}

// --- Act 2: securing the site --------------------------------------------------------------

void AccidentController::StartBarriersProcess() {
  Step("StartBarriersProcess");
  Act("securing");
  if (Vehicle* v = CarVehicle())
    if (engine::AnimationController* anim = v->Animator()) anim->SetEnabled(false);
  // From here on the car can be dragged: its image takes touches, its trigger is on and its drag
  // flag is set.
  accident::CatchTouches(car.Get(), true);
  Show(carUpPosition, true);
  SetTriggerEnabled(car.Get(), true);
  if (engine::GameObject* c = car.Get())
    if (auto* drag = c->GetComponent<SmashedCarDrag>()) drag->is_dragable = true;
  Show(carDragInd, true);
}

void AccidentController::IntroduceNextBarrier() {
  // barrierCounter is both the number of barriers applied and the index of the one in play. A
  // missing holder or place ends the introduction quietly.
  const size_t i = static_cast<size_t>(barrierCounter);
  if (i >= barriers.size() || i >= barrierPos.size()) return;
  engine::GameObject* holder = barriers[i].Get();
  engine::GameObject* place = barrierPos[i].Get();
  if (!holder || !place) return;
  // Barriers wait out of sight until their turn, so only the one in play can
  // be picked up.
  holder->SetActive(true);
  // Indicators are optional: a list shorter than the barriers gives an empty reference. The
  // indicator appears only when the barrier has arrived.
  engine::Ref<engine::GameObject> indicator = i < barrierDragInd.size() ? barrierDragInd[i] : nullptr;
  engine().tweens().Move(holder, place->Position(),
                         {.duration = 0.5f, .onComplete = [indicator] { Show(indicator, true); }});
}

// With three barriers, the first two reports raise the counter to 1 and 2 and bring in the next
// barrier; the third raises it to 3 and goes on to the closing steps, which therefore run once.
void AccidentController::BarrierApplied() {
  const int count = static_cast<int>(barriers.size());
  // Every barrier counts once: once the last is in, later reports are stray.
  if (barrierCounter >= count) return;
  Step("BarrierApplied");
  Play(&SFX_VFXManager::woshSound, false);
  // Must come before the increment, while the counter still points at the barrier just placed.
  if (static_cast<size_t>(barrierCounter) < barrierDragInd.size()) Show(barrierDragInd[barrierCounter], false);
  ++barrierCounter;
  if (barrierCounter < count) {
    IntroduceNextBarrier();
    return;
  }
  SetTriggerEnabled(barrierObj.Get(), false);
  if (profile_.adAfterLastBarrier)
    if (UiManager* ui = UiManager::instance.Get()) ui->CallInterstatialAds();
  Invoke(0.5f, [this] { ShowCellPhone(); });
  // Placed barriers, along with their first child, stop taking touches so that they can no longer
  // be picked up or block what lies beneath.
  for (const auto& ref : barriers) {
    engine::GameObject* b = ref.Get();
    if (!b) continue;
    accident::CatchTouches(b, false);
    if (b->ChildCount() > 0) accident::CatchTouches(b->Child(0), false);
  }
}

// --- Act 3: the call ---------------------------------------------------------------------------

void AccidentController::ShowCellPhone() {
  Step("ShowCellPhone");
  Act("call");
  Play(&SFX_VFXManager::dialogueOpenSound, false);
  engine::GameObject* panel = cellPhonePanel.Get();
  if (!panel) return;
  panel->SetActive(true);
  if (panel->ChildCount() == 0) return;
  // Held as a reference because the phone may be gone when the first tween completes. The phone
  // grows to 1.1 and then settles at 0.9.
  engine::Ref<engine::GameObject> phone = panel->Child(0);
  engine().tweens().Scale(phone.Get(), {1.1f, 1.1f, 1.f}, {.duration = 0.25f, .onComplete = [phone] {
                                                              if (engine::GameObject* p = phone.Get())
                                                                p->engine().tweens().Scale(p, {0.9f, 0.9f, 1.f},
                                                                                           {.duration = 0.25f});
                                                            }});
}

void AccidentController::OnClickDialBtn() {
  // One call: a second tap while it rings would start the ambulance twice.
  if (callStarted_) return;
  callStarted_ = true;
  Step("OnClickDialBtn");
  Play(&SFX_VFXManager::mobileBtnClickSound, false);
  StartRoutine(CloseCellPhone());
}

// Rings for 2 s, fades out and in for 0.5 s each, and lets the ambulance drive in for 1.5 s, so
// the drive buttons appear about 4.5 s after the tap.
engine::Routine AccidentController::CloseCellPhone() {
  Show(dialScreen, true);
  Play(&SFX_VFXManager::callingSound, true);
  co_await engine::Wait(2.f);

  Stop(&SFX_VFXManager::callingSound);
  if (engine::Image* fade = fadingLayer.Get()) engine::FadeImage(engine().tweens(), fade, 1.f, {.duration = 0.5f});
  co_await engine::Wait(0.5f);

  // The panel, the car's new parent and the jump of the road all change while the layer is opaque,
  // so the player does not see the cut.
  Show(cellPhonePanel, false);
  engine::GameObject* bg = background.Get();
  // From now on the smashed car scrolls with the road, drawn above it.
  if (engine::GameObject* c = car.Get(); c && bg) c->SetParent(bg, true);
  // Comes after the car has been attached, so the car is carried along with the road to its
  // starting place.
  if (bg && bgDefPos) bg->SetPosition(bgDefPos->Position());
  if (engine::Image* fade = fadingLayer.Get()) engine::FadeImage(engine().tweens(), fade, 0.f, {.duration = 0.5f});
  co_await engine::Wait(0.5f);

  Ambulance* a = ChosenAmbulance();
  if (a) a->MoveInForwardDirection();
  Play(&SFX_VFXManager::siren1Sound, true);
  Play(&SFX_VFXManager::ambulanceEnterySound, false);
  if (engine::GameObject* amb = ambulance.Get())
    engine().tweens().MoveX(amb, WorldX(ambulancePos, amb->Position().x), {.duration = 1.5f});
  co_await engine::Wait(1.5f);

  // Looked up again, since the ambulance may have gone during the wait.
  if ((a = ChosenAmbulance())) a->StopVehicle(true);
  Stop(&SFX_VFXManager::ambulanceEnterySound);
  if (engine::AudioSource* source = engineSound.Get()) source->Play();
  // Holds any road tween left from the crash act, which would otherwise write the road's x against
  // OnUpdate.
  if ((bg = background.Get())) engine().tweens().Pause(bg);
  Show(driveBtns, true);
  // canDriveAmbulance lets the button handlers respond, while canBgMove and the flag of the
  // current leg let OnUpdate move the road. All of them are needed to drive.
  canDriveAmbulance = true;
  canBgMove = true;
  isMovingToAccidentPos = true;
  hasReachedToDestination = false;
  if (engine::ParticleEffect* marker = basicZoneCollisionPar.Get()) marker->Play();
  Step("DrivingToAccident");
  Act("rescue");
}

// --- Act 4: the drive ---------------------------------------------------------------------------

void AccidentController::OnPointerDownAmbBtn() {
  if (!canDriveAmbulance) return;
  if (Ambulance* a = ChosenAmbulance()) a->MoveInForwardDirection(kHeldSpeed);
  ZoomIn();
  isForwardPressed = true;
  SetPitch(profile_.forwardDownPitch);
}

void AccidentController::OnPointerUpAmbBtn() {
  if (!canDriveAmbulance) return;
  // Cleared first, so that OnUpdate turns to reverse if that button is still held.
  isForwardPressed = false;
  Ambulance* a = ChosenAmbulance();
  // Reverse still held takes over, as if it had just been pressed.
  if (isReversePressed) {
    if (a) a->MoveInReverseDirection(kHeldSpeed);
    SetPitch(profile_.reverseDownPitch);
    return;
  }
  if (a) a->StopVehicle(true);
  ZoomOut();
  SetPitch(profile_.forwardUpPitch);
}

void AccidentController::OnRevDownAmbBtn() {
  if (!canDriveAmbulance) return;
  // Recorded even while forward is held, because OnPointerUpAmbBtn reads it to hand over to
  // reverse.
  isReversePressed = true;
  // With forward held the road goes on forward, and so do the tyres.
  if (isForwardPressed) return;
  if (Ambulance* a = ChosenAmbulance()) a->MoveInReverseDirection(kHeldSpeed);
  ZoomIn();
  SetPitch(profile_.reverseDownPitch);
}

void AccidentController::OnRevUpAmbBtn() {
  if (!canDriveAmbulance) return;
  isReversePressed = false;
  // Forward still drives, so tyres, zoom and engine pitch stay as they are.
  if (isForwardPressed) return;
  if (Ambulance* a = ChosenAmbulance()) a->StopVehicle(true);
  ZoomOut();
  // Optional pitches in the profile leave the engine sound unchanged when they are not set.
  if (profile_.reverseUpPitch) SetPitch(*profile_.reverseUpPitch);
}

void AccidentController::OnAppPaused() {
  engine::GameObject* buttons = driveBtns.Get();
  if (!buttons || !buttons->activeInHierarchy()) return;
  // Releases held buttons as if the finger had lifted, so the road does not drive on by itself
  // afterwards. The order matters when both are held: releasing forward hands over to reverse, and
  // releasing reverse then stops the ambulance.
  if (isForwardPressed) OnPointerUpAmbBtn();
  if (isReversePressed) OnRevUpAmbBtn();
}

void AccidentController::OnUpdate(float dt) {
  if (!canBgMove) return;
  const bool accidentLeg = isMovingToAccidentPos;
  if (!accidentLeg && !isMovingToHospitalPos) return;
  engine::GameObject* bg = background.Get();
  // The first leg runs from bgDefPos to bgAccidentPos and the second from bgAccidentPos to
  // bgHospitalPos. Driving forward lowers the road's x, so the goal lies to the left of the limit.
  engine::GameObject* goal = (accidentLeg ? bgAccidentPos : bgHospitalPos).Get();
  engine::GameObject* limit = (accidentLeg ? bgDefPos : bgAccidentPos).Get();
  if (!bg || !goal || !limit) return;

  if (isForwardPressed && !hasReachedToDestination) {
    // The target is always 5 units ahead of the current place, so this is a steady 15 units per
    // second and not an ease-out: a frame of 0.02 s gives t = 0.06 and a move of 0.3. The clamp
    // holds one frame to 5 units.
    const float t = std::clamp(3.f * dt, 0.f, 1.f);
    const engine::Vec3 from = bg->Position();
    // On the hospital leg y also closes in on the goal's height, by the fraction t of what remains
    // in each frame.
    const engine::Vec3 to{from.x - 5.f, accidentLeg ? from.y : goal->Position().y, from.z};
    engine::Vec3 at = from + (to - from) * t;
    // A long frame must not carry the road beyond the goal.
    const float goalX = goal->Position().x;
    at.x = std::max(at.x, goalX);
    bg->SetPosition(at);
    // The clamp above puts the road exactly on the goal, so the test includes equality.
    if (bg->Position().x <= goalX) ReachGoal(accidentLeg);
    return;
  }
  // Reverse is slower, at 12.5 units per second: 0.02 s moves the road 0.25. The test compares
  // local x, so the road and the limit marker have to share the same parent space.
  if (isReversePressed && bg->localPosition.x < limit->localPosition.x) {
    const float t = std::clamp(2.5f * dt, 0.f, 1.f);
    const engine::Vec3 from = bg->Position();
    bg->SetPosition(from + (engine::Vec3{from.x + 5.f, from.y, from.z} - from) * t);
    // Nor back beyond the start of the leg.
    bg->localPosition.x = std::min(bg->localPosition.x, limit->localPosition.x);
  }
}

void AccidentController::ReachGoal(bool accidentLeg) {
  // Clearing the flag of the leg stops OnUpdate from moving the road, so the goal is reported once
  // per leg.
  hasReachedToDestination = true;
  (accidentLeg ? isMovingToAccidentPos : isMovingToHospitalPos) = false;
  if (Ambulance* a = ChosenAmbulance()) a->StopVehicle(false);
  if (accidentLeg)
    PlaceAmbulanceAtAccidentSpot();
  else
    ReachedOnHospital();
}

void AccidentController::PlaceAmbulanceAtAccidentSpot() {
  Step("PlaceAmbulanceAtAccidentSpot");
  StartRoutine(PlaceAmbulanceAtAccidentSpotCoroutine());
}

// Stops the engine marker and hides the buttons, parks the ambulance, slides the stretcher out and
// finally frees the patient for dragging. The road stays still meanwhile, as neither leg is
// active.
engine::Routine AccidentController::PlaceAmbulanceAtAccidentSpotCoroutine() {
  SetPitch(profile_.arrivePitch);
  if (engine::ParticleEffect* marker = basicZoneCollisionPar.Get()) marker->Stop();
  Show(driveBtns, false);
  ZoomOut();
  co_await engine::Wait(0.5f);

  BeforeParking();
  Show(dragablePatient, true);
  Show(dummyPatient, false);
  SetPitch(profile_.parkPitch);
  if (engine::GameObject* amb = ambulance.Get())
    engine().tweens().MoveX(amb, WorldX(ambulancePos2, amb->Position().x), {.duration = 1.f});
  if (Ambulance* a = ChosenAmbulance()) a->MoveInForwardDirection(kShortMoveSpeed);
  co_await engine::Wait(1.f);

  if (profile_.parkedPitch) SetPitch(*profile_.parkedPitch);
  Ambulance* a = ChosenAmbulance();
  if (a) {
    // The parking tween has ended by now, so the tyres stop together with the ambulance, and the
    // gate opens only when it stands still.
    a->StopVehicle(false);
    Show(a->openGate, true);
  }
  Show(strecher, true);
  Play(&SFX_VFXManager::strecherSound, false);
  if (engine::GameObject* s = strecher.Get())
    engine().tweens().MoveX(s, WorldX(strcherOutPos, s->Position().x),
                            {.duration = 1.f, .ease = engine::Ease::OutBack});
  co_await engine::Wait(1.f);

  // Enabled only after the stretcher has slid out, so the patient cannot be placed on it while it
  // is moving.
  SetTriggerEnabled(strecher.Get(), true);
  SetTriggerEnabled(dragablePatient.Get(), true);
  if (engine::GameObject* p = dragablePatient.Get())
    if (auto* patient = p->GetComponent<DragableGirlPatient>()) patient->isDragable = true;
  Show(dragablePatientInd2, true);
}

void AccidentController::PatientPlacedOnstrecher() {
  // A repeated report would start the loading routine a second time beside the first.
  if (patientLoaded_) return;
  patientLoaded_ = true;
  Step("PatientPlacedOnstrecher");
  StartRoutine(PatientPlacedOnstrecherCoroutine());
}

engine::Routine AccidentController::PatientPlacedOnstrecherCoroutine() {
  if (profile_.placementSoundOnStretcher) {
    if (SFX_VFXManager* sfx = Sfx()) sfx->PlayObstaclePlacementSound();
  } else {
    Play(&SFX_VFXManager::woshSound, false);
  }
  Show(dragablePatientInd2, false);
  co_await engine::Wait(0.1f);

  Play(&SFX_VFXManager::strecherSound, false);
  if (engine::GameObject* s = strecher.Get(); s && strcherInPos)
    engine().tweens().Move(s, strcherInPos->Position(), {.duration = 0.5f});
  co_await engine::Wait(0.5f);

  // Hidden only after the 0.5 s move, when it has reached its place inside the ambulance.
  Show(strecher, false);
  if (Ambulance* a = ChosenAmbulance()) Show(a->openGate, false);
  if (profile_.backUpPitch) SetPitch(*profile_.backUpPitch);
  // Goes back to ambulancePos, where the ambulance stood during the first leg, so both drives are
  // seen from the same spot.
  if (engine::GameObject* amb = ambulance.Get())
    engine().tweens().MoveX(amb, WorldX(ambulancePos, amb->Position().x), {.duration = 1.f});
  if (Ambulance* a = ChosenAmbulance()) a->MoveInReverseDirection(kShortMoveSpeed);
  co_await engine::Wait(1.f);

  if (profile_.backedUpPitch) SetPitch(*profile_.backedUpPitch);
  if (Ambulance* a = ChosenAmbulance()) a->StopTyres();
  isMovingToAccidentPos = false;
  // A press remembered from the first leg would set the road moving with no finger on a button.
  isForwardPressed = false;
  isReversePressed = false;
  canDriveAmbulance = true;
  Show(driveBtns, true);
  canBgMove = true;
  isMovingToHospitalPos = true;
  // ReachGoal left this true, and OnUpdate ignores forward until it is cleared.
  hasReachedToDestination = false;
  Step("DrivingToHospital");
}

void AccidentController::ReachedOnHospital() { StartMoveToNextScene(); }

void AccidentController::StartMoveToNextScene() {
  // Keeps the completion event and the scene change from happening twice.
  if (leaving_) return;
  leaving_ = true;
  Step("MoveToNextScene");
  StartRoutine(MoveToNextScene());
}

engine::Routine AccidentController::MoveToNextScene() {
  GA_Aanalytics::GA_LevelCompleteEvent(LevelEventName());
  if (profile_.leavePitch) SetPitch(*profile_.leavePitch);
  // Locks the button handlers before the first wait, so a late press cannot start the ambulance
  // again during the exit.
  canDriveAmbulance = false;
  if (Ambulance* a = ChosenAmbulance()) a->StopVehicle(false);
  Show(driveBtns, false);
  ZoomOut();
  co_await engine::Wait(profile_.leaveWait);

  if (engine::Image* fade = fadingLayer.Get()) engine::FadeImage(engine().tweens(), fade, 1.f, {.duration = 0.5f});
  // Lets the layer become opaque before the scene is switched behind it.
  co_await engine::Wait(0.5f);

  if (UiManager* ui = UiManager::instance.Get()) ui->SwitchScene(profile_.hospital, true);
}

// --- Reference table ----------------------------------------------------------------------------

void AccidentController::DescribeCommonFields(engine::Fields& f) {
  // Each entry pairs a name in text with a member, so renaming a member does not change the name
  // it is listed under.
  f.Add("allAmbulances", allAmbulances);
  f.Add("MAIN", MAIN);
  f.Add("roadSet1", roadSet1);
  f.Add("roadSet2", roadSet2);
  f.Add("car", car);
  f.Add("carPos", carPos);
  f.Add("carUpPosition", carUpPosition);
  f.Add("carDragInd", carDragInd);
  f.Add("carBody", carBody);
  f.Add("explosionPar", explosionPar);
  f.Add("background", background);
  f.Add("bgDefPos", bgDefPos);
  f.Add("bgAccidentPos", bgAccidentPos);
  f.Add("bgHospitalPos", bgHospitalPos);
  f.Add("basicZoneCollisionPar", basicZoneCollisionPar);
  f.Add("barrierObj", barrierObj);
  f.Add("barriers", barriers);
  f.Add("barrierPos", barrierPos);
  f.Add("barrierPos2", barrierPos2);
  f.Add("barrierDragInd", barrierDragInd);
  f.Add("cellPhonePanel", cellPhonePanel);
  f.Add("dialScreen", dialScreen);
  f.Add("driveBtns", driveBtns);
  // The entries with a third argument are the four that MoveAmbulanceIn fills from the chosen
  // ambulance.
  f.Add("ambulance", ambulance, true);
  f.Add("ambulancePos", ambulancePos);
  f.Add("ambulancePos2", ambulancePos2);
  f.Add("strecher", strecher, true);
  f.Add("strcherInPos", strcherInPos, true);
  f.Add("strcherOutPos", strcherOutPos, true);
  f.Add("dummyPatient", dummyPatient);
  f.Add("dragablePatient", dragablePatient);
  f.Add("dragablePatientUpPos", dragablePatientUpPos);
  f.Add("dragablePatientInd", dragablePatientInd);
  f.Add("dragablePatientInd2", dragablePatientInd2);
  f.Add("fadingLayer", fadingLayer);
  f.Add("engineSound", engineSound);
  f.Add("canBgMove", canBgMove);
  f.Add("isForwardPressed", isForwardPressed);
  f.Add("isReversePressed", isReversePressed);
  f.Add("isMovingToAccidentPos", isMovingToAccidentPos);
  f.Add("isMovingToHospitalPos", isMovingToHospitalPos);
  f.Add("hasReachedToDestination", hasReachedToDestination);
  f.Add("barrierCounter", barrierCounter);
  f.Add("canDriveAmbulance", canDriveAmbulance);

  // Operations call the same methods as the game does, so their guards still apply: a second
  // OnClickDialBtn does nothing. The functions hold a plain this and must not be called after the
  // controller is gone.
  f.AddOperation("OnPointerDownAmbBtn", [this] { OnPointerDownAmbBtn(); });
  f.AddOperation("OnPointerUpAmbBtn", [this] { OnPointerUpAmbBtn(); });
  f.AddOperation("OnRevDownAmbBtn", [this] { OnRevDownAmbBtn(); });
  f.AddOperation("OnRevUpAmbBtn", [this] { OnRevUpAmbBtn(); });
  f.AddOperation("OnClickDialBtn", [this] { OnClickDialBtn(); });
  f.AddOperation("CarReachedBrakingPoint", [this] { CarReachedBrakingPoint(); });
  f.AddOperation("CarCollidedWithGirl", [this] { CarCollidedWithGirl(); });
  f.AddOperation("CarDragged", [this] { CarDragged(); });
  f.AddOperation("PatientDragged", [this] { PatientDragged(); });
  f.AddOperation("BarrierApplied", [this] { BarrierApplied(); });
  f.AddOperation("PatientPlacedOnstrecher", [this] { PatientPlacedOnstrecher(); });
  f.AddOperation("StartBarriersProcess", [this] { StartBarriersProcess(); });
  f.AddOperation("ShowCellPhone", [this] { ShowCellPhone(); });
}

}  // namespace game

/*
 * Runs a scene's overlay screens: loading screens with their ad breaks, one dialog at a time, and
 * the pause panel. Scene switches go through StartLoading, which shows a panel, fills the bar and
 * loads the scene when the bar is full. State is mostly read back from the panels themselves, so
 * isPaused and isLoading ask whether a panel is active instead of keeping flags. Pausing and ad
 * breaks change the engine's clock or master volume, and each path out must restore what it
 * changed. OnEscapePressed ties these parts together by closing whatever is on top.
 */
#include "game/core/ui_manager.h"

#include <algorithm>

#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "game/core/ad_hooks.h"
#include "game/core/operations.h"
#include "game/core/sfx_vfx_manager.h"

namespace game {
namespace {

constexpr float kLoadingSeconds = 3.f;
// Both ad delays must stay below kLoadingSeconds, so that the request goes out while the loading
// screen is still up.
constexpr float kSwitchAdDelay = 1.f;
constexpr float kBreakAdDelay = 0.8f;
const engine::Vec3 kClosedDialogScale{0.3f, 0.3f, 1.f};
const engine::Vec3 kDialogPeakScale{1.2f, 1.2f, 1.f};
const engine::Vec3 kOpenDialogScale{1.f, 1.f, 1.f};

void SetMasterVolume(engine::Engine& e, float volume) { e.System<engine::AudioSystem>().SetMasterVolume(volume); }

// Accepts an empty or expired reference, so callers can switch panels that a scene does not have.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void UiManager::OnCreated() { engine::RegisterInstance(instance, this); }

void UiManager::OnSceneStart() { LoadSoundMusicStates(); }

// Calls StepAhead once a frame for the scene named by StartLoading, while the bar fills, and stops
// once it returns true. An empty aheadScene_ means there is nothing to work on.
void UiManager::OnUpdate(float) {
  if (!aheadScene_.empty() && engine().sceneTable().StepAhead(aheadScene_)) aheadScene_.clear();
}

void UiManager::OnAppResumed() {
  // A pause panel, a loading screen's ad break or an ad keep the game silent
  // and give the sound back themselves.
  if (isPaused() || isLoading() || AdIsShowing()) return;
  SetMasterVolume(engine(), SoundSettingVolume());
}

// --- Scene switching ---------------------------------------------------------------

void UiManager::ShowLoadingScreen(engine::GameObject* panel) {
  // The bar is optional: without one the panel still comes up, and FillLoadingBar falls back to a
  // plain timer.
  if (engine::Image* bar = fillBarLoading.Get()) {
    // A second request restarts the bar instead of racing the first to the load.
    engine().tweens().Kill(bar);
    bar->SetFillAmount(0.f);
    // The two loading screens share one bar: it moves onto the one shown.
    engine::GameObject* holder = bar->gameObject()->Parent();
    // The expected nesting is bar, holder, panel. The holder is moved only when it sits directly
    // under one of the two loading panels, so a bar placed elsewhere in a scene stays where it is.
    engine::GameObject* onScreen = holder ? holder->Parent() : nullptr;
    const bool onALoadingScreen = onScreen && (onScreen == LoadingPanel.Get() || onScreen == LoadingPanel2.Get());
    if (panel && onALoadingScreen && onScreen != panel) holder->SetParent(panel, /*keepWorld=*/false);
  }
  if (panel) panel->SetActive(true);
}

// Either way whenFull is due after kLoadingSeconds, so callers can hang the end of the loading on
// it whether or not the scene has a bar.
void UiManager::FillLoadingBar(std::function<void()> whenFull) {
  engine::Image* bar = fillBarLoading.Get();
  if (!bar) {
    Invoke(kLoadingSeconds, std::move(whenFull));
    return;
  }
  engine::FillImage(engine().tweens(), bar, 1.f, {.duration = kLoadingSeconds, .onComplete = std::move(whenFull)});
}

// With ads on, the interstitial is requested after 1 second and the bar is full after 3, when the
// scene is loaded. The banner shown here is hidden by the same callback, so both must follow the
// same flag.
void UiManager::StartLoading(engine::GameObject* panel, const std::string& sceneName, bool showAds, bool banner) {
  ShowLoadingScreen(panel);
  aheadScene_ = sceneName;
  if (showAds) Invoke(kSwitchAdDelay, [this] { ShowAdWithWait(); });
  if (banner) ShowBigBanner();
  // The bar's tween belongs to the engine and not to this component, so the callback holds
  // references and checks that the manager and panel still exist.
  engine::Ref<UiManager> self(this);
  engine::Ref<engine::GameObject> shown(panel);
  FillLoadingBar([self, shown, sceneName, banner] {
    UiManager* ui = self.Get();
    if (!ui) return;
    if (banner) HideBigBanner();
    ui->engine().LoadScene(sceneName);
    // A scene this build doesn't have leaves the child where they were, with
    // the screen theirs again instead of a full loading bar forever. Until
    // every scene of the routes is built, that is where the level ends.
    if (!ui->engine().sceneTable().Find(sceneName)) {
      SetActive(shown, false);
      engine::Log::Notice("The level ends here for now: this build has no " + sceneName + " scene yet");
    }
  });
}

void UiManager::SwitchScene(const std::string& sceneName, bool showAds) {
  StartLoading(LoadingPanel.Get(), sceneName, showAds, true);
}

void UiManager::SwitchSceneWithoutBanner(const std::string& sceneName, bool showAds) {
  StartLoading(LoadingPanel2.Get(), sceneName, showAds, false);
}

// An ad break that stays in the scene: the sound goes off, the ad is requested after 0.8 seconds,
// and at 3 seconds the panel is hidden and the sound restored. Unlike StartLoading it names no
// scene to prepare or load.
void UiManager::CallInterstatialAds() {
  SetMasterVolume(engine(), 0.f);
  ShowLoadingScreen(LoadingPanel.Get());
  Invoke(kBreakAdDelay, [this] { ShowAdWithWait(); });
  ShowBigBanner();
  engine::Ref<UiManager> self(this);
  FillLoadingBar([self] {
    UiManager* ui = self.Get();
    if (!ui) return;
    HideBigBanner();
    SetActive(ui->LoadingPanel, false);
    // The pause panel opened meanwhile keeps the game silent.
    if (!ui->isPaused()) SetMasterVolume(ui->engine(), SoundSettingVolume());
  });
}

void UiManager::ShowAdWithWait() {
  // Logged before the request, so the event counts requests and says nothing about whether an ad
  // was shown.
  engine::Log::Event({{"kind", "interstitial-request"}});
  RequestInterstitial();
}

// --- Dialogs -------------------------------------------------------------------------

void UiManager::OPEN_DIALOGUE(engine::GameObject* dialog) {
  // Calls without a dialog change nothing, so the open dialog stays as it is when a scene leaves
  // one of the dialog references empty.
  if (!dialog) return;
  engine::Tweens& tweens = engine().tweens();
  // CLOSE_DIALOGUE leaves activeDialogue set, so this may be a dialog already closed, or the very
  // one being opened. Resetting its scale to 0.3 lets it grow again the next time.
  if (engine::GameObject* previous = activeDialogue.Get()) {
    // Its closing tweens would otherwise hide the layer under the new dialog.
    tweens.Kill(previous);
    previous->SetActive(false);
    previous->localScale = kClosedDialogScale;
  }
  SetActive(dialogues, true);
  activeDialogue = dialog;
  dialog->SetActive(true);
  if (engine::GameObject* end = dialogeEndPos.Get())
    tweens.MoveY(dialog, end->Position().y, {.duration = 0.5f, .ease = engine::Ease::OutBack});
  engine::Ref<engine::GameObject> target(dialog);
  // Grows to 1.2 and settles at 1.0 in two steps of 0.25 seconds, which together last as long as
  // the 0.5 second slide. The second step is started by the first one's completion, so killing the
  // dialog's tweens in between stops both.
  tweens.Scale(dialog, kDialogPeakScale, {.duration = 0.25f, .onComplete = [target] {
                                            if (engine::GameObject* d = target.Get())
                                              d->engine().tweens().Scale(d, kOpenDialogScale, {.duration = 0.25f});
                                          }});
}

void UiManager::CLOSE_DIALOGUE() {
  engine::GameObject* dialog = activeDialogue.Get();
  if (!dialog) return;
  engine::Tweens& tweens = engine().tweens();
  // An opening still under way would grow the dialog back after it closed.
  tweens.Kill(dialog);
  if (engine::GameObject* start = dialogueStartPos.Get())
    tweens.MoveY(dialog, start->Position().y, {.duration = 0.3f, .ease = engine::Ease::InBack});
  engine::Ref<UiManager> self(this);
  engine::Ref<engine::GameObject> target(dialog);
  // Runs after the two scale steps of 0.15 seconds, just as the 0.3 second slide ends. It hides
  // whatever activeDialogue names at that moment, which is why OPEN_DIALOGUE kills the old
  // dialog's tweens before it changes that field.
  auto hide = [self] {
    UiManager* ui = self.Get();
    if (!ui) return;
    SetActive(ui->activeDialogue, false);
    SetActive(ui->dialogues, false);
  };
  tweens.Scale(dialog, kDialogPeakScale, {.duration = 0.15f, .onComplete = [target, hide] {
                                            if (engine::GameObject* d = target.Get())
                                              d->engine().tweens().Scale(
                                                  d, kClosedDialogScale, {.duration = 0.15f, .onComplete = hide});
                                          }});
}

// --- Pause panel ---------------------------------------------------------------------

void UiManager::OpenPauseDialogue() {
  // The active panel is itself the paused state that isPaused reads. The clock and volume set
  // below are put back by ResumeFromPause, which leaves hiding the panel to its callers.
  SetActive(pausePanel, true);
  ShowBigBanner();
  engine().clock().SetTimeScale(0.f);
  SetMasterVolume(engine(), 0.f);
}

bool UiManager::isPaused() const {
  const engine::GameObject* panel = pausePanel.Get();
  return panel && panel->activeSelf();
}

// The volume is restored before the click is played, or the click would start while the game is
// still muted.
void UiManager::ResumeFromPause() {
  engine().clock().SetTimeScale(1.f);
  SetMasterVolume(engine(), SoundSettingVolume());
  PlayClickSound();
}

void UiManager::OnClickContinue_PauseD() {
  ResumeFromPause();
  HideBigBanner();
  SetActive(pausePanel, false);
}

// Time scale and volume are set on the engine and not on this scene, so they are put back before
// the next scene is asked for.
void UiManager::OnClickHome_PauseD() {
  ResumeFromPause();
  SetActive(pausePanel, false);
  HideBigBanner();
  engine().LoadScene("MainMenu");
}

void UiManager::OnClickLvlSel_PauseD() {
  ResumeFromPause();
  SetActive(pausePanel, false);
  HideBigBanner();
  engine().LoadScene("LevelSelection");
}

void UiManager::ClosePauseGame() { SetActive(pausePanel, false); }

void UiManager::Click_Home_Btn() { engine().LoadScene("LevelSelection"); }

void UiManager::OnClickMainMenu() {
  PlayClickSound();
  engine().LoadScene("MainMenu");
}

// Looks only at the dialog's direct children for an active, clickable CloseBtn. The layer and
// dialog are checked first because activeDialogue still names the last dialog after it has closed.
// Null means there is nothing for Back to press.
engine::Button* UiManager::OpenDialogCloseButton() const {
  const engine::GameObject* layer = dialogues.Get();
  engine::GameObject* dialog = activeDialogue.Get();
  if (!layer || !dialog || !layer->activeInHierarchy() || !dialog->activeSelf()) return nullptr;
  for (size_t i = 0; i < dialog->ChildCount(); ++i) {
    engine::GameObject* child = dialog->Child(i);
    if (child->name == "CloseBtn" && child->activeSelf())
      if (auto* button = child->GetComponent<engine::Button>(); button && button->interactable) return button;
  }
  return nullptr;
}

// --- Celebrations -----------------------------------------------------------------------

void UiManager::HoldAdsForCelebration(float seconds) {
  // Keeps the later end, so a short hold cannot cut a long one: a 5 second hold at time 10 ends at
  // 15, and a 2 second hold at time 12 would end at 14, so 15 stays.
  celebrationEndsAt_ = std::max(celebrationEndsAt_, engine().clock().time() + seconds);
}

// True if any one of three things holds: the level complete panel is in view with no loading
// screen up, a step's cheer still runs, or the time set by HoldAdsForCelebration has not been
// reached.
bool UiManager::celebrationShowing() const {
  // The panel under the loading screen the child asked for with its Next or
  // Home button is over: that screen's interstitial comes in its place.
  const engine::GameObject* panel = levelcompleteDialogue.Get();
  if (panel && panel->activeInHierarchy() && !isLoading()) return true;
  // A step's short cheer is a celebration too, for as long as it lasts.
  if (const SFX_VFXManager* sfx = SFX_VFXManager::instance.Get(); sfx && sfx->CheerUnderWay()) return true;
  return engine().clock().time() < celebrationEndsAt_;
}

// --- Level complete and the offers -------------------------------------------------------

void UiManager::OnClickNextLvlComplete() { SwitchScene("LevelSelection", true); }
void UiManager::OnClickHomeLvlComplete() { SwitchScene("LevelSelection", true); }

// The target is found by component and operation name at run time, so renaming either one
// elsewhere breaks this button without a compile error.
void UiManager::OnClickCrossOfNewRoom() {
  CallOperationOf(gameObject()->scene(), "KidAccident", "LoadTargetScene");
}

void UiManager::OnClickCrossOfNewRoad() { CallOperationOf(gameObject()->scene(), "Garage", "LoadTargetScene"); }

// --- Reference table ---------------------------------------------------------------------

void UiManager::DescribeFields(engine::Fields& f) {
  f.Add("LoadingPanel", LoadingPanel);
  f.Add("LoadingPanel2", LoadingPanel2);
  f.Add("fillBarLoading", fillBarLoading);
  f.Add("pausePanel", pausePanel);
  f.Add("dialogues", dialogues);
  f.Add("levelcompleteDialogue", levelcompleteDialogue);
  f.Add("ambulanceGiftDialogue", ambulanceGiftDialogue);
  f.Add("newRoomDialogue", newRoomDialogue);
  f.Add("newRoadDialogue", newRoadDialogue);
  f.Add("settingsDialogue", settingsDialogue);
  // Optional because it can be empty until OPEN_DIALOGUE first sets it.
  f.Add("activeDialogue", activeDialogue, /*optional=*/true);
  f.Add("dialogueStartPos", dialogueStartPos);
  f.Add("dialogeEndPos", dialogeEndPos);
  f.Add("soundBtn", soundBtn);
  f.Add("musicBtn", musicBtn);
  f.Add("vibBtn", vibBtn);
  f.Add("tapAssistBtn", tapAssistBtn, /*optional=*/true);
  f.Add("parentalGate", parentalGate);
  f.Add("escapeOpensPause", escapeOpensPause);
  f.Add("backButton", backButton, /*optional=*/true);

  // Scripts open a dialog by its place under the dialog layer.
  const engine::GameObject* layer = dialogues.Get();
  // The allowed range is taken from the layer as it is now: four dialogs give 0 to 3, and a
  // missing layer gives 0 to -1, which admits no index.
  f.AddOperation(
      "OPEN_DIALOGUE",
      [this](int index) {
        // Looked up and checked again at call time, since the layer or its children may have
        // changed after the range was worked out.
        engine::GameObject* layer = dialogues.Get();
        if (layer && index >= 0 && static_cast<size_t>(index) < layer->ChildCount())
          OPEN_DIALOGUE(layer->Child(static_cast<size_t>(index)));
      },
      0, layer ? static_cast<int>(layer->ChildCount()) - 1 : -1);
  f.AddOperation("OpenLevelCompleteDialogue", [this] { OPEN_DIALOGUE(levelcompleteDialogue.Get()); });
  f.AddOperation("OpenAmbulanceGiftDialogue", [this] { OPEN_DIALOGUE(ambulanceGiftDialogue.Get()); });
  f.AddOperation("OpenNewRoomDialogue", [this] { OPEN_DIALOGUE(newRoomDialogue.Get()); });
  f.AddOperation("OpenNewRoadDialogue", [this] { OPEN_DIALOGUE(newRoadDialogue.Get()); });
  f.AddOperation("OpenSettingsDialogue", [this] { OPEN_DIALOGUE(settingsDialogue.Get()); });
  f.AddOperation("CLOSE_DIALOGUE", [this] { CLOSE_DIALOGUE(); });
  f.AddOperation("CallInterstatialAds", [this] { CallInterstatialAds(); });
  f.AddOperation("ShowAdWithWait", [this] { ShowAdWithWait(); });
  f.AddOperation("OpenPauseDialogue", [this] { OpenPauseDialogue(); });
  f.AddOperation("OnClickPauseGame", [this] { OnClickPauseGame(); });
  f.AddOperation("OnClickContinue_PauseD", [this] { OnClickContinue_PauseD(); });
  f.AddOperation("OnClickHome_PauseD", [this] { OnClickHome_PauseD(); });
  f.AddOperation("OnClickLvlSel_PauseD", [this] { OnClickLvlSel_PauseD(); });
  f.AddOperation("ClosePauseGame", [this] { ClosePauseGame(); });
  f.AddOperation("Click_Home_Btn", [this] { Click_Home_Btn(); });
  f.AddOperation("OnClickMainMenu", [this] { OnClickMainMenu(); });
  f.AddOperation("OnClickNextLvlComplete", [this] { OnClickNextLvlComplete(); });
  f.AddOperation("OnClickHomeLvlComplete", [this] { OnClickHomeLvlComplete(); });
  f.AddOperation("OnClickCrossOfNewRoom", [this] { OnClickCrossOfNewRoom(); });
  f.AddOperation("OnClickCrossOfNewRoad", [this] { OnClickCrossOfNewRoad(); });
  f.AddOperation("LoadSoundMusicStates", [this] { LoadSoundMusicStates(); });
  f.AddOperation("OnClickSoundOnOff", [this] { OnClickSoundOnOff(); });
  f.AddOperation("OnClickMusicOnOff", [this] { OnClickMusicOnOff(); });
  f.AddOperation("OnClickVibOnOff", [this] { OnClickVibOnOff(); });
  f.AddOperation("OnClickPP", [this] { OnClickPP(); });
  f.AddOperation("OnClickMoreGames", [this] { OnClickMoreGames(); });
  f.AddOperation("OnClickRateGame", [this] { OnClickRateGame(); });
}

// Tests the whole hierarchy, so a panel left active under a hidden parent does not count as
// loading.
bool UiManager::isLoading() const {
  for (const auto& panel : {LoadingPanel, LoadingPanel2})
    if (const engine::GameObject* p = panel.Get(); p && p->activeInHierarchy()) return true;
  return false;
}

// Each press does at most one thing, as the first match returns. With the pause panel open over a
// dialog, the first press resumes the game and the next one closes the dialog, so the order of the
// checks has to follow what lies on top.
void OnEscapePressed(engine::Engine& engine) {
  if (AdIsShowing()) return;
  // The video offer sits over the scene: Back declines it as its cross does.
  if (DeclineRewardedOffer()) return;
  UiManager* ui = UiManager::instance.Get();
  if (!ui) ui = engine.FindObjectOfType<UiManager>();
  if (!ui) return;
  // The pause panel under a loading screen would hold the game with nothing
  // to tap; it ends by itself.
  if (ui->isLoading()) return;
  // Back closes what is on top: the grown-up check, then the pause panel.
  if (ParentalGate* gate = ui->parentalGate.Get(); gate && gate->isAsking()) {
    gate->Cancel();
    return;
  }
  if (ui->isPaused()) {
    ui->OnClickContinue_PauseD();
    return;
  }
  // Clicks the dialog's own button instead of calling CLOSE_DIALOGUE, so whatever that button is
  // wired to also happens. A dialog without a usable button falls through to the checks below.
  if (engine::Button* close = ui->OpenDialogCloseButton()) {
    close->Click();
    return;
  }
  if (engine::Button* back = ui->backButton.Get(); back && back->gameObject()->activeInHierarchy()) {
    back->Click();
    return;
  }
  // Without a pause panel, pausing would stop the clock and mute the game with nothing on screen
  // to resume from.
  if (!ui->escapeOpensPause || !ui->pausePanel) return;
  ui->OpenPauseDialogue();
}

}  // namespace game

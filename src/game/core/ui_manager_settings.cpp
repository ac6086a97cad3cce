// UiManager's settings toggles and outside links.
#include <string>

#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/bg_sound_controller.h"
#include "game/core/services.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/core/ui_manager.h"
#include "game/interaction/tap_to_place.h"

namespace game {
namespace {

// Settings keys store 1 for off; only 0 and 1 mean anything.
constexpr int kOn = 0;
constexpr int kOff = 1;

// The master volume belongs to the audio system as a whole, so muting through it covers the music
// as well as the effects.
void SetMasterVolume(engine::Engine& e, float volume) { e.System<engine::AudioSystem>().SetMasterVolume(volume); }

BgSoundController* Music(engine::Engine& e) { return e.FindObjectOfType<BgSoundController>(); }

// Opens an address from the config through the device service. `what` is used only in the log
// lines; an empty address is logged and never reaches the device.
void OpenAddress(const std::string& address, const char* what) {
  if (address.empty()) {
    engine::Log::Line(std::string("No address for ") + what + " in the config; nothing opens");
    return;
  }
  CallService(GameServices().device, "opening a link", [&](platform::DeviceServices& d) {
    if (!d.OpenUrl(address)) engine::Log::Line(std::string("The device did not open ") + what);
  });
}

}  // namespace

// Any stored value but 1 counts as on here: 0 gives 1.0 and 1 gives 0. LoadSoundMusicStates is
// stricter and leaves the volume alone for values other than 0 and 1.
float SoundSettingVolume() { return ReadStoredKey("sounds") == kOff ? 0.f : 1.f; }

void ShowToggle(engine::GameObject* toggle, bool on) {
  // Children are indexed from 0, so a toggle with two children has no Child(2); three is the least
  // that works. A null or short toggle is logged and left unchanged.
  if (!toggle || toggle->ChildCount() < 3) {
    engine::Log::Line("A settings toggle needs its on and off looks as children 1 and 2");
    return;
  }
  toggle->Child(1)->SetActive(on);
  toggle->Child(2)->SetActive(!on);
}

// Brings the audio and the button looks in line with the stored keys. A value outside 0 and 1
// matches no case, so that setting and its button stay as they are.
void UiManager::LoadSoundMusicStates() {
  switch (ReadStoredKey("sounds")) {
    case kOn:
      SetMasterVolume(engine(), 1.f);
      ShowToggle(soundBtn.Get(), true);
      break;
    case kOff:
      SetMasterVolume(engine(), 0.f);
      ShowToggle(soundBtn.Get(), false);
      break;
    default:
      break;
  }
  switch (ReadStoredKey("music")) {
    case kOn:
      // The music controller is optional: without one in the scene the button still takes its
      // stored look.
      if (BgSoundController* music = Music(engine())) music->PlayMusic();
      ShowToggle(musicBtn.Get(), true);
      break;
    case kOff:
      if (BgSoundController* music = Music(engine())) music->StopMusic();
      ShowToggle(musicBtn.Get(), false);
      break;
    default:
      break;
  }
  // Checked here first because a scene may lack this button, and ShowToggle would log a null
  // toggle as a mistake.
  if (tapAssistBtn) ShowToggle(tapAssistBtn.Get(), TapToPlaceOn());
  switch (ReadStoredKey("vibrations")) {
    case kOn:
      ShowToggle(vibBtn.Get(), true);
      break;
    case kOff:
      WriteStoredKey("vibrations", kOff);
      ShowToggle(vibBtn.Get(), false);
      break;
    default:
      break;
  }
}

// Switches on the old value, stores the opposite, then applies it: with 0 stored, a click writes
// 1, sets the volume to 0 and shows child 2.
void UiManager::OnClickSoundOnOff() {
  switch (ReadStoredKey("sounds")) {
    case kOn:
      WriteStoredKey("sounds", kOff);
      SetMasterVolume(engine(), 0.f);
      ShowToggle(soundBtn.Get(), false);
      break;
    case kOff:
      WriteStoredKey("sounds", kOn);
      SetMasterVolume(engine(), 1.f);
      ShowToggle(soundBtn.Get(), true);
      break;
    default:
      break;
  }
}

void UiManager::OnClickMusicOnOff() {
  switch (ReadStoredKey("music")) {
    case kOff:
      WriteStoredKey("music", kOn);
      if (BgSoundController* music = Music(engine())) music->PlayMusic();
      ShowToggle(musicBtn.Get(), true);
      break;
    case kOn:
      WriteStoredKey("music", kOff);
      if (BgSoundController* music = Music(engine())) music->StopMusic();
      ShowToggle(musicBtn.Get(), false);
      break;
    default:
      break;
  }
}

void UiManager::OnClickVibOnOff() {
  switch (ReadStoredKey("vibrations")) {
    case kOff:
      WriteStoredKey("vibrations", kOn);
      ShowToggle(vibBtn.Get(), true);
      break;
    case kOn:
      WriteStoredKey("vibrations", kOff);
      ShowToggle(vibBtn.Get(), false);
      break;
    default:
      break;
  }
}

void UiManager::OnClickTapAssistOnOff() {
  // The gate may answer after this controller is gone, so the step holds a handle instead of a raw
  // `this`. The setting then still flips; only the button update is skipped.
  const engine::Ref<UiManager> self(this);
  AskGrownUp([self] {
    SetTapToPlace(!TapToPlaceOn());
    if (UiManager* u = self.Get()) ShowToggle(u->tapAssistBtn.Get(), TapToPlaceOn());
  });
}

void UiManager::OpenLink(std::function<void()> step) {
  PlayClickSound();
  AskGrownUp(std::move(step));
}

// Ends in one of three ways: the step runs before this returns, it is dropped with a log line, or
// the gate takes it over. Since it may run later, a step must not capture references to locals.
void UiManager::AskGrownUp(std::function<void()> step) {
  if (!Config().parentalGate) {
    step();
    return;
  }
  ParentalGate* gate = parentalGate.Get();
  if (!gate) {
    // Without its gate nothing for grown-ups opens for a child.
    engine::Log::Line("No parental gate in this scene; what it guards stays closed");
    return;
  }
  gate->Ask(std::move(step));
}

void UiManager::OnClickPP() {
  OpenLink([] { OpenAddress(Config().links.privacyPolicy, "the privacy policy"); });
}

void UiManager::OnClickMoreGames() {
  OpenLink([] { OpenAddress(Config().links.moreGames, "the maker's page"); });
}

void UiManager::OnClickRateGame() {
  OpenLink([] {
    // Written inside the step, so the key is set only once AskGrownUp lets the step run.
    WriteStoredKey("has_rated", 1);
    std::string appId;
    // appId is used right after this call, so the callback has to run before CallService returns;
    // if it does not run, RateUrl gets an empty id.
    CallService(GameServices().device, "reading the application id",
                [&](platform::DeviceServices& d) { appId = d.ApplicationId(); });
    OpenAddress(Config().RateUrl(appId), "the rating page");
  });
}

}  // namespace game

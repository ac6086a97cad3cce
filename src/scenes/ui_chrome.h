#pragma once
// The user interface every gameplay scene carries, built in one place: both
// loading screens with their shared bar, the dialog layer with the
// level-complete dialog, the ambulance gift, the new-room and new-road offers
// and the settings dialog (sound, music and vibration toggles, the three
// outside links behind the grown-up check), the pause panel, the pause button
// and the big-banner place, all wired into the scene's UiManager.
//
// Build it after the scene's own content, so it draws on top:
//
//   scenes::BuildUiChrome(scene, {.pauseButton = true});
//   scenes::AddSoundManager(scene);   // its celebrations go on the chrome
//
// Objects other layers look up by name, under the root "UiChrome":
//   "Celebrations"                      where celebration effects play
//   "Dialogues/NewRoomDialogue/NewRoomLock", ".../NewRoadDialogue/NewRoadLock"
//                                       the offers' lock objects (each holds
//                                       its "WatchVideo" button)
//   "BigBannerPlace"                    where the big banner stands, hidden
#include "engine/object.h"
#include "engine/scene.h"
#include "game/core/parental_gate.h"
#include "game/core/ui_manager.h"

namespace scenes {

struct ChromeOptions {
  // Top-right; Esc opens the pause panel too. The menus go without.
  bool pauseButton = true;
  // Top-left: back to the level selection at once (Click_Home_Btn).
  bool homeButton = false;
  // Top-left, for the menus after the main menu: a house back to the main
  // menu (OnClickMainMenu); Esc and Back press it too.
  bool mainMenuButton = false;
  // Top-right, beside the pause button if there is one: opens the settings.
  bool settingsButton = false;
};

game::UiManager* BuildUiChrome(engine::Scene& scene, ChromeOptions options = {});

// The grown-up check: a question in words and nine big keys, which a reader
// answers at once, and a close button; a hidden full-screen panel "ParentalGate"
// under `root`. The chrome puts one above its settings, the ad layer one above
// the consent form.
game::ParentalGate* BuildParentalGatePanel(engine::GameObject* root);

// Canvas units of the chrome's layout.
inline constexpr float kDialogRestY = -1400.f;  // closed dialogs wait below the screen
inline constexpr float kCornerButtonSide = 150.f;

}  // namespace scenes

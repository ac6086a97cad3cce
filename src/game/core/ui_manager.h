#pragma once
// The scene's user-interface controller: the loading screen between scenes
// (with the interstitial request and the big banner), the dialogs and their
// open and close animations, the pause panel, the level-complete and offer
// buttons, and the settings toggles and outside links. Scene controllers never
// load a scene themselves; they call SwitchScene.
#include <functional>
#include <string>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "game/core/parental_gate.h"

namespace engine {
class Engine;
}

namespace game {

class UiManager : public engine::Component {
  AC_COMPONENT(UiManager)

 public:
  static inline engine::Ref<UiManager> instance;

  engine::Ref<engine::GameObject> LoadingPanel;
  engine::Ref<engine::GameObject> LoadingPanel2;
  engine::Ref<engine::Image> fillBarLoading;
  engine::Ref<engine::GameObject> pausePanel;
  engine::Ref<engine::GameObject> dialogues;
  engine::Ref<engine::GameObject> levelcompleteDialogue;
  engine::Ref<engine::GameObject> ambulanceGiftDialogue;
  engine::Ref<engine::GameObject> newRoomDialogue;
  engine::Ref<engine::GameObject> newRoadDialogue;
  engine::Ref<engine::GameObject> settingsDialogue;
  // The dialog opened last; it stays set after the dialog closes.
  engine::Ref<engine::GameObject> activeDialogue;
  engine::Ref<engine::GameObject> dialogueStartPos;
  engine::Ref<engine::GameObject> dialogeEndPos;
  engine::Ref<engine::GameObject> soundBtn;
  engine::Ref<engine::GameObject> musicBtn;
  engine::Ref<engine::GameObject> vibBtn;
  // The tap-to-place assist's switch, for grown-ups (optional: scenes built
  // before it have none).
  engine::Ref<engine::GameObject> tapAssistBtn;
  // Asks a grown-up before an outside link opens, when the config wants it.
  engine::Ref<ParentalGate> parentalGate;
  // Esc opens the pause panel only in scenes that show a pause button.
  bool escapeOpensPause = true;
  // The scene's way back (the menus' house button); Esc and Back press it.
  engine::Ref<engine::Button> backButton;

  // --- Scene switching ---------------------------------------------------------
  void SwitchScene(const std::string& sceneName, bool showAds);
  void SwitchSceneWithoutBanner(const std::string& sceneName, bool showAds);
  void CallInterstatialAds();
  // Asks the ad layer for an interstitial; logged every time, ads or not.
  void ShowAdWithWait();

  // --- Dialogs -------------------------------------------------------------------
  void OPEN_DIALOGUE(engine::GameObject* dialog);
  void CLOSE_DIALOGUE();

  // --- Pause panel -----------------------------------------------------------------
  void OpenPauseDialogue();
  void OnClickPauseGame() { OpenPauseDialogue(); }
  void OnClickContinue_PauseD();
  void OnClickHome_PauseD();
  void OnClickLvlSel_PauseD();
  void ClosePauseGame();
  bool isPaused() const;
  // A loading screen shows (a scene switch or an ad break).
  bool isLoading() const;
  void Click_Home_Btn();
  // The menus' house button: back to the main menu at once.
  void OnClickMainMenu();
  // The close button of the dialog on screen, if it has one.
  engine::Button* OpenDialogCloseButton() const;

  // --- Celebrations ----------------------------------------------------------------------
  // A celebration plays for this many seconds of game time from now; an
  // interstitial asked for meanwhile waits until it has ended.
  void HoldAdsForCelebration(float seconds);
  // A celebration (a step's cheer included) or the level-complete panel is
  // on screen.
  bool celebrationShowing() const;

  // --- Level complete and the two offers ----------------------------------------------
  void OnClickNextLvlComplete();
  void OnClickHomeLvlComplete();
  void OnClickCrossOfNewRoom();
  void OnClickCrossOfNewRoad();

  // --- Settings and links -----------------------------------------------------------
  void LoadSoundMusicStates();
  void OnClickSoundOnOff();
  void OnClickMusicOnOff();
  void OnClickVibOnOff();
  // Flips the tap-to-place assist once a grown-up has passed the check; a
  // closed or failed check leaves it as it was.
  void OnClickTapAssistOnOff();
  void OnClickPP();
  void OnClickMoreGames();
  void OnClickRateGame();

  void OnCreated() override;
  void OnSceneStart() override;
  // Under a loading screen, the next scene's work done ahead, a step a frame.
  void OnUpdate(float dt) override;
  // The phone gives the sound back on return; the setting decides.
  void OnAppResumed() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  void ShowLoadingScreen(engine::GameObject* panel);
  void FillLoadingBar(std::function<void()> whenFull);
  void StartLoading(engine::GameObject* panel, const std::string& sceneName, bool showAds, bool banner);
  void ResumeFromPause();
  // Plays the click sound, then runs `step` at once or behind the parental gate.
  void OpenLink(std::function<void()> step);
  // Runs `step` behind the parental gate, or at once where the config wants none.
  void AskGrownUp(std::function<void()> step);

  double celebrationEndsAt_ = -1.0;  // scaled seconds
  std::string aheadScene_;  // the scene a loading screen heads to, until its work ahead is done
};

// Esc (and the phone's back button): nothing while a loading screen or an ad
// shows; otherwise closes what is on top: the parental gate, the pause panel
// (as Continue does), a dialog with a close button (as that button does);
// else presses the scene's way back if it has one, or opens its pause panel.
void OnEscapePressed(engine::Engine& engine);

// The master volume the sound setting asks for: 0 while the sound is off,
// else 1. Every path that gives the sound back after a silence uses it.
float SoundSettingVolume();

// Shows the look of a toggle button: child 1 when on, child 2 when off.
void ShowToggle(engine::GameObject* toggle, bool on);

}  // namespace game

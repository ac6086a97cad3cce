/*
 * Builds the interface that lies over a scene: corner buttons, dialogs, the grown-up check, the
 * pause panel, loading screens and the banner's place. Everything hangs under one "UiChrome"
 * canvas whose object also carries the UiManager; the buttons call that manager, and the manager
 * is given references to the panels it has to show and hide. Children of the canvas are created
 * from back to front, so the order of the blocks in BuildUiChrome decides what covers what. The
 * panels start inactive, and ChromeOptions only chooses which corner buttons exist.
 */
#include "scenes/ui_chrome.h"

#include <string>

#include "engine/hint_animation.h"
#include "engine/particles.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "game/core/parental_gate.h"
#include "game/core/pause_btn.h"
#include "game/core/ui_manager.h"
#include "game/interaction/tap_to_place.h"
#include "scenes/canvas.h"
#include "scenes/rewarded_lock.h"
#include "scenes/ui_layout.h"
#include "scenes/ui_parts.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Vec2;

// The cards are shown at 0.9 of their drawn size and the pictures at 0.75, both still 4:3, so
// nothing is distorted.
constexpr Vec2 kCardSize{1080, 810};        // the 1200 x 900 dialog cards
constexpr Vec2 kArtSize{600, 450};          // the 800 x 600 dialog pictures
constexpr float kArtY = 50.f;
constexpr float kDialogButtonY = -280.f;
constexpr float kDialogButtonSide = 190.f;
constexpr Vec2 kCloseCorner{470, 330};      // a card's top-right corner
// At kCloseCorner the button's edges reach 470 + 75 = 545 and 330 + 75 = 405, about the card's
// half size of 540 by 405, so a change to the card size has to move the corner too.
constexpr float kCloseSide = 150.f;
const engine::Color kDim = engine::Color::Hex(0x263238, 0.6f);

// Makes an inactive dialog with its card as the first child. Callers add their art and buttons
// afterwards, so these lie over the card and get their touches before it does.
GameObject* Dialog(GameObject* layer, const std::string& name, const std::string& card) {
  GameObject* d = layer->CreateChild(name);
  d->size = kCardSize;
  d->SetAnchoredPosition({0, kDialogRestY});
  // Built small, at 0.3 of full size, and at the same height as the start marker below; the
  // contents are laid out in full-size units regardless.
  d->localScale = {0.3f, 0.3f, 1.f};
  // The card takes the touches that miss its buttons, so nothing behind the
  // dialog reacts.
  Picture(d, "Card", card, {0, 0}, kCardSize, true);
  d->SetActive(false);
  return d;
}

// The effect is named after its kind, so two of the same kind in one dialog would share a name.
engine::ParticleEffect* DialogEffect(GameObject* dialog, engine::ParticleKind kind, Vec2 at) {
  GameObject* o = dialog->CreateChild(std::string("Effect_") + engine::ParticleKindName(kind));
  o->SetAnchoredPosition(at);
  auto* effect = o->AddComponent<engine::ParticleEffect>(kind);
  effect->settings.unit = 108.f;
  effect->playOnAwake = true;
  return effect;
}

// Builds a two-look switch. It shows the on look at first without reading the setting, and the
// click only calls onClick; it swaps no pictures itself.
GameObject* Toggle(GameObject* parent, const std::string& name, const std::string& onSprite,
                   const std::string& offSprite, Vec2 at, std::function<void()> onClick) {
  constexpr float side = 200.f;
  GameObject* t = parent->CreateChild(name);
  t->SetAnchoredPosition(at);
  t->size = {side, side};
  // Child 0 takes the touch for the whole button; children 1 and 2 are the
  // on and off looks.
  GameObject* hit = t->CreateChild("Hit");
  hit->size = {side, side};
  // Alpha 0 keeps the touch area unseen, and its size stays the same whichever look is showing.
  hit->AddComponent<engine::Image>("", engine::Color{1, 1, 1, 0});
  Picture(t, "On", onSprite, {0, 0}, {side, side});
  Picture(t, "Off", offSprite, {0, 0}, {side, side})->SetActive(false);
  t->AddComponent<engine::Button>()->AddListener(std::move(onClick));
  t->AddComponent<PressBounce>();
  return t;
}

void Pulse(GameObject* o) { o->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse); }

}  // namespace

// Builds the grown-up check under root and returns its gate, which sits on the panel object
// itself. The panel is left inactive, so the gate has to be opened before its keys can be pressed.
game::ParentalGate* BuildParentalGatePanel(GameObject* root) {
  GameObject* gatePanel = ScreenPanel(root, "ParentalGate", "", engine::Color::Hex(0x263238, 0.75f));
  auto* gate = gatePanel->AddComponent<game::ParentalGate>();
  // The key and close callbacks hold this Ref and test it on each press, so a press does nothing
  // once the gate is gone.
  const engine::Ref<game::ParentalGate> gateRef(gate);
  constexpr Vec2 kGateCard{1200, 900};
  Picture(gatePanel, "Card", "dialog_panel.svg", {0, 0}, kGateCard, true);
  // The padlock sits on the card's badge: a locked card, for grown-ups.
  Picture(gatePanel, "Lock", "lock_badge.svg", {0, 390}, {150, 150});
  // Adds a centred line of dark text at height y and returns it, so that the caller can keep the
  // one whose words change.
  auto label = [&](const std::string& name, const std::string& text, float y, float fontSize) {
    GameObject* o = gatePanel->CreateChild(name);
    o->SetAnchoredPosition({0, y});
    // The box is 1.4 times the font size high, which leaves room above and below the letters: size
    // 50 gets a box of 70.
    o->size = {1120, fontSize * 1.4f};
    auto* t = o->AddComponent<engine::Text>(text, fontSize);
    t->color = engine::Color::Hex(0x263238);
    return t;
  };
  label("Heading", "For grown-ups", 255, 46);
  // Four digits in words fit on one line.
  gate->instruction = label("Instruction", "", 180, 50);
  constexpr float kKeySide = 150.f, kKeyPitch = 170.f;
  for (int digit = 1; digit <= 9; ++digit) {
    // Three keys to a row, with 1 to 3 on top. Digit 6 gives row 5 / 3 = 1 and column 5 % 3 = 2,
    // so it lands at x = 170, y = 45 - 170 = -125. There is no 0 key, so a question that needs a 0
    // could not be answered.
    const int row = (digit - 1) / 3, column = (digit - 1) % 3;
    engine::Button* key = PictureButton(gatePanel, "Key_" + std::to_string(digit), "gate_key.svg",
                                        {(column - 1) * kKeyPitch, 45 - row * kKeyPitch}, kKeySide, [gateRef, digit] {
                                          if (game::ParentalGate* g = gateRef.Get()) g->Press(digit);
                                        });
    // The digit is text over the key picture, raised 6 units from the key's centre.
    GameObject* face = key->gameObject()->CreateChild("Digit");
    face->SetAnchoredPosition({0, 6});
    face->size = {kKeySide, kKeySide};
    face->AddComponent<engine::Text>(std::to_string(digit), 96.f)->color = engine::Color::Hex(0xFFFFFF);
  }
  PictureButton(gatePanel, "CloseBtn", "btn_close.svg", {522, 367}, kCloseSide, [gateRef] {
    if (game::ParentalGate* g = gateRef.Get()) g->Cancel();
  });
  gatePanel->SetActive(false);
  return gate;
}

game::UiManager* BuildUiChrome(engine::Scene& scene, ChromeOptions options) {
  GameObject* root = AddCanvas(scene, "UiChrome");
  auto* ui = root->AddComponent<game::UiManager>();
  // The callbacks below copy this raw pointer and use it unchecked. That relies on the buttons not
  // outliving the manager, whose object is their ancestor.
  game::UiManager* u = ui;
  // Tied to the same option as the button, so a scene without a pause button does not offer the
  // pause through Escape either.
  ui->escapeOpensPause = options.pauseButton;

  // AddSoundManager looks this layer up by the path "UiChrome/Celebrations". If either name
  // changes, the effects land on a root of their own, sized for the world instead of the canvas.
  // As the first child it lies under the rest of the chrome.
  root->CreateChild("Celebrations");

  // The glow on a tool the tap-to-place assist holds picked: over the scene,
  // under every panel and dialog.
  GameObject* assist = root->CreateChild("TapToPlace");
  GameObject* glow = assist->CreateChild("PickedGlow");
  glow->size = {260, 260};
  Picture(glow, "Ring", "tool_selected_ring.svg", {0, 0}, {260, 260});
  glow->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse);
  glow->SetActive(false);
  // The assist goes on the parent because the glow itself starts inactive; the parent stays
  // active.
  assist->AddComponent<game::TapToPlaceAssist>()->glow = glow;

  // --- Corner buttons: top corners only, the bottom ones are for resting wrists.
  const float inset = kCornerButtonSide / 2 + 40.f;
  if (options.homeButton) {
    engine::Button* home = PictureButton(root, "HomeBtn", "btn_home.svg", {}, kCornerButtonSide,
                                         [u] { u->Click_Home_Btn(); });
    home->gameObject()->AddComponent<EdgeAnchor>(Vec2{-1, 1}, Vec2{inset, -inset});
  }
  // Takes the same top left place as the home button above, so a scene should ask for one of the
  // two; with both, this one would cover the other. Only this one is handed to the manager as
  // backButton.
  if (options.mainMenuButton) {
    engine::Button* home = PictureButton(root, "MainMenuBtn", "btn_home.svg", {}, kCornerButtonSide,
                                         [u] { u->OnClickMainMenu(); });
    home->gameObject()->AddComponent<EdgeAnchor>(Vec2{-1, 1}, Vec2{inset, -inset});
    ui->backButton = home;
  }
  float rightInset = inset;
  if (options.pauseButton) {
    GameObject* pause = root->CreateChild("PauseBtn");
    pause->size = {kCornerButtonSide, kCornerButtonSide};
    pause->AddComponent<engine::Image>("btn_pause.svg")->preserveAspect = true;
    auto* pauseBtn = pause->AddComponent<game::PauseBtn>();
    pause->AddComponent<engine::Button>()->AddListener([pauseBtn] { pauseBtn->OnClickPause(); });
    pause->AddComponent<PressBounce>();
    pause->AddComponent<EdgeAnchor>(Vec2{1, 1}, Vec2{-rightInset, -inset});
    // Moves the next right-hand button one button width and a gap of 40 to the left. Without a
    // pause button the settings button gets the corner itself.
    rightInset += kCornerButtonSide + 40.f;
  }

  // --- Dialogs.
  GameObject* layer = ScreenPanel(root, "Dialogues", "", kDim);
  ui->dialogues = layer;
  GameObject* startPos = layer->CreateChild("DialogueStartPos");
  // The start marker matches the height at which Dialog() places each dialog; the end marker below
  // is the middle of the screen.
  startPos->SetAnchoredPosition({0, kDialogRestY});
  ui->dialogueStartPos = startPos;
  GameObject* endPos = layer->CreateChild("DialogueEndPos");
  endPos->SetAnchoredPosition({0, 0});
  ui->dialogeEndPos = endPos;

  GameObject* complete = Dialog(layer, "LevelCompleteDialogue", "dialog_panel.svg");
  Picture(complete, "Art", "dialog_level_complete.svg", {0, kArtY}, kArtSize);
  PictureButton(complete, "HomeBtn", "btn_home.svg", {-170, kDialogButtonY}, kDialogButtonSide,
                [u] { u->OnClickHomeLvlComplete(); });
  // Only the button that leads onward pulses; the way home beside it stays still.
  Pulse(PictureButton(complete, "NextBtn", "btn_next.svg", {170, kDialogButtonY}, kDialogButtonSide,
                      [u] { u->OnClickNextLvlComplete(); })
            ->gameObject());
  DialogEffect(complete, engine::ParticleKind::Stars, {0, 200});
  ui->levelcompleteDialogue = complete;

  GameObject* gift = Dialog(layer, "AmbulanceGiftDialogue", "dialog_panel.svg");
  Picture(gift, "Art", "dialog_ambulance_gift.svg", {0, kArtY}, kArtSize);
  Pulse(PictureButton(gift, "OkBtn", "btn_ok.svg", {0, kDialogButtonY}, kDialogButtonSide,
                      [u] { u->CLOSE_DIALOGUE(); })
            ->gameObject());
  DialogEffect(gift, engine::ParticleKind::Sparkles, {0, kArtY});
  ui->ambulanceGiftDialogue = gift;

  // Builds one offer dialog. The two offers differ only in their names, picture, lock kind and the
  // handler for the close button.
  auto offer = [&](const std::string& name, const std::string& art, const std::string& lockName, LockKind kind,
                   std::function<void()> close) {
    GameObject* d = Dialog(layer, name, "dialog_panel.svg");
    Picture(d, "Art", art, {0, kArtY}, kArtSize);
    // The rewarded lock of the offer: its watch-video button asks for the ad,
    // and the reward opens the road or room and lets the scene go on.
    GameObject* lock = d->CreateChild(lockName);
    lock->size = {kDialogButtonSide + 30, kDialogButtonSide + 30};
    // The lock behaviour sits on an object without a picture of its own; the button is its child,
    // so both go when the lock object is removed.
    const engine::Ref<game::RewardedLock> behaviour(AddLockBehaviour(lock, kind));
    Pulse(PictureButton(lock, "WatchVideo", "watch_video.svg", {0, kDialogButtonY}, kDialogButtonSide + 30,
                        [behaviour] {
                          if (game::RewardedLock* l = behaviour.Get()) l->OfferVideo();
                        })
              ->gameObject());
    PictureButton(d, "CloseBtn", "btn_close.svg", kCloseCorner, kCloseSide, std::move(close));
    return d;
  };
  // Closing an offer calls a handler of its own instead of the CLOSE_DIALOGUE that the gift and
  // settings dialogs use.
  ui->newRoomDialogue = offer("NewRoomDialogue", "dialog_new_room.svg", "NewRoomLock", LockKind::NewRoom,
                              [u] { u->OnClickCrossOfNewRoom(); });
  ui->newRoadDialogue = offer("NewRoadDialogue", "dialog_new_road.svg", "NewRoadLock", LockKind::NewRoad,
                              [u] { u->OnClickCrossOfNewRoad(); });

  GameObject* settings = Dialog(layer, "SettingsDialogue", "settings_panel.svg");
  // The four switches stand 240 apart, from -360 to 360; at 200 wide, that leaves 40 between
  // neighbours.
  ui->soundBtn = Toggle(settings, "SoundBtn", "toggle_sound_on.svg", "toggle_sound_off.svg", {-360, 90},
                        [u] { u->OnClickSoundOnOff(); });
  ui->musicBtn = Toggle(settings, "MusicBtn", "toggle_music_on.svg", "toggle_music_off.svg", {-120, 90},
                        [u] { u->OnClickMusicOnOff(); });
  ui->vibBtn = Toggle(settings, "VibBtn", "toggle_vibration_on.svg", "toggle_vibration_off.svg", {120, 90},
                      [u] { u->OnClickVibOnOff(); });
  // The tap-to-place assist: a finger tapping, with the grown-up check's
  // padlock on its rim, since only a grown-up past the check switches it.
  GameObject* assistBtn = Toggle(settings, "TapAssistBtn", "toggle_tap_assist_on.svg", "toggle_tap_assist_off.svg",
                                 {360, 90}, [u] { u->OnClickTapAssistOnOff(); });
  // Added after Toggle() has made its three children, so it becomes child 3 and the fixed places 0
  // to 2 stay as they are.
  Picture(assistBtn, "Lock", "lock_badge.svg", {72, 72}, {84, 84});
  ui->tapAssistBtn = assistBtn;
  PictureButton(settings, "PrivacyBtn", "btn_privacy.svg", {-300, -200}, 160, [u] { u->OnClickPP(); });
  PictureButton(settings, "MoreGamesBtn", "btn_more_games.svg", {0, -200}, 160, [u] { u->OnClickMoreGames(); });
  PictureButton(settings, "RateBtn", "btn_rate.svg", {300, -200}, 160, [u] { u->OnClickRateGame(); });
  PictureButton(settings, "CloseBtn", "btn_close.svg", kCloseCorner, kCloseSide, [u] { u->CLOSE_DIALOGUE(); });
  ui->settingsDialogue = settings;
  // The layer is inactive on top of each dialog being inactive, so a dialog is seen only when both
  // are switched on.
  layer->SetActive(false);

  if (options.settingsButton) {
    // The dialog is fetched from the manager at the tap, not captured when the button is built.
    engine::Button* open = PictureButton(root, "SettingsBtn", "btn_settings.svg", {}, kCornerButtonSide,
                                         [u] { u->OPEN_DIALOGUE(u->settingsDialogue.Get()); });
    // With half a button plus 40 as the inset, the button's edge is 40 from the screen's side;
    // next to a pause button the gap between the two is 40 as well.
    open->gameObject()->AddComponent<EdgeAnchor>(Vec2{1, 1}, Vec2{-rightInset, -inset});
    // Corner buttons stay under the dialogs.
    open->gameObject()->SetSiblingIndex(layer->SiblingIndex());
  }

  // --- The grown-up check, above the settings it guards.
  ui->parentalGate = BuildParentalGatePanel(root);

  // --- Pause panel.
  GameObject* pausePanel = ScreenPanel(root, "PausePanel", "", kDim);
  // This card takes touches as the dialog cards do, so a tap between the buttons stops at it.
  Picture(pausePanel, "Card", "pause_panel.svg", {0, 0}, {900, 720}, true);
  PictureButton(pausePanel, "HomeBtn", "btn_home.svg", {-260, -60}, 190, [u] { u->OnClickHome_PauseD(); });
  Pulse(PictureButton(pausePanel, "ContinueBtn", "btn_continue.svg", {0, -40}, 250,
                      [u] { u->OnClickContinue_PauseD(); })
            ->gameObject());
  PictureButton(pausePanel, "LevelSelectBtn", "btn_level_select.svg", {260, -60}, 190,
                [u] { u->OnClickLvlSel_PauseD(); });
  pausePanel->SetActive(false);
  ui->pausePanel = pausePanel;

  // --- Loading screens, over everything but the banner.
  GameObject* loading = ScreenPanel(root, "LoadingPanel", "bg_loading_1.svg");
  // The ambulance rocks along the road while the bar fills in the sky.
  GameObject* ambulance = Picture(loading, "Ambulance", "ambulance_1.svg", {0, -290}, {640, 400});
  ambulance->AddComponent<engine::HintAnimation>(engine::HintKind::Wiggle)->amount = 3.f;
  GameObject* bar = Picture(loading, "LoadingBar", "loading_bar_frame.svg", {0, 150}, {1000, 140});
  // The fill has the frame's exact size and lies over it as its child, so the fill amount alone
  // decides how much of it shows.
  GameObject* fill = Picture(bar, "Fill", "loading_bar_fill.svg", {0, 0}, {1000, 140});
  auto* fillImage = fill->GetComponent<engine::Image>();
  fillImage->fillMethod = engine::FillMethod::Horizontal;
  fillImage->fillOrigin = engine::FillOrigin::Left;
  // Starts empty, so the bar does not flash full when the panel is first shown; the manager moves
  // it later through fillBarLoading.
  fillImage->SetFillAmount(0.f);
  ui->fillBarLoading = fillImage;
  loading->SetActive(false);
  ui->LoadingPanel = loading;

  // This second screen has no bar and gives the manager no progress to move; the pulsing logo is
  // its only motion.
  GameObject* loading2 = ScreenPanel(root, "LoadingPanel2", "bg_loading_2.svg");
  Pulse(Picture(loading2, "Logo", "logo_ambulance.svg", {0, -170}, {560, 420}));
  loading2->SetActive(false);
  ui->LoadingPanel2 = loading2;

  // Shown by the ad layer with the loading screens and the pause panel; at the
  // left, clear of the pause buttons and the loading bar.
  GameObject* banner = Picture(root, "BigBannerPlace", "banner_big_placeholder.svg", {}, {420, 350});
  // Anchored to the left edge at mid height. The centre is 250 in and half the width is 210, so
  // the banner starts 40 from the edge.
  banner->AddComponent<EdgeAnchor>(Vec2{-1, 0}, Vec2{250, 60});
  AdMark(banner, {-138, 121}, 60);
  // Hidden until it is asked for. As the last child of the canvas it lies over the pause panel and
  // both loading screens, so anything added to root after it would cover it.
  banner->SetActive(false);
  return ui;
}

}  // namespace scenes

// The sound, music and vibration settings: applied at scene start and flipped
// by their toggles. Only the stored values 0 and 1 mean anything.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/ads/stand_in_ad_panel.h"
#include "game/core/bg_sound_controller.h"
#include "game/interaction/tap_to_place.h"
#include "platform/ad_stand_in.h"
#include "ui_fixture.h"

namespace core_test {
namespace {

// LookOf gives Untouched when the On and Off children are both hidden, which is how UiFixture
// builds a toggle, or both shown. A toggle that no setting has reached yet therefore reads as
// Untouched.
enum class Look { On, Off, Untouched };

class SettingsFixture : public UiFixture {
 protected:
  SettingsFixture() {
    engine::GameObject* musicObject = Make("Music");
    auto* source = musicObject->AddComponent<engine::AudioSource>();
    source->SetClip(engine::ClipLibrary::Make("music", "music_loop.wav", 12.8f));
    music = musicObject->AddComponent<game::BgSoundController>();
  }
  Look LookOf(const engine::Ref<engine::GameObject>& toggle) {
    if (IsOn(toggle)) return Look::On;
    if (IsOff(toggle)) return Look::Off;
    return Look::Untouched;
  }
  game::BgSoundController* music = nullptr;

 public:
  // For the table of paths below.
  using UiFixture::audio;
  using UiFixture::engine;
  using UiFixture::Seconds;
  using UiFixture::ui;
};

// The stored numbers are inverted: 0 is on and 1 is off. Each row gives what one value, written to
// all three keys, must lead to.
struct StartCase {
  int stored;
  float volume;        // master volume after the start
  Look look;           // of all three toggles
  bool musicPlays;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << "stored " << c.stored; }

class SettingsAtSceneStart : public SettingsFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SettingsAtSceneStart, AppliesTheStoredValues) {
  const StartCase c = GetParam();
  // The values must be in place before Start, since its first frame is what applies them.
  for (const char* key : {"sounds", "music", "vibrations"}) services.prefs.SetInt(key, c.stored);
  audio().SetMasterVolume(0.5f);  // a value no setting gives, to see whether one was applied
  Start();
  EXPECT_FLOAT_EQ(masterVolume(), c.volume);
  EXPECT_EQ(LookOf(ui->soundBtn), c.look);
  EXPECT_EQ(LookOf(ui->musicBtn), c.look);
  EXPECT_EQ(LookOf(ui->vibBtn), c.look);
  EXPECT_EQ(music->isPlaying(), c.musicPlays);
  // The start must not tidy up an odd value: a stored 2 or -1 is still there afterwards. The
  // default of -99 is no row's value, so a key that had gone missing would fail the check.
  EXPECT_EQ(services.prefs.GetInt("vibrations", -99), c.stored);
}

// For a stored 2 the volume stays at the 0.5 set by the test and the toggles keep both children
// hidden. The music is silent too, so it needs exactly 0 to start, not just anything other than 1.
INSTANTIATE_TEST_SUITE_P(StoredValues, SettingsAtSceneStart,
                         ::testing::Values(StartCase{0, 1.f, Look::On, true}, StartCase{1, 0.f, Look::Off, false},
                                           StartCase{2, 0.5f, Look::Untouched, false},
                                           StartCase{-1, 0.5f, Look::Untouched, false}));

// No key is written here, so a missing value has to act like a stored 0.
TEST_F(SettingsFixture, FreshInstallHasEverythingOn) {
  Start();
  EXPECT_FLOAT_EQ(masterVolume(), 1.f);
  EXPECT_TRUE(IsOn(ui->soundBtn));
  EXPECT_TRUE(IsOn(ui->musicBtn));
  EXPECT_TRUE(IsOn(ui->vibBtn));
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(SettingsFixture, VibrationOffIsWrittenAgainAtSceneStart) {
  services.prefs.SetInt("vibrations", 1);
  // Keeps the test's own write out of the count. A single entry then also shows that the start
  // writes neither the sound key nor the music key.
  log.Clear();
  Start();
  const auto writes = log.Events("pref");
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0]["key"], "vibrations");
  EXPECT_EQ(writes[0]["value"], 1);
}

// One press of one toggle. In look, Untouched means no change from what the start showed, not that
// the toggle must read as Untouched.
struct ToggleCase {
  const char* name;
  const char* key;
  // A plain function rather than a member pointer: GCC 12's UB sanitizer
  // misreads calls through member pointers kept in parameter tables.
  void (*press)(game::UiManager&);
  engine::Ref<engine::GameObject> game::UiManager::*toggle;
  int before;
  int after;  // stored after the press
  Look look;  // after the press
};

void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

class TogglePress : public SettingsFixture, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(TogglePress, FlipsOnlyZeroAndOne) {
  const ToggleCase c = GetParam();
  services.prefs.SetInt(c.key, c.before);
  Start();
  // Read after Start, since the start already sets the look from the stored value. With 0 the
  // toggle goes from On to Off; with 3 it starts Untouched and must still be so after the press.
  const Look lookBefore = LookOf(ui->*c.toggle);
  c.press(*ui);
  EXPECT_EQ(services.prefs.GetInt(c.key, -99), c.after);
  EXPECT_EQ(LookOf(ui->*c.toggle), c.look == Look::Untouched ? lookBefore : c.look);
  for (const auto& e : log.Events("sound")) EXPECT_NE(e["clip"], "click_sound_1") << "toggles play no click";
}

using U = game::UiManager;
// Three rows for each key: 0 becomes 1 and shows off, 1 becomes 0 and shows on, and a value
// outside the pair (3, 7 or -2) stays as stored.
INSTANTIATE_TEST_SUITE_P(
    Toggles, TogglePress,
    ::testing::Values(ToggleCase{"SoundOff", "sounds", [](game::UiManager& u) { u.OnClickSoundOnOff(); }, &U::soundBtn, 0, 1, Look::Off},
                      ToggleCase{"SoundOn", "sounds", [](game::UiManager& u) { u.OnClickSoundOnOff(); }, &U::soundBtn, 1, 0, Look::On},
                      ToggleCase{"SoundOther", "sounds", [](game::UiManager& u) { u.OnClickSoundOnOff(); }, &U::soundBtn, 3, 3, Look::Untouched},
                      ToggleCase{"MusicOff", "music", [](game::UiManager& u) { u.OnClickMusicOnOff(); }, &U::musicBtn, 0, 1, Look::Off},
                      ToggleCase{"MusicOn", "music", [](game::UiManager& u) { u.OnClickMusicOnOff(); }, &U::musicBtn, 1, 0, Look::On},
                      ToggleCase{"MusicOther", "music", [](game::UiManager& u) { u.OnClickMusicOnOff(); }, &U::musicBtn, 7, 7, Look::Untouched},
                      ToggleCase{"VibOff", "vibrations", [](game::UiManager& u) { u.OnClickVibOnOff(); }, &U::vibBtn, 0, 1, Look::Off},
                      ToggleCase{"VibOn", "vibrations", [](game::UiManager& u) { u.OnClickVibOnOff(); }, &U::vibBtn, 1, 0, Look::On},
                      ToggleCase{"VibOther", "vibrations", [](game::UiManager& u) { u.OnClickVibOnOff(); }, &U::vibBtn, -2, -2, Look::Untouched}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFixture, SoundToggleSetsTheMasterVolumeAtOnce) {
  Start();
  // No frame runs between press and check, so the volume has to change inside the click handler
  // itself.
  ui->OnClickSoundOnOff();
  EXPECT_FLOAT_EQ(masterVolume(), 0.f);
  ui->OnClickSoundOnOff();
  EXPECT_FLOAT_EQ(masterVolume(), 1.f);
}

TEST_F(SettingsFixture, MusicToggleStopsAndStartsTheMusic) {
  Start();
  ui->OnClickMusicOnOff();
  EXPECT_FALSE(music->isPlaying());
  ui->OnClickMusicOnOff();
  EXPECT_TRUE(music->isPlaying());
}

// Runs on the plain UiFixture, which has no BgSoundController, so the handler must cope with
// finding none and still store 1 and show off.
TEST_F(UiFixture, MusicToggleInASceneWithoutMusicOnlyStoresAndShows) {
  Start();
  ui->OnClickMusicOnOff();
  EXPECT_EQ(services.prefs.GetInt("music", 0), 1);
  EXPECT_TRUE(IsOff(ui->musicBtn));
}

TEST_F(SettingsFixture, SoundOffStaysOffInTheNextScene) {
  Start();
  ui->OnClickSoundOnOff();
  ui->OnClickVibOnOff();
  audio().SetMasterVolume(1.f);  // the pause panel's continue, say
  ui->LoadSoundMusicStates();    // what the next scene's start does
  EXPECT_FLOAT_EQ(masterVolume(), 0.f);
}

// The tap-to-place assist is off on a fresh install, and only a grown-up
// who answers the check switches it; whatever else happens to the check
// leaves it as it was.
struct AssistCase {
  const char* name;
  void (*answer)(game::ParentalGate&);
  bool flips;
};

void PrintTo(const AssistCase& c, std::ostream* os) { *os << c.name; }

class TapAssistSwitch : public SettingsFixture, public ::testing::WithParamInterface<std::tuple<AssistCase, bool>> {
 public:
  using UiFixture::gate;
};

TEST_P(TapAssistSwitch, ChangesOnlyBehindTheGrownUpCheck) {
  const auto& [c, wasOn] = GetParam();
  // The off case writes nothing, so the key is missing and stored is -1. After a refused answer it
  // must read -1 again, which shows that a refusal does not even write a 0.
  if (wasOn) game::SetTapToPlace(true);
  const int stored = services.prefs.GetInt(game::kTapToPlaceKey, -1);
  Start();
  EXPECT_EQ(LookOf(ui->tapAssistBtn), wasOn ? Look::On : Look::Off);
  ui->OnClickTapAssistOnOff();
  ASSERT_TRUE(gate->isAsking()) << "the switch asks a grown-up first";
  EXPECT_EQ(game::TapToPlaceOn(), wasOn) << "and changes nothing before the answer";
  c.answer(*gate);
  // The right code turns on into off and off into on; the other answers keep wasOn. This key
  // counts the plain way, 1 for on and 0 for off, opposite to sounds, music and vibrations.
  const bool now = c.flips ? !wasOn : wasOn;
  EXPECT_EQ(game::TapToPlaceOn(), now);
  EXPECT_EQ(services.prefs.GetInt(game::kTapToPlaceKey, -1), c.flips ? (now ? 1 : 0) : stored);
  EXPECT_EQ(LookOf(ui->tapAssistBtn), now ? Look::On : Look::Off);
  EXPECT_FALSE(gate->isAsking());
  // The next scene starts the way the switch was left.
  ui->LoadSoundMusicStates();
  EXPECT_EQ(LookOf(ui->tapAssistBtn), now ? Look::On : Look::Off);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TapAssistSwitch,
    ::testing::Combine(::testing::Values(AssistCase{"TheAskedCode",
                                                    [](game::ParentalGate& g) {
                                                      // Works on a copy, so whatever a press does to the
                                                      // gate's own code cannot disturb the loop.
                                                      const std::vector<int> code = g.code();
                                                      for (int digit : code) g.Press(digit);
                                                    },
                                                    true},
                                         AssistCase{"AWrongKey",
                                                    [](game::ParentalGate& g) {
                                                      // Finds the smallest digit from 1 up that is not the
                                                      // first one asked: 2 when the code starts with 1,
                                                      // otherwise 1. A single wrong key must end the
                                                      // check, as isAsking is expected to be false after
                                                      // the answer.
                                                      int wrong = 1;
                                                      while (g.code()[0] == wrong) ++wrong;
                                                      g.Press(wrong);
                                                    },
                                                    false},
                                         AssistCase{"ThreeOfFourThenClosed",
                                                    [](game::ParentalGate& g) {
                                                      const std::vector<int> code = g.code();
                                                      // Three right digits leave the code unfinished, so
                                                      // closing now must count as a refusal.
                                                      for (int i = 0; i < 3; ++i) g.Press(code[i]);
                                                      g.Cancel();
                                                    },
                                                    false}),
                       ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "WhileOn" : "WhileOff");
    });

TEST_F(SettingsFixture, TheTapAssistSwitchStaysShutWhileTheCheckRestsAfterAMiss) {
  Start();
  ui->OnClickTapAssistOnOff();
  int wrong = 1;
  while (gate->code()[0] == wrong) ++wrong;
  gate->Press(wrong);
  // No time passes after the miss, so the check is still resting and this second click must not
  // bring it up again.
  ui->OnClickTapAssistOnOff();
  EXPECT_FALSE(gate->isAsking());
  EXPECT_FALSE(game::TapToPlaceOn());
}

// Every path that gives the sound back after a silence honours the setting:
// with the sound off it stays off, with it on it comes back.
struct RestoreCase {
  const char* name;
  std::function<void(SettingsFixture&)> path;
};

void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class SoundRestore : public SettingsFixture, public ::testing::WithParamInterface<std::tuple<RestoreCase, bool>> {};

TEST_P(SoundRestore, HonoursTheSoundSetting) {
  const auto& [c, soundOn] = GetParam();
  // Set before Start, so the volume is already right when the path begins. The path must then end
  // at 1 or 0 as the setting says, not at a level it saved or forced.
  services.prefs.SetInt("sounds", soundOn ? 0 : 1);
  Start();
  c.path(*this);
  EXPECT_FLOAT_EQ(masterVolume(), soundOn ? 1.f : 0.f) << c.name;
}

// An interstitial stand-in on screen and closed by the child.
void ShowAndCloseAnAd(SettingsFixture& f) {
  platform::StandInAdSettings settings;
  settings.mode = platform::StandInMode::Fill;
  auto runtime = std::make_shared<platform::StandInAdRuntime>(settings);
  // UiFixture builds no ad panel, so one is added to the interface's object here. It gets the
  // runtime before anything is presented, and the close goes through the panel's own button
  // handler.
  auto* panel = f.ui->gameObject()->AddComponent<game::StandInAdPanel>();
  panel->Attach(runtime);
  runtime->Present({.kind = platform::StandInScreen::Kind::Interstitial, .network = "mediation"}, {});
  runtime->Advance(6);
  panel->OnClickClose();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SoundRestore,
    ::testing::Combine(
        ::testing::Values(
            RestoreCase{"AdBreakLoadingBarEnds", [](SettingsFixture& f) {
                          f.ui->CallInterstatialAds();
                          // The break's bar runs for about 3 seconds, so 3.2 takes the test past
                          // its end, where the sound is given back.
                          f.Seconds(3.2);
                        }},
            RestoreCase{"PausePanelContinue", [](SettingsFixture& f) {
                          f.ui->OpenPauseDialogue();
                          f.ui->OnClickContinue_PauseD();
                        }},
            RestoreCase{"AdClosed", ShowAndCloseAnAd},
            RestoreCase{"AdClosedDuringAnAdBreak", [](SettingsFixture& f) {
                          // Two restores overlap here: the ad closes while the bar is still
                          // filling, then the bar ends. Neither may bring back sound that is
                          // switched off.
                          f.ui->CallInterstatialAds();
                          ShowAndCloseAnAd(f);
                          f.Seconds(3.2);
                        }},
            RestoreCase{"SceneLoad", [](SettingsFixture& f) {
                          // Half volume matches neither expected result, so a path that did
                          // nothing would fail with the sound on and with it off.
                          f.audio().SetMasterVolume(0.5f);
                          f.ui->OnSceneStart();
                        }},
            RestoreCase{"AppResumed", [](SettingsFixture& f) {
                          f.audio().SetMasterVolume(0.5f);  // what the phone gave back
                          f.engine.NotifyAppResumed();
                        }}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "SoundOn" : "SoundOff");
    });

}  // namespace
}  // namespace core_test

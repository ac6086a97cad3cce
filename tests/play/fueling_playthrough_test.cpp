// The fuel stop played by a finger on the real scene: the nozzle let go on
// the way and springing back, carried into the filler, three taps on the
// pump's button with taps and a lift of the nozzle in the middle of a pour,
// and the drive off to the car accident.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/interaction/home_flight.h"
#include "engine/easing.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "game/accident/ambulance.h"
#include "game/core/game_manager.h"
#include "game/workshop/fuel_handle_drag.h"
#include "game/workshop/fueling.h"
#include "play/workshop_finger.h"

namespace play {
namespace {

using engine::GameObject;
using engine::Vec2;

struct Run {
  const char* name;
  int width, height;
  int ambulance, siren;
  int tyre;  // -1: no tyre chosen in the workshop since the start
};

void PrintTo(const Run& r, std::ostream* os) { *os << r.name; }

class FuelingPlaythrough : public ::testing::TestWithParam<Run>, public WorkshopFinger {
 protected:
  FuelingPlaythrough() : WorkshopFinger(GetParam().width, GetParam().height) {
    game::GameManager& gm = game::GameManager::Instance();
    gm.selectedLevel = 2;
    gm.selAmbulance = GetParam().ambulance;
    gm.selSiren = GetParam().siren;
    if (GetParam().tyre >= 0) {
      gm.hasUsedCustomSirenNTyres = true;
      gm.selTyres = GetParam().tyre;
    }
  }
};

TEST_P(FuelingPlaythrough, FromThePumpToTheAccident) {
  ASSERT_TRUE(engine.LoadSceneNow("Fueling"));
  engine::Ref<game::Fueling> pump(engine.FindObjectOfType<game::Fueling>(true));
  ASSERT_TRUE(pump);
  Frame();

  // The chosen ambulance, wearing the chosen siren, drives up to the pump.
  game::Ambulance* ambulance = pump->ambulance();
  ASSERT_NE(ambulance, nullptr);
  EXPECT_EQ(pump->selAmbualance.Get(), pump->allAmbulances[GetParam().ambulance].Get());
  for (size_t i = 0; i < pump->allAmbulances.size(); ++i)
    EXPECT_EQ(pump->allAmbulances[i]->activeSelf(), static_cast<int>(i) == GetParam().ambulance);
  auto* siren = ambulance->siren->GetComponent<engine::Image>();
  EXPECT_TRUE(siren->enabled());
  EXPECT_EQ(siren->sprite, "siren_" + std::to_string(GetParam().siren + 1) + ".svg");
  // The tyre chosen in the workshop is on both wheels.
  if (GetParam().tyre >= 0) {
    for (int t = 0; t < 2; ++t)
      EXPECT_EQ(ambulance->tyres[t]->GetComponent<engine::Image>()->sprite,
                "tyre_" + std::to_string(GetParam().tyre + 1) + ".svg");
  }
  GameObject* holster = pump->fuelHandle.Get();
  EXPECT_FALSE(holster->activeSelf());
  ASSERT_TRUE(Until([&] { return holster->activeSelf(); }, 2));
  EXPECT_NEAR(Now(), 1.5, 0.02);
  EXPECT_NEAR(ambulance->gameObject()->Position().x, ambulance->scenePos->Position().x, 1e-3);
  EXPECT_TRUE(ambulance->fuelCover->activeSelf());
  EXPECT_TRUE(pump->fuelIndicator->activeSelf());
  // The hand runs to the fuel cap in 2 s, on the default curve, again and again.
  {
    GameObject* hand = pump->fuelIndicator.Get();
    const engine::Vec3 from = hand->Position(), to = ambulance->fuelCover->Position();
    For(1.0);
    const float way = std::hypot(to.x - from.x, to.y - from.y);
    const float done = way > 0 ? 1.f - std::hypot(to.x - hand->Position().x, to.y - hand->Position().y) / way : 1.f;
    EXPECT_NEAR(done, engine::Evaluate(engine::Ease::OutQuad, 0.5f), 0.05f) << "half way through the hand's run";
  }
  // The small cap has a ring a child can aim at while the nozzle waits.
  GameObject* ring = pump->fuelRing.Get();
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->activeInHierarchy());
  EXPECT_GE(ring->size.x, 120.f);
  EXPECT_GE(ring->size.y, 120.f);

  GameObject* nozzle = holster->Child(0);
  auto* tool = nozzle->GetComponent<game::FuelHandleDrag>();
  GameObject* filler = ambulance->fuelCover.Get();

  // Let go half way: back onto the pump, resting look, with the pick-up sound.
  const int pickups = Played("pickup_sound_1") + Played("pickup_sound_2") + Played("pickup_sound_3");
  PressOn(nozzle);
  EXPECT_TRUE(tool->selectedForm->activeSelf());
  EXPECT_FALSE(tool->deselectedForm->activeSelf());
  SlideTo((finger + engine::ScreenPointOf(filler)) * 0.5f);
  Lift();
  For(game::HomeFlight::kSeconds);
  EXPECT_EQ(nozzle->anchoredPosition(), (Vec2{0, 0}));
  EXPECT_FALSE(tool->selectedForm->activeSelf());
  EXPECT_TRUE(tool->deselectedForm->activeSelf());
  EXPECT_EQ(Played("pickup_sound_1") + Played("pickup_sound_2") + Played("pickup_sound_3"), pickups + 1);
  EXPECT_TRUE(pump->fuelIndicator->activeSelf());

  // Into the filler: the spout's tip is what has to reach it.
  PressOn(nozzle);
  const Vec2 tipToCentre = engine::ScreenPointOf(nozzle) - finger;
  SlideTo(engine::ScreenPointOf(filler) + tipToCentre + Vec2{20, 0});
  ASSERT_TRUE(Until([&] { return !tool->is_dragable; }, 0.5)) << "the nozzle never reached the filler";
  EXPECT_FALSE(pump->fuelIndicator->activeSelf());
  EXPECT_EQ(tool->fuelHole->name, "fuelHole");
  Lift();
  EXPECT_TRUE(tool->selectedForm->activeSelf()) << "the nozzle keeps its held look in the filler";
  GameObject* tap = pump->tapBtn.Get();
  EXPECT_FALSE(tap->activeSelf());
  ASSERT_TRUE(Until([&] { return tap->activeSelf(); }, 1));
  EXPECT_FALSE(ring->activeInHierarchy()) << "the ring goes once the nozzle is in";
  const Vec2 seated = nozzle->Position().xy();

  // Three pours. Taps while fuel runs and a lift on the nozzle change nothing.
  auto* fill = pump->fillBar.Get();
  auto* button = tap->GetComponent<engine::Button>();
  const std::vector<float> fills = {0.33f, 0.66f, 1.f};
  for (size_t pour = 0; pour < fills.size(); ++pour) {
    SCOPED_TRACE("pour " + std::to_string(pour + 1));
    ASSERT_TRUE(button->interactable);
    Tap(tap);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(tap->GetComponent<engine::Image>()->sprite, pump->downSp);
    const float before = pour == 0 ? 0.f : fills[pour - 1];
    For(0.5);
    // The bar fills at an even pace over the pour's 1.5 s.
    EXPECT_NEAR(fill->fillAmount(), before + (fills[pour] - before) / 3.f, 0.012f);
    Tap(tap);
    Tap(tap);
    PressOn(nozzle);
    SlideTo(finger + Vec2{-200, 100}, 5);
    Lift();
    EXPECT_EQ(nozzle->Position().xy(), seated);
    For(0.5);
    pump->OnClickTapBtn();  // a tap the button would not have taken
    Until([&] { return pump->counter > static_cast<int>(pour); }, 1);
    EXPECT_EQ(fill->fillAmount(), fills[pour]);
    EXPECT_EQ(tap->GetComponent<engine::Image>()->sprite, pump->upSp);
  }
  EXPECT_EQ(pump->counter, 3);
  EXPECT_FALSE(tap->activeSelf());
  std::vector<float> logged;
  for (const auto& e : log.Events("fueling")) logged.push_back(e["fill"].get<float>());
  EXPECT_EQ(logged, fills);

  // The nozzle goes back, the ambulance drives off with its siren on.
  const double full = Now();
  ASSERT_TRUE(Until([&] { return Played("siren1Sound") > 0; }, 2));
  EXPECT_NEAR(Now() - full, 1.0, 0.02);
  EXPECT_GT(nozzle->Position().x, 14.9f);
  EXPECT_EQ(services.prefs.GetInt("hasVisitedFueling", 0), 1);
  EXPECT_TRUE(ambulance->smoke->isEmitting());
  const double leftAt = TimeOf("sound", "clip", "siren1Sound");
  pump->VehicleFueled();  // told again that it is full: it leaves once all the same
  // Two seconds to the way out, on the default curve: not there after one.
  ASSERT_TRUE(Until([&] { return Now() - leftAt > 1.0; }, 2));
  EXPECT_GT(std::abs(ambulance->gameObject()->Position().x - ambulance->outPos->Position().x), 0.1f);
  // The ambulance is read while its scene still stands: the accident scene
  // replaces it in the frame of the request.
  ASSERT_TRUE(Until([&] { return Now() - leftAt > 4.5; }, 6));
  EXPECT_NEAR(ambulance->gameObject()->Position().x, ambulance->outPos->Position().x, 1e-3);
  ASSERT_TRUE(Until([&] { return TimeOf("scene-request", "name", "CarAccident") >= 0; }, 6));
  EXPECT_NEAR(TimeOf("scene-request", "name", "CarAccident") - leftAt, 2.0 + 3.0, 0.02);
  const auto ads = log.Events("interstitial-request");
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_NEAR(ads[0]["t"].get<double>() - leftAt, 2.0 + 1.0, 0.02);
  EXPECT_EQ(Progression(), (std::vector<std::string>{"start Level_3_2Fueling", "complete Level_3_2Fueling"}));

  // What the child hears, step by step.
  const std::vector<std::string> named = {"carEngineDrivingSound", "skidSound", "showerSound", "siren1Sound",
                                          "tyreBurnoutSound", "enter_sound"};
  std::vector<std::string> heard;
  for (const auto& e : log.Events("sound")) {
    std::string clip = e["clip"];
    if (clip.rfind("enter_sound", 0) == 0) clip = "enter_sound";
    const std::string action = e["action"];
    if (std::find(named.begin(), named.end(), clip) == named.end()) continue;
    heard.push_back(action + " " + clip + (action == "play" && e["loop"].get<bool>() ? " loop" : ""));
  }
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "play carEngineDrivingSound loop", "stop carEngineDrivingSound", "play skidSound",  // parks
                       "play enter_sound",                                                               // nozzle in
                       "play showerSound loop", "stop showerSound",  // three pours
                       "play showerSound loop", "stop showerSound",
                       "play showerSound loop", "stop showerSound",
                       "play carEngineDrivingSound loop", "play siren1Sound loop", "play tyreBurnoutSound",  // off
                       "stop carEngineDrivingSound", "stop siren1Sound"}));  // the scene is left
}

INSTANTIATE_TEST_SUITE_P(Screens, FuelingPlaythrough,
                         ::testing::Values(Run{"Tablet4x3FirstAmbulance", 1024, 768, 0, 0, -1},
                                           Run{"Wide16x9SecondAmbulanceThirdTyre", 1920, 1080, 1, 2, 2},
                                           Run{"Phone20x9FirstAmbulanceLastSiren", 2340, 1080, 0, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play

// The car wash played by a finger on the real scene, for the two levels that
// end with it: every step from its button, the blower and the shower and the
// towel worked over the dirt, the soap pressed into every bubble place again
// and again, the brush started by its button, the drive out, the
// level-complete dialog and its buttons. What happened is read back from the
// log, the stored keys and the analytics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/interaction/home_flight.h"
#include "engine/trigger_area.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_screen.h"
#include "game/accident/ambulance.h"
#include "game/core/game_manager.h"
#include "game/core/ui_manager.h"
#include "game/workshop/car_wash.h"
#include "game/workshop/car_wash_tool.h"
#include "play/workshop_finger.h"

namespace play {
namespace {

using engine::GameObject;
using engine::Vec2;

struct WashRun {
  const char* name;
  int width, height;
  int level;      // selectedLevel
  int ambulance;  // selAmbulance
  bool homeButton;  // which of the dialog's two buttons the child taps
};

void PrintTo(const WashRun& r, std::ostream* os) { *os << r.name; }

std::vector<GameObject*> SpotsOf(GameObject* holder) {
  std::vector<GameObject*> out;
  for (size_t i = 0; i < holder->ChildCount(); ++i) out.push_back(holder->Child(i));
  return out;
}

bool AreaOn(GameObject* o) {
  auto* area = o->GetComponent<engine::TriggerArea>();
  return area && area->enabled();
}

float Alpha(GameObject* o) { return o->GetComponent<engine::Image>()->color.a; }

class CarWashFinger : public WorkshopFinger {
 public:
  CarWashFinger(int width, int height, int level, int ambulance) : WorkshopFinger(width, height) {
    game::GameManager& gm = game::GameManager::Instance();
    gm.selectedLevel = level;
    gm.selAmbulance = ambulance;
  }

  bool Load() {
    if (!engine.LoadSceneNow("CarWash")) return false;
    wash = engine.FindObjectOfType<game::CarWash>(true);
    Frame();
    return wash.Get() != nullptr;
  }

  GameObject* Button(int step) { return wash->activitiesBtns[step].Get(); }
  bool Enabled(int step) { return Button(step)->GetComponent<engine::Button>()->interactable; }
  game::CarWashTool* ToolOf(engine::Ref<GameObject>& holder) {
    return holder->Child(0)->GetComponent<game::CarWashTool>();
  }
  float Progress(int step) { return wash->progressBars[step]->Child(1)->GetComponent<engine::Image>()->fillAmount(); }

  // The step's button has come in and waits for its tap.
  bool Offered(int step) {
    return Until([&] { return Enabled(step) && !engine.tweens().IsTweening(wash->btnContainer.Get()); }, 6);
  }
  // The tool has slid out of the rack and invites the finger.
  bool Ready(game::CarWashTool* tool) {
    return Until([&] { return tool->is_dragable && !engine.tweens().IsTweening(tool->holder()); }, 3);
  }

  // The finger's point that puts the tool's working area on `spot`.
  Vec2 AreaOnto(game::CarWashTool* tool, GameObject* spot) {
    const engine::Screen& screen = engine.System<engine::Screen>();
    const Vec2 areaAt = screen.WorldToPixel(tool->gameObject()->GetComponent<engine::TriggerArea>()->WorldBox().center);
    return engine::ScreenPointOf(spot) + (finger - areaAt);
  }

  // Presses the tool and works every spot of `holder` that is still in play
  // until the tool swings away: `hold` frames on each (0: just pass over it).
  void Work(game::CarWashTool* tool, GameObject* holder, int hold) {
    PressOn(tool->gameObject());
    for (int round = 0; round < 3 && !tool->hasDone; ++round)
      for (GameObject* spot : SpotsOf(holder)) {
        if (tool->hasDone) break;
        if (!AreaOn(spot)) continue;
        SlideTo(AreaOnto(tool, spot), 6);
        for (int f = 0; f < hold && AreaOn(spot) && !tool->hasDone; ++f) Frame();
      }
    Lift();
  }

  // Presses the soap into each bubble place, in and out again, until done.
  void Soap(game::CarWashTool* tool, GameObject* holder) {
    PressOn(tool->gameObject());
    for (GameObject* spot : SpotsOf(holder)) {
      if (tool->hasDone) break;
      const Vec2 on = AreaOnto(tool, spot);
      for (int entry = 0; entry < 6 && AreaOn(spot) && !tool->hasDone; ++entry) {
        SlideTo(on + Vec2{0, 0.25f * static_cast<float>(height)}, 4);  // well clear of the body
        SlideTo(on, 4);
        Frames(4);  // resting on it grows nothing
      }
    }
    Lift();
  }

  double StepAt(const std::string& step) const { return TimeOf("wash", "step", step); }

  engine::Ref<game::CarWash> wash;
  int height = 0;
};

class CarWashPlaythrough : public ::testing::TestWithParam<WashRun>, public CarWashFinger {
 protected:
  CarWashPlaythrough()
      : CarWashFinger(GetParam().width, GetParam().height, GetParam().level, GetParam().ambulance) {
    height = GetParam().height;
    // The third level's runs come from a workshop where the last tyre was fitted.
    if (GetParam().level == 2) {
      game::GameManager::Instance().hasUsedCustomSirenNTyres = true;
      game::GameManager::Instance().selTyres = 3;
    }
  }
};

TEST_P(CarWashPlaythrough, FromTheDirtyAmbulanceToTheLevelSelection) {
  const WashRun& run = GetParam();
  ASSERT_TRUE(Load());
  game::UiManager* ui = game::UiManager::instance.Get();
  ASSERT_NE(ui, nullptr);

  // The chosen ambulance comes in dirty; the first button follows it.
  game::Ambulance* ambulance = wash->ambulance();
  ASSERT_NE(ambulance, nullptr);
  EXPECT_EQ(wash->selAmbualance.Get(), wash->allAmbulances[run.ambulance].Get());
  for (int t = 0; t < 2; ++t) {
    const std::string& tyre = ambulance->tyres[t]->GetComponent<engine::Image>()->sprite;
    if (run.level == 2) {
      EXPECT_EQ(tyre, "tyre_4.svg") << "the tyre fitted in the workshop";
    } else {
      EXPECT_EQ(tyre.rfind("ambulance_", 0), 0u) << "the ambulance's own tyre: " << tyre;
    }
  }
  ASSERT_TRUE(Offered(game::CarWash::kBlower));
  EXPECT_NEAR(ambulance->gameObject()->Position().x, ambulance->scenePos->Position().x, 1e-3);
  for (int step = 1; step < 5; ++step) EXPECT_FALSE(Enabled(step));
  for (GameObject* s : SpotsOf(wash->soapBubblesParent.Get())) EXPECT_EQ(s->Child(0)->localScale.x, 0.f);
  for (GameObject* s : SpotsOf(wash->waterDropsParent.Get())) EXPECT_EQ(Alpha(s), 0.f);
  EXPECT_FALSE(wash->waterLayerMaskObj->activeSelf());

  // --- 1. Blower: every branch it passes flies off. It slides out of the
  // rack on an out-back curve, past its place and back; the button bar
  // leaves half a second after the tap and takes half a second.
  Tap(Button(game::CarWash::kBlower));
  EXPECT_TRUE(wash->progressBars[0]->activeSelf());
  game::CarWashTool* blower = ToolOf(wash->blower);
  {
    GameObject* rack = wash->blower.Get();
    GameObject* bar = wash->btnContainer.Get();
    const float from = rack->Position().x, to = wash->blowerPos->Position().x, barFrom = bar->Position().y;
    float most = 0;
    double barLeft = -1, barGone = -1;
    const double tapped = Now();
    while (Now() < tapped + 1.2) {
      Frame();
      most = std::max(most, (rack->Position().x - from) / (to - from));
      if (barLeft < 0 && bar->Position().y != barFrom) barLeft = Now() - tapped;
      if (barGone < 0 && std::abs(bar->Position().y - wash->btnsContainerOutPos->Position().y) < 1e-4f)
        barGone = Now() - tapped;
    }
    EXPECT_GT(most, 1.03f) << "the blower slid out on another curve";
    EXPECT_NEAR(barLeft, 0.5, 0.05);
    EXPECT_NEAR(barGone, 1.0, 0.05);
  }
  ASSERT_TRUE(Ready(blower));
  Work(blower, wash->branchesParent.Get(), 0);
  ASSERT_TRUE(Until([&] { return StepAt("BranchesRemoved") >= 0; }, 2));
  const auto branches = SpotsOf(wash->branchesParent.Get());
  EXPECT_EQ(blower->counter, static_cast<int>(branches.size()) - 2);
  for (GameObject* b : branches) EXPECT_FALSE(AreaOn(b));
  EXPECT_TRUE(Button(0)->Child(0)->Child(0)->activeSelf()) << "the blower's tick";
  EXPECT_FALSE(wash->progressBars[0]->activeSelf());

  // --- 2. Shower: rinse each dust spot half away; drops appear where it goes.
  ASSERT_TRUE(Offered(game::CarWash::kShower));
  Tap(Button(game::CarWash::kShower));
  game::CarWashTool* shower = ToolOf(wash->shower);
  ASSERT_TRUE(Ready(shower));
  Work(shower, wash->dustParent.Get(), 120);
  ASSERT_TRUE(Until([&] { return StepAt("ShowerCompleted") >= 0; }, 2));
  Frames(20);
  for (GameObject* d : SpotsOf(wash->dustParent.Get())) EXPECT_EQ(Alpha(d), 0.5f);
  for (GameObject* d : SpotsOf(wash->waterDropsParent.Get())) EXPECT_EQ(Alpha(d), 1.f) << d->name;

  // --- 3. Soap: each bubble grows a step at each new entry.
  ASSERT_TRUE(Offered(game::CarWash::kSoap));
  Tap(Button(game::CarWash::kSoap));
  game::CarWashTool* soap = ToolOf(wash->soap);
  ASSERT_TRUE(Ready(soap));
  Soap(soap, wash->soapBubblesParent.Get());
  ASSERT_TRUE(Until([&] { return StepAt("SoapCompleted") >= 0; }, 2));
  EXPECT_EQ(soap->counter, std::max(1, static_cast<int>(wash->soapBubblesParent->ChildCount()) - 7));
  for (GameObject* b : SpotsOf(wash->soapBubblesParent.Get())) EXPECT_EQ(b->Child(0)->localScale.x, 1.f);
  for (GameObject* d : SpotsOf(wash->dustParent.Get())) EXPECT_EQ(Alpha(d), 0.f);

  // The ad break: the brush's button comes in behind the loading screen.
  GameObject* loading = ui->LoadingPanel.Get();
  EXPECT_TRUE(loading->activeSelf());
  ASSERT_TRUE(Offered(game::CarWash::kBrush));
  EXPECT_TRUE(loading->activeSelf());
  ASSERT_TRUE(Until([&] { return !loading->activeSelf(); }, 4));

  // --- 4. The brush sweeps across by itself once its own button is tapped.
  Tap(Button(game::CarWash::kBrush));
  GameObject* go = wash->verticalBrushBtn.Get();
  ASSERT_TRUE(Until([&] { return go->activeSelf(); }, 2));
  Tap(go);
  EXPECT_FALSE(go->activeSelf());
  const double swept = Now();
  // The bar fills evenly over 5 s of the 8 s sweep.
  For(2.5);
  EXPECT_NEAR(Progress(game::CarWash::kBrush), 0.5f, 0.02f);
  ASSERT_TRUE(Until([&] { return StepAt("VerticalBrushCompleted") >= 0; }, 9));
  EXPECT_NEAR(StepAt("VerticalBrushCompleted") - swept, 8.0, 0.05);
  EXPECT_EQ(Progress(game::CarWash::kBrush), 1.f);
  for (GameObject* b : SpotsOf(wash->soapBubblesParent.Get())) {
    Frames(b == SpotsOf(wash->soapBubblesParent.Get()).front() ? 20 : 0);
    EXPECT_EQ(b->Child(0)->localScale.x, 0.f);
  }

  // --- 5. Towel: dry every drop.
  ASSERT_TRUE(Offered(game::CarWash::kTowel));
  Tap(Button(game::CarWash::kTowel));
  game::CarWashTool* towel = ToolOf(wash->towel);
  ASSERT_TRUE(Ready(towel));
  Work(towel, wash->waterDropsParent.Get(), 120);
  ASSERT_TRUE(Until([&] { return StepAt("TowelCompleted") >= 0; }, 2));
  Frames(2);
  for (GameObject* d : SpotsOf(wash->waterDropsParent.Get())) EXPECT_EQ(Alpha(d), 0.f);

  // The steps in order, each one second after its tool's last spot.
  std::vector<std::string> steps;
  for (const auto& e : log.Events("wash")) steps.push_back(e["step"]);
  EXPECT_EQ(steps, (std::vector<std::string>{"BranchesRemoved", "ShowerCompleted", "SoapCompleted",
                                             "VerticalBrushCompleted", "TowelCompleted"}));
  for (const auto& [tool, step] : std::vector<std::pair<std::string, std::string>>{
           {"BlowerDrag", "BranchesRemoved"}, {"ShowerDrag", "ShowerCompleted"},
           {"SoapDrag", "SoapCompleted"}, {"TowelDrag", "TowelCompleted"}}) {
    SCOPED_TRACE(tool);
    EXPECT_NEAR(StepAt(step) - TimeOf("tool-match", "tool", tool), 1.0, 1e-3);
  }
  for (int step = 0; step < 5; ++step) EXPECT_TRUE(Button(step)->Child(0)->Child(0)->activeSelf()) << step;

  // --- The drive out and the level-complete dialog.
  const double towelDone = StepAt("TowelCompleted");
  EXPECT_EQ(services.prefs.GetInt("hasVisitedCarWash", 0), 1);
  ASSERT_TRUE(Until([&] { return StepAt("LevelComplete") >= 0; }, 4));
  EXPECT_NEAR(StepAt("LevelComplete") - towelDone, 3.0, 1e-3);
  EXPECT_NEAR(ambulance->gameObject()->Position().x, ambulance->outPos->Position().x, 1e-3);
  EXPECT_NEAR(TimeOf("sound", "clip", "siren1Sound") - towelDone, 1.0, 1e-3);
  EXPECT_EQ(ui->activeDialogue.Get(), ui->levelcompleteDialogue.Get());
  // The first level's route has no car wash: played there, it reports nothing.
  const std::string n = std::to_string(run.level + 1);
  const std::string washStep = run.level == 1 ? "Level_2_4Wash" : "Level_3_5Wash";
  const std::vector<std::string> reported =
      run.level == 0 ? std::vector<std::string>{}
                     : std::vector<std::string>{"start " + washStep, "complete Level_" + n, "complete " + washStep};
  EXPECT_EQ(Progression(), reported);
  For(0.6);  // the dialog settles

  GameObject* dialog = ui->levelcompleteDialogue.Get();
  const double tapped = Now();
  Tap(dialog->Find(run.homeButton ? "HomeBtn" : "NextBtn"));
  ASSERT_TRUE(Until([&] { return TimeOf("scene-request", "name", "LevelSelection") >= 0; }, 4));
  EXPECT_NEAR(TimeOf("scene-request", "name", "LevelSelection") - tapped, 3.0, 0.05);

  // What the child hears of the arrival, the brush and the drive out.
  const std::vector<std::string> named = {"carEngineDrivingSound", "skidSound", "longBrushSound", "siren1Sound",
                                          "tyreBurnoutSound"};
  std::vector<std::string> heard;
  for (const auto& e : log.Events("sound")) {
    const std::string clip = e["clip"], action = e["action"];
    if (std::find(named.begin(), named.end(), clip) == named.end()) continue;
    heard.push_back(action + " " + clip + (action == "play" && e["loop"].get<bool>() ? " loop" : ""));
  }
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "play carEngineDrivingSound loop", "stop carEngineDrivingSound", "play skidSound",  // parks
                       "play longBrushSound loop", "stop longBrushSound",                                 // the brush
                       "play carEngineDrivingSound loop", "play siren1Sound loop", "play tyreBurnoutSound",  // off
                       "stop carEngineDrivingSound", "stop siren1Sound"}));  // gone out of the bay

  // Two interstitials: the ad break 0.8 s after the soap, and the one on the
  // way to the level selection, 1 s after the tap.
  const auto ads = log.Events("interstitial-request");
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_NEAR(ads[0]["t"].get<double>() - StepAt("SoapCompleted"), 0.8, 1e-3);
  EXPECT_NEAR(ads[1]["t"].get<double>() - tapped, 1.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Levels, CarWashPlaythrough,
                         ::testing::Values(WashRun{"Level2Wide16x9", 1920, 1080, 1, 0, false},
                                           WashRun{"Level3Phone20x9SecondAmbulance", 2340, 1080, 2, 1, true},
                                           WashRun{"Level2Tablet4x3SecondAmbulance", 1024, 768, 1, 1, true},
                                           WashRun{"Level3Tablet4x3", 1024, 768, 2, 0, false},
                                           WashRun{"Level1Wide16x9", 1920, 1080, 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Bad input ------------------------------------------------------------------------------

// Brings the scene to the point where `step`'s tool has slid in and waits
// for the finger, doing the steps before it by finger.
bool ReachStep(CarWashFinger& f, int step) {
  if (!f.Load()) return false;
  for (int s = 0; s <= step; ++s) {
    if (!f.Offered(s)) return false;
    // The ad break after the soap covers the bay for a while.
    game::UiManager* ui = game::UiManager::instance.Get();
    if (!f.Until([&] { return !ui->LoadingPanel->activeSelf(); }, 4)) return false;
    f.Tap(f.Button(s));
    engine::Ref<GameObject>* holders[] = {&f.wash->blower, &f.wash->shower, &f.wash->soap, nullptr, &f.wash->towel};
    if (!holders[s]) {
      if (!f.Until([&] { return f.wash->verticalBrushBtn->activeSelf(); }, 2)) return false;
      if (s == step) return true;
      f.Tap(f.wash->verticalBrushBtn.Get());
      if (!f.Until([&] { return f.StepAt("VerticalBrushCompleted") >= 0; }, 9)) return false;
      continue;
    }
    game::CarWashTool* tool = f.ToolOf(*holders[s]);
    if (!f.Ready(tool)) return false;
    if (s == step) return true;
    GameObject* spots[] = {f.wash->branchesParent.Get(), f.wash->dustParent.Get(), f.wash->soapBubblesParent.Get()};
    if (s == game::CarWash::kSoap)
      f.Soap(tool, spots[s]);
    else
      f.Work(tool, spots[s], s == game::CarWash::kBlower ? 0 : 120);
    if (!f.Until([&] { return f.wash->currentBtnCounter > s; }, 3)) return false;
  }
  return true;
}

struct BadInput {
  const char* name;
  int step;
  std::function<void(CarWashFinger&)> play;
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class CarWashBadInput : public ::testing::TestWithParam<BadInput>, public CarWashFinger {
 protected:
  CarWashBadInput() : CarWashFinger(1920, 1080, 1, 0) { height = 1080; }
};

TEST_P(CarWashBadInput, NeverCountsTwiceSkipsAStepOrStrandsATool) {
  ASSERT_TRUE(ReachStep(*this, GetParam().step));
  GetParam().play(*this);
}

std::vector<float> Alphas(GameObject* holder) {
  std::vector<float> out;
  for (GameObject* s : SpotsOf(holder)) out.push_back(Alpha(s));
  return out;
}

// A dust spot and the finger's point that puts the shower's spray on it.
GameObject* FirstDust(CarWashFinger& f) { return f.wash->dustParent->Child(0); }

const BadInput kBadInputs[] = {
    {"TapsOnLaterStepsChangeNothing", game::CarWash::kBlower,
     [](CarWashFinger& f) {
       f.wash->OnClickTowelBtn();
       f.wash->OnClickSoapBtn();
       f.wash->OnClickVerticalBrushBtn();
       f.wash->RemoveSoapBubbles();
       f.wash->TowelCompleted();
       f.wash->ShowerCompleted();
       f.Tap(f.Button(game::CarWash::kShower));
       f.Frames(90);
       EXPECT_EQ(f.wash->currentBtnCounter, game::CarWash::kBlower);
       for (auto* holder : {&f.wash->shower, &f.wash->soap, &f.wash->towel})
         EXPECT_FALSE(f.ToolOf(*holder)->is_dragable);
       EXPECT_FALSE(f.wash->verticalBrushBtn->activeSelf());
       EXPECT_TRUE(f.log.Events("wash").empty());
       EXPECT_EQ(f.services.prefs.GetInt("hasVisitedCarWash", 0), 0);
       // The blower's own second tap changes nothing either.
       f.wash->OnClickBlowerBtn();
       EXPECT_FALSE(f.engine.tweens().IsTweening(f.wash->blower.Get()));
     }},
    {"AShowerPressedAwayFromTheAmbulanceRinsesNothing", game::CarWash::kShower,
     [](CarWashFinger& f) {
       game::CarWashTool* shower = f.ToolOf(f.wash->shower);
       const auto before = Alphas(f.wash->dustParent.Get());
       f.PressOn(shower->gameObject());
       f.SlideTo(f.finger + Vec2{0, -0.3f * 1080.f}, 10);  // down on the floor, clear of the body
       f.Frames(60);
       EXPECT_EQ(Alphas(f.wash->dustParent.Get()), before);
       EXPECT_EQ(shower->counter, 0);
       EXPECT_EQ(f.Progress(game::CarWash::kShower), 0.f);
       f.Lift();
       f.For(game::HomeFlight::kSeconds);
       EXPECT_EQ(shower->gameObject()->anchoredPosition(), (Vec2{0, 0})) << "back in its place";
       EXPECT_TRUE(shower->is_dragable);
       EXPECT_FALSE(shower->par->isEmitting());
     }},
    {"AShowerLeftOverDirtWithoutAFingerRinsesNothing", game::CarWash::kShower,
     [](CarWashFinger& f) {
       game::CarWashTool* shower = f.ToolOf(f.wash->shower);
       GameObject* dust = FirstDust(f);
       GameObject* tool = shower->gameObject();
       const Vec2 areaOffset = tool->GetComponent<engine::TriggerArea>()->WorldBox().center - tool->Position().xy();
       tool->SetPosition({dust->Position().x - areaOffset.x, dust->Position().y - areaOffset.y, 0});
       f.Frames(60);
       EXPECT_EQ(Alpha(dust), 1.f);
       EXPECT_EQ(shower->counter, 0);
     }},
    {"PausingMidRinseHoldsTheWorkAndALiftStillReturnsTheTool", game::CarWash::kShower,
     [](CarWashFinger& f) {
       game::UiManager* ui = game::UiManager::instance.Get();
       game::CarWashTool* shower = f.ToolOf(f.wash->shower);
       GameObject* dust = FirstDust(f);
       f.PressOn(shower->gameObject());
       f.SlideTo(f.AreaOnto(shower, dust), 6);
       f.Frames(15);
       const float rinsed = Alpha(dust);
       EXPECT_LT(rinsed, 1.f);
       EXPECT_GT(rinsed, 0.5f);
       ui->OpenPauseDialogue();
       f.Frames(90);
       EXPECT_EQ(Alpha(dust), rinsed);
       f.Lift();
       EXPECT_EQ(shower->gameObject()->anchoredPosition(), (Vec2{0, 0}));
       EXPECT_FALSE(shower->isPointerDown);
       ui->OnClickContinue_PauseD();
       f.Frames(30);
       EXPECT_EQ(Alpha(dust), rinsed) << "a spot keeps what it reached";
       // Pressed again, it goes on from there and the spot counts once.
       f.PressOn(shower->gameObject());
       f.SlideTo(f.AreaOnto(shower, dust), 6);
       f.Frames(90);
       f.Lift();
       EXPECT_EQ(Alpha(dust), 0.5f);
       // Every rinsed spot counted once, and the bar says so.
       int rinsedSpots = 0;
       for (float a : Alphas(f.wash->dustParent.Get())) rinsedSpots += a == 0.5f;
       EXPECT_EQ(shower->counter, rinsedSpots);
       EXPECT_NEAR(f.Progress(game::CarWash::kShower),
                   static_cast<float>(rinsedSpots) / static_cast<float>(f.wash->dustParent->ChildCount()), 1e-6);
     }},
    {"SoapRestingOnABubbleGrowsItOnce", game::CarWash::kSoap,
     [](CarWashFinger& f) {
       game::CarWashTool* soap = f.ToolOf(f.wash->soap);
       GameObject* bubble = f.wash->soapBubblesParent->Child(0);
       f.PressOn(soap->gameObject());
       f.SlideTo(f.AreaOnto(soap, bubble), 6);
       f.Frames(120);
       EXPECT_FLOAT_EQ(bubble->Child(0)->localScale.x, 0.2f);
       f.Lift();
       EXPECT_EQ(soap->counter, 0);
     }},
    {"TheBrushButtonWorksOnce", game::CarWash::kBrush,
     [](CarWashFinger& f) {
       GameObject* go = f.wash->verticalBrushBtn.Get();
       f.Tap(go);
       f.wash->RemoveSoapBubbles();
       f.wash->OnClickVerticalBrushBtn();
       ASSERT_TRUE(f.Until([&] { return f.StepAt("VerticalBrushCompleted") >= 0; }, 9));
       f.Frames(60);
       int brushed = 0;
       for (const auto& e : f.log.Events("wash")) brushed += e["step"] == "VerticalBrushCompleted";
       EXPECT_EQ(brushed, 1);
       EXPECT_EQ(f.wash->currentBtnCounter, game::CarWash::kTowel);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, CarWashBadInput, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play

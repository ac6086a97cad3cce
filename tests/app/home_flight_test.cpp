// A tool let go where it does nothing flies home, in every play scene's
// tools and props: each scene is played by its demo up to a step, then the
// finger drops the step's tool beyond its target, so that the way home
// crosses the target. The flight takes its time and ends exactly at home,
// the target it crosses counts for nothing, a touch on the way catches the
// tool where it is, and a scene switch on the way leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "demo_finger.h"
#include "engine/trigger_area.h"
#include "game/accident/accident_props.h"
#include "engine/ui_screen.h"
#include "game/interaction/guide_hand.h"
#include "game/interaction/home_flight.h"
#include "game/interaction/standard_tool.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

struct FlightCase {
  const char* name;
  const char* scene;
  const char* demo;  // scripts/demo/<demo>.txt
  int level;
  const char* upTo;    // the demo is played up to and including this line; "" for none
  const char* tool;
  const char* target;  // "" for a tool that works anywhere it is held
  bool softSound;      // the soft sound says the drop did nothing (others have their own)
};

void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }

const FlightCase kFlightCases[] = {
    {"BoyHospitalSyringe", "BoyHospital", "boy_hospital", 0, "", "Injection", "InjectionPoint", true},
    {"GirlHospitalOxygenMask", "GirlHospital", "girl_hospital", 1, "release", "OxygenMask", "OxygenMaskPoint", true},
    {"KidHospitalBone", "KidHospital", "kid_hospital", 2,
     "drag @KidHospital.xrayTool to @KidHospital.xrayPoint over 0.5", "BonePiece1", "fullBoneCracked", true},
    {"WorkshopSiren", "Assembling", "assembling", 0, "tap Canvas/SirenPanel/PanelBody/SirenBtn_2", "Siren", "siren",
     true},
    {"WorkshopNewTyre", "Assembling", "assembling", 0, "tap Canvas/TyresPanel/PanelBody/TyreBtn_1", "Tyre1", "tyre1",
     true},
    {"WorkshopPaintSpray", "Assembling", "assembling", 0, "tap Canvas/ButtonBar/PaintBtn", "PaintSprayTool", "",
     false},
    {"FuelNozzle", "Fueling", "fueling", 2, "", "Nozzle", "fuelHole", false},
    {"CarWashBlower", "CarWash", "car_wash", 1, "tap BlowerBtn", "Blower", "Branches_1", false},
    {"CarAccidentCar", "CarAccident", "car_accident", 2, "", "Car", "CarAccidentPos2", true},
    {"GirlAccidentBarrier", "GirlAccident", "girl_accident", 0,
     "drag @GirlAccident.dragablePatient to DragablePatientPos over 0.6", "Barrier_1", "Barriers", true},
    {"KidAccidentPatient", "KidAccident", "kid_accident", 1, "release", "DragablePatient", "Strecher", true},
};

constexpr float kFrame = play::WorkshopFinger::kFrame;
constexpr float kFlight = game::HomeFlight::kSeconds;

class Flight : public demo_finger::DemoFinger {
 public:
  explicit Flight(const FlightCase& c) : DemoFinger(c.scene, c.level), c_(c) {}

  // Plays up to the step and waits until its tool stands still, ready.
  void Ready() {
    ASSERT_TRUE(Play(demo_finger::DemoPrefix(c_.demo, c_.upTo))) << ::testing::PrintToString(reports);
    tool = engine.FindObject(c_.tool);
    ASSERT_NE(tool, nullptr);
    if (*c_.target) {
      target = engine.FindObject(c_.target);
      ASSERT_NE(target, nullptr);
      targetArea = target->GetComponent<engine::TriggerArea>();
      ASSERT_NE(targetArea, nullptr);
    }
    ASSERT_TRUE(Until([&] { return AtHand() && (!targetArea || targetArea->enabled()) && OnScreen(); }, 20));
    Vec3 last = tool->Position();
    int still = 0;
    ASSERT_TRUE(Until(
        [&] {
          still = tool->Position() == last ? still + 1 : 0;
          last = tool->Position();
          return still >= 30;
        },
        10));
    home = tool->Position();
    homeLocal = tool->localPosition;
    homePixel = engine::ScreenPointOf(tool);

    log.Clear();
  }

  // The child may pick the tool up (a tool that has not matched).
  bool AtHand() const {
    if (!tool->activeInHierarchy()) return false;
    if (const auto* t = tool->GetComponent<game::StandardTool>()) return t->is_dragable && !t->hasMatched();
    if (const auto* car = tool->GetComponent<game::SmashedCarDrag>()) return car->is_dragable;
    if (const auto* patient = tool->GetComponent<game::DragableGirlPatient>()) return patient->isDragable;
    return game::UsableNow(tool);
  }
  static bool Inside(Vec2 p, float margin) { return p.x > margin && p.x < 1920 - margin && p.y > margin && p.y < 1080 - margin; }
  bool OnScreen() {
    return Inside(engine::ScreenPointOf(tool), 20) && (!target || Inside(engine::ScreenPointOf(target), 20));
  }

  Vec2 ToPixel(Vec2 world) { return engine.System<engine::Screen>().WorldToPixel(world); }
  Vec2 ToWorld(Vec2 pixel) { return engine.System<engine::Screen>().PixelToWorld(pixel); }

  // The tool's own area with the finger at `pixel`, the tool pressed at its
  // home point; the tool's whole box where it has none.
  engine::OrientedBox BoxWithFingerAt(Vec2 pixel) {
    engine::OrientedBox box = ToolBox();
    const Vec2 by = ToWorld(pixel) - ToWorld(homePixel);
    box.center = box.center + by;
    return box;
  }
  engine::OrientedBox ToolBox() {
    if (auto* area = tool->GetComponent<engine::TriggerArea>()) return area->WorldBox();
    const Vec3 at = tool->Position();
    return {{at.x, at.y}, {0.1f, 0.1f}};
  }
  bool OverTarget(const engine::OrientedBox& box) { return engine::BoxesOverlap(box, targetArea->WorldBox()); }

  // A drop point clear of the target (tool and finger) from which the
  // straight way home crosses it: the nearest such point to the target on a
  // grid over the screen. For a tool without a target, a point a third of
  // the screen away.
  Vec2 DropBeyondTarget() {
    if (!targetArea) return homePixel + Vec2{homePixel.x < 960 ? 600.f : -600.f, 0};
    const Vec2 targetPixel = ToPixel(targetArea->WorldBox().center);
    Vec2 best = homePixel;
    float bestDistance = 1e9f;
    for (float x = 80; x <= 1840; x += 40)
      for (float y = 80; y <= 1000; y += 40) {
        const Vec2 p{x, y};
        if (OverTarget(BoxWithFingerAt(p)) || OverTarget({ToWorld(p), {0, 0}})) continue;
        bool crosses = false;
        for (int i = 1; i < 40 && !crosses; ++i) crosses = OverTarget(BoxWithFingerAt(homePixel + (p - homePixel) * (i / 40.f)));
        const Vec2 d = p - targetPixel;
        const float distance = std::hypot(d.x, d.y);
        if (crosses && distance < bestDistance) {
          best = p;
          bestDistance = distance;
        }
      }
    EXPECT_LT(bestDistance, 1e9f) << "no drop point from which the way home crosses the target";
    return best;
  }

  // Carries the tool to `drop` in one move (crossing nothing on the way
  // there) and lets go.
  void DropAt(Vec2 drop) {
    PressAt(homePixel);
    finger = drop;
    input().Move(0, drop.x, drop.y);
    Frames(2);
    ASSERT_TRUE(!targetArea || !OverTarget(ToolBox())) << "the drop point is over the target";
    Lift();
  }

  float FromHome() const {
    const Vec3 d = tool->Position() - home;
    return std::sqrt(d.x * d.x + d.y * d.y);
  }

  // What a match leaves: the tool or prop reports its arrival, or a spot
  // of the car wash is done and its area goes off.
  bool Matched() {
    return !log.Events("tool-match").empty() || !log.Events("prop-drop").empty() ||
           (targetArea && !targetArea->enabled());
  }
  int SoftSounds() const { return Played("wrong_drag_sound_1") + Played("wrong_drag_sound_2"); }

  const FlightCase& c_;
  GameObject* tool = nullptr;
  GameObject* target = nullptr;
  engine::TriggerArea* targetArea = nullptr;
  Vec3 home, homeLocal;
  Vec2 homePixel;
};

class HomeFlight : public ::testing::TestWithParam<FlightCase> {};

TEST_P(HomeFlight, ADropBeyondTheTargetFliesHomeAcrossItWithoutAMatch) {
  Flight f(GetParam());
  ASSERT_NO_FATAL_FAILURE(f.Ready());
  ASSERT_NO_FATAL_FAILURE(f.DropAt(f.DropBeyondTarget()));
  const float away = f.FromHome();
  ASSERT_GT(away, 0.5f) << "carried well away";

  // Eased: on its way for the flight's time, nearer home every frame, and
  // then exactly home.
  bool crossed = false;
  float last = away;
  const double start = f.Now() - kFrame;
  while (f.Now() - start < kFlight - 1.5 * kFrame) {
    EXPECT_GT(f.FromHome(), 1e-3f) << "home already at " << f.Now() - start << " s";
    if (f.targetArea && f.OverTarget(f.ToolBox())) crossed = true;
    f.Frame();
    EXPECT_LE(f.FromHome(), last + 1e-5f);
    last = f.FromHome();
  }
  f.Frames(2);
  EXPECT_NEAR(f.tool->localPosition.x, f.homeLocal.x, 1e-3f);
  EXPECT_NEAR(f.tool->localPosition.y, f.homeLocal.y, 1e-3f);
  EXPECT_NEAR(f.tool->localPosition.z, f.homeLocal.z, 1e-3f);
  EXPECT_EQ(f.SoftSounds(), GetParam().softSound ? 1 : 0);
  if (!f.targetArea) return;
  EXPECT_TRUE(crossed) << "the way home did not cross the target";

  f.Frames(30);
  EXPECT_FALSE(f.Matched()) << "the flight across the target counted";
  EXPECT_TRUE(f.AtHand());
  // The child carries it there: the target takes it as always.
  const Vec2 aim = f.ToPixel(f.ToWorld(f.homePixel) + (f.targetArea->WorldBox().center - f.ToolBox().center));
  f.PressAt(f.homePixel);
  f.SlideTo(aim, 30);
  f.Frames(10);
  f.Lift();
  f.Frames(5);
  EXPECT_TRUE(f.Matched());
}

TEST_P(HomeFlight, ATouchOnTheWayHomeHoldsTheToolWhereItIs) {
  Flight f(GetParam());
  ASSERT_NO_FATAL_FAILURE(f.Ready());
  ASSERT_NO_FATAL_FAILURE(f.DropAt(f.DropBeyondTarget()));
  // Caught once it has crossed the target (caught over it, it would count).
  bool crossed = !f.targetArea;
  ASSERT_TRUE(f.Until(
      [&] {
        const bool over = f.targetArea && f.OverTarget(f.ToolBox());
        crossed = crossed || over;
        return crossed && !over;
      },
      kFlight));
  f.Frame();
  const Vec3 caught = f.tool->Position();
  ASSERT_GT(f.FromHome(), 0.1f) << "still on its way";
  f.PressOn(f.tool);
  f.Frames(20);
  EXPECT_NEAR(f.tool->Position().x, caught.x, 2e-2f) << "pulled on home under the finger";
  EXPECT_NEAR(f.tool->Position().y, caught.y, 2e-2f);
  // It follows the finger from there, further from the target.
  Vec2 by{f.homePixel.x < 960 ? 40.f : -40.f, -40.f};
  if (f.target) {
    const Vec2 away = f.finger - engine::ScreenPointOf(f.target);
    by = away * (50.f / std::hypot(away.x, away.y));
  }
  f.SlideTo(f.finger + by, 10);
  const Vec2 moved = f.ToPixel({f.tool->Position().x, f.tool->Position().y}) - f.ToPixel({caught.x, caught.y});
  EXPECT_NEAR(moved.x, by.x, 2.f);
  EXPECT_NEAR(moved.y, by.y, 2.f);
  // Let go again, it flies to the home it had before the first drop.
  f.Lift();
  f.For(kFlight + 2 * kFrame);
  EXPECT_NEAR(f.tool->Position().x, f.home.x, 1e-3f);
  EXPECT_NEAR(f.tool->Position().y, f.home.y, 1e-3f);
  EXPECT_FALSE(f.Matched());
}

TEST_P(HomeFlight, ASceneSwitchOnTheWayHomeLeavesNothingBehind) {
  Flight f(GetParam());
  ASSERT_NO_FATAL_FAILURE(f.Ready());
  ASSERT_NO_FATAL_FAILURE(f.DropAt(f.DropBeyondTarget()));
  f.Frames(3);
  ASSERT_GT(f.FromHome(), 0.1f) << "still on its way";
  f.engine.LoadScene("MainMenu");
  f.Frames(2);
  EXPECT_EQ(f.engine.FindObject(GetParam().tool), nullptr);
  EXPECT_EQ(f.engine.tweens().OrphanCount(), 0u);
  f.For(kFlight);
}

INSTANTIATE_TEST_SUITE_P(Tools, HomeFlight, ::testing::ValuesIn(kFlightCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

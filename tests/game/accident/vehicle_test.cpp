// The driving look of a vehicle: tyres that keep turning one way or the
// other, stop where they are, and a body that drives, stops and idles.
#include "game/accident/vehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/animation_controller.h"
#include "engine/animation_controller_motions.h"
#include "engine/tween.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

class VehicleTest : public testing_support::EngineFixture {
 protected:
  VehicleTest() {
    engine::GameObject* root = Make("Car");
    root->size = {10, 6};
    body = root->CreateChild("Body");
    body->size = {10, 6};
    vehicle = root->AddComponent<Vehicle>();
    vehicle->body = body;
    for (const char* name : {"Front", "Rear"}) {
      engine::GameObject* t = root->CreateChild(name);
      vehicle->tyres.emplace_back(t);
    }
    anim = root->AddComponent<engine::AnimationController>();
    engine::AddVehicleStates(*anim, body);
    Frames(1);
  }
  float Angle(int i) const { return vehicle->tyres[i]->localEulerAngles.z; }

  engine::GameObject* body = nullptr;
  Vehicle* vehicle = nullptr;
  engine::AnimationController* anim = nullptr;
};

TEST_F(VehicleTest, TyresTurnSteadilyTheWayTheyAreToldAndFasterAtSmallerSpeeds) {
  struct Case {
    const char* name;
    void (*start)(Vehicle&);
    float speed;  // the loop-time factor
    float sign;   // forward turns clockwise: the angle falls
  };
  const Case cases[] = {
      {"forward", [](Vehicle& v) { v.RotateTyresForward(); }, 1.f, -1},
      {"forward held", [](Vehicle& v) { v.RotateTyresForward(Vehicle::kHeldSpeed); }, Vehicle::kHeldSpeed, -1},
      {"forward short move", [](Vehicle& v) { v.MoveInForwardDirection(Vehicle::kShortMoveSpeed); },
       Vehicle::kShortMoveSpeed, -1},
      {"backward", [](Vehicle& v) { v.RotateTyresBackward(Vehicle::kHeldSpeed); }, Vehicle::kHeldSpeed, 1},
      {"reverse", [](Vehicle& v) { v.MoveInReverseDirection(Vehicle::kShortMoveSpeed); }, Vehicle::kShortMoveSpeed,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vehicle->StopTyres();
    for (auto& t : vehicle->tyres) t->localEulerAngles.z = 0;
    c.start(*vehicle);
    // Three whole loops: the turn adds up instead of jumping back each loop.
    const float loop = Vehicle::kSpinLoopSeconds * c.speed;
    float last = 0;
    float lastStep = 0;
    int frames = 0;
    for (; (frames + 1) * testing_support::kFrame <= 3 * loop; ++frames) {
      Frames(1);
      const float step = Angle(0) - last;
      EXPECT_GT(step * c.sign, 0.f) << "frame " << frames;
      // A step a frame well under a quarter turn reads as turning, not flickering.
      EXPECT_LT(std::abs(step), 45.f);
      if (frames > 0) {
        EXPECT_NEAR(step, lastStep, 1e-2f);
      }
      last = Angle(0);
      lastStep = step;
    }
    EXPECT_NEAR(Angle(0), Angle(1), 1e-4f);
    EXPECT_NEAR(Angle(0) * c.sign, Vehicle::kSpinAngle * frames * testing_support::kFrame / loop, 1e-2f);
  }
}

TEST_F(VehicleTest, StoppingKeepsTheAngleReachedAndAStoppedTyreStaysPut) {
  vehicle->StopTyres();  // not spinning: nothing changes
  Frames(3);
  EXPECT_EQ(Angle(0), 0.f);
  EXPECT_FALSE(vehicle->TyresSpinning());

  vehicle->RotateTyresForward(Vehicle::kHeldSpeed);
  Frames(10);
  const float reached = Angle(0);
  EXPECT_LT(reached, 0.f);
  vehicle->StopVehicle(false);
  Frames(10);
  EXPECT_EQ(Angle(0), reached);
  EXPECT_FALSE(vehicle->TyresSpinning());
}

TEST_F(VehicleTest, EveryPressTurnsTheTyresAtTheSameSpeedWhereverTheLastOneLeftThem) {
  // Presses of the pedals one after the other, some spins replacing a running
  // one: each must turn the tyre its own way at its own steady speed, however
  // far the tyre had turned before.
  struct Press {
    void (*start)(Vehicle&);
    float speed;
    float sign;
    int frames;
  };
  const Press presses[] = {
      {[](Vehicle& v) { v.MoveInForwardDirection(Vehicle::kHeldSpeed); }, Vehicle::kHeldSpeed, -1, 17},
      {[](Vehicle& v) { v.MoveInForwardDirection(Vehicle::kHeldSpeed); }, Vehicle::kHeldSpeed, -1, 23},
      {[](Vehicle& v) { v.MoveInReverseDirection(Vehicle::kHeldSpeed); }, Vehicle::kHeldSpeed, 1, 11},
      {[](Vehicle& v) { v.MoveInForwardDirection(Vehicle::kShortMoveSpeed); }, Vehicle::kShortMoveSpeed, -1, 31},
      {[](Vehicle& v) { v.MoveInForwardDirection(Vehicle::kHeldSpeed); }, Vehicle::kHeldSpeed, -1, 7},
      {[](Vehicle& v) { v.MoveInForwardDirection(); }, 1.f, -1, 40},
      {[](Vehicle& v) { v.MoveInForwardDirection(Vehicle::kHeldSpeed); }, Vehicle::kHeldSpeed, -1, 29},
  };
  int n = 0;
  for (const Press& p : presses) {
    SCOPED_TRACE("press " + std::to_string(++n));
    p.start(*vehicle);
    const float perFrame = Vehicle::kSpinAngle / (Vehicle::kSpinLoopSeconds * p.speed) * testing_support::kFrame;
    for (int f = 0; f < p.frames; ++f) {
      const float before = Angle(0);
      Frames(1);
      // The change a frame, seen on screen: less whole turns.
      const float step = std::remainder(Angle(0) - before, 360.f);
      EXPECT_NEAR(step, p.sign * perFrame, 1e-2f) << "frame " << f;
      EXPECT_NEAR(std::remainder(Angle(0) - Angle(1), 360.f), 0.f, 1e-3f);
    }
    if (n % 2) {
      vehicle->StopVehicle(true);  // let go between some presses
      Frames(5);
    }
  }
}

TEST_F(VehicleTest, BodyDrivesStopsAndGoesToIdleOnlyWhenAllowed) {
  anim->SetEnabled(false);  // as a workshop leaves it while the ambulance stands
  vehicle->MoveInForwardDirection(Vehicle::kShortMoveSpeed);
  EXPECT_TRUE(anim->enabled());
  EXPECT_EQ(anim->currentState(), "startmoving");

  vehicle->MoveInReverseDirection(Vehicle::kShortMoveSpeed);
  Frames(5);
  EXPECT_EQ(anim->currentState(), "startmoving") << "reversing changes only the tyres";

  for (bool idle : {false, true}) {
    SCOPED_TRACE(idle ? "to idle" : "holding the stop");
    vehicle->MoveInForwardDirection();
    Frames(2);
    vehicle->StopVehicle(idle);
    EXPECT_FALSE(vehicle->TyresSpinning());
    EXPECT_EQ(anim->GetBool("cangotoidle"), idle);
    EXPECT_EQ(anim->currentState(), "stop");
    Frames(90);
    EXPECT_EQ(anim->currentState(), idle ? "idle" : "stop");
  }
}

TEST_F(VehicleTest, AVehicleWithoutTyresStillDrivesItsBody) {
  vehicle->tyres.clear();
  vehicle->MoveInForwardDirection();
  EXPECT_EQ(anim->currentState(), "startmoving");
  vehicle->StopVehicle(true);
  EXPECT_EQ(anim->currentState(), "stop");
}

}  // namespace
}  // namespace game

// The accident props on a small canvas of their own: which drops a smashed
// car accepts (by its own name, the area's name and the controller it
// reports to), the patient let go or laid on the stretcher, a barrier that
// flies to the place of the barrier in play whichever it is, and props that
// are not draggable or have already arrived, which neither move nor count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interaction/home_flight.h"
#include "engine/engine.h"
#include "engine/trigger_area.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "game/accident/accident_props.h"
#include "game/accident/car_accident.h"
#include "game/accident/girl_accident.h"
#include "game/accident/kid_accident.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Picks which controller a test builds. None builds no controller, so a prop wired after it gets
// three null pointers.
enum class Who { None, Car, Girl, Kid };

// Shared ground for the prop tests: one canvas, at most one controller per test, and boxes that
// can meet. Call Controller before WireTo, because WireTo copies the controller pointers as they
// are at that moment.
class PropsRig : public testing_support::EngineFixture {
 protected:
  PropsRig() {
    GameObject* root = Make("Canvas");
    canvas = root->AddComponent<engine::Canvas>();
    // The local variable hides the member of the same name, so the member needs this->.
    this->root = root;
  }

  // Creates the chosen controller and keeps it in its typed member as well as returning it as the
  // base type. The members for the other kinds stay null, which is how a prop can tell whom it
  // reports to.
  AccidentController* Controller(Who who) {
    GameObject* o = Make("Controller");
    switch (who) {
      case Who::None: return nullptr;
      case Who::Car: return car = o->AddComponent<CarAccident>();
      case Who::Girl: return girl = o->AddComponent<GirlAccident>();
      case Who::Kid: return kid = o->AddComponent<KidAccident>();
    }
    return nullptr;
  }
  // Everything a prop or a target needs to be met: a name, a size, an image and a trigger area.
  // The position is relative to the parent, which is the canvas root when none is given.
  GameObject* Box(const std::string& name, Vec2 at, Vec2 size = {100, 100}, GameObject* parent = nullptr) {
    GameObject* o = (parent ? parent : root)->CreateChild(name);
    o->SetAnchoredPosition(at);
    o->size = size;
    o->AddComponent<engine::Image>();
    o->AddComponent<engine::TriggerArea>();
    return o;
  }
  // Gives a prop all three controller pointers, of which at most one is set, and the canvas.
  template <class Prop>
  void WireTo(Prop* prop) {
    // Prop classes spell their controller fields in two ways. The check runs at compile time, and
    // the branch that doesn't fit is dropped, so one helper serves both spellings.
    if constexpr (requires { prop->_girlAccident; }) {
      prop->_girlAccident = girl;
      prop->_carAccident = car;
      prop->_kidAccident = kid;
    } else {
      prop->_script = girl;
      prop->_CarAccident = car;
      prop->_kidAccident = kid;
    }
    prop->canvas = canvas;
  }
  // The steps logged under "accident", in order and with repeats kept, so a prop that counts twice
  // shows up as two entries.
  std::vector<std::string> Reports() const {
    std::vector<std::string> out;
    for (const auto& e : log.Events("accident")) out.push_back(e["step"]);
    return out;
  }

  GameObject* root = nullptr;
  engine::Canvas* canvas = nullptr;
  CarAccident* car = nullptr;
  GirlAccident* girl = nullptr;
  KidAccident* kid = nullptr;
};

// --- Smashed cars -------------------------------------------------------------------------

struct DropCase {
  const char* name;
  // Decides which of the three pointers is set when the car is wired.
  Who controller;
  const char* car;
  const char* area;
  bool draggable;
  const char* report;  // empty: not accepted
};
// Lets GoogleTest print the case name in a failure instead of the raw bytes of the struct.
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class SmashedCarDrop : public PropsRig, public ::testing::WithParamInterface<DropCase> {};

TEST_P(SmashedCarDrop, AcceptsOnlyItsOwnTarget) {
  const DropCase& dc = GetParam();
  Controller(dc.controller);
  GameObject* carObject = Box(dc.car, {0, 0});
  auto* drag = carObject->AddComponent<SmashedCarDrag>();
  WireTo(drag);
  // Set before the first frame runs, so the first contact already sees the intended state.
  drag->is_dragable = dc.draggable;
  // Both boxes are 100 by 100 and only (30, 20) apart, so they overlap from the start and no drag
  // is needed to bring them together.
  GameObject* area = Box(dc.area, {30, 20});
  Seconds(0.6);

  const bool accepted = std::string(dc.report).size() > 0;
  EXPECT_EQ(Reports(), accepted ? std::vector<std::string>{dc.report} : std::vector<std::string>{});
  // Stays true only for a draggable car that was refused; an accepted one is locked in place, and
  // one that began locked remains so.
  EXPECT_EQ(drag->is_dragable, dc.draggable && !accepted);
  if (accepted) {
    EXPECT_EQ(carObject->Position(), area->Position()) << "the car settles on its target";
    // Both areas go off after a match, so this pair can't meet a second time.
    EXPECT_FALSE(carObject->GetComponent<engine::TriggerArea>()->enabled());
    EXPECT_FALSE(area->GetComponent<engine::TriggerArea>()->enabled());
    EXPECT_FALSE(carObject->GetComponent<engine::Image>()->raycastTarget);
  } else {
    // The refused car overlaps the area all the while, yet must not be pulled towards it.
    EXPECT_EQ(carObject->anchoredPosition(), (Vec2{0, 0}));
    EXPECT_TRUE(area->GetComponent<engine::TriggerArea>()->enabled());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SmashedCarDrop,
    ::testing::Values(DropCase{"CarOntoItsPlace", Who::Car, "Car", "CarAccidentPos2", true, "CarDragged"},
                      DropCase{"CarOntoTheSecondCarsPlace", Who::Car, "Car", "Car2UpPos", true, ""},
                      DropCase{"SecondCarOntoItsPlace", Who::Car, "Car2", "Car2UpPos", true, "Car2Dragged"},
                      DropCase{"SecondCarOntoTheFirstCarsPlace", Who::Car, "Car2", "CarAccidentPos2", true, ""},
                      DropCase{"GirlsCarOntoItsPlace", Who::Girl, "Car", "CarAccidentPos2", true, "CarDragged"},
                      DropCase{"GirlsCarOntoTheSecondCarsPlace", Who::Girl, "Car", "Car2UpPos", true, ""},
                      DropCase{"KidsCarOfAnyNameOntoItsPlace", Who::Kid, "Taxi", "CarAccidentPos2", true, "CarDragged"},
                      DropCase{"NoControllerNoReport", Who::None, "Car", "CarAccidentPos2", true, ""},
                      DropCase{"NotDraggableNeverCounts", Who::Car, "Car", "CarAccidentPos2", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Touches on props ----------------------------------------------------------------------

TEST_F(PropsRig, CarLetGoAwayFromItsTargetGoesBackWhereItWasPickedUp) {
  Controller(Who::Car);
  GameObject* carObject = Box("Car", {100, 50});
  auto* drag = carObject->AddComponent<SmashedCarDrag>();
  WireTo(drag);
  Frames(1);
  // Not draggable yet: a touch remembers nothing, a drag moves nothing.
  engine::PointerEvent e;
  // Pointer movement is in screen pixels. Multiplying by the scale factor makes it 200 canvas
  // units, so the later drag ends at 100 + 200 = 300.
  e.delta = {200 * canvas->scaleFactor(), 0};
  drag->OnTouch(e);
  drag->OnDrag(e);
  drag->OnLift(e);
  EXPECT_EQ(carObject->anchoredPosition(), (Vec2{100, 50}));
  EXPECT_EQ(drag->prevPos, (Vec3{}));

  drag->is_dragable = true;
  // Taken before the touch, as the place the car must return to.
  const Vec3 pickedUp = carObject->Position();
  drag->OnTouch(e);
  drag->OnDrag(e);
  EXPECT_NEAR(carObject->anchoredPosition().x, 300.f, 1e-3f) << "follows the finger in canvas units";
  drag->OnLift(e);
  Seconds(game::HomeFlight::kSeconds);
  EXPECT_EQ(carObject->Position(), pickedUp);
}

TEST_F(PropsRig, PatientLaidOnTheStretcherLiesOnItsPlaceAndCountsOnce) {
  Controller(Who::Kid);
  GameObject* stretcher = Box("Strecher", {0, 0}, {200, 80});
  GameObject* place = stretcher->CreateChild("PatientPlace");
  place->SetAnchoredPosition({0, 30});
  place->localScale = {0.5f, 0.5f, 1};
  kid->strecher = stretcher;
  // The centres are 400 apart while the half widths add up to 100 + 90 = 190, so nothing touches
  // until the patient is carried over.
  GameObject* patient = Box("DragablePatient", {400, 0}, {180, 300});
  auto* carried = patient->AddComponent<DragableGirlPatient>();
  WireTo(carried);
  carried->isDragable = true;
  Frames(2);
  EXPECT_TRUE(Reports().empty());

  // Carried onto the stretcher (the finger moves it there).
  engine::PointerEvent e;
  carried->OnTouch(e);
  e.delta = {-400 * canvas->scaleFactor(), 0};
  carried->OnDrag(e);
  Seconds(0.6);
  EXPECT_EQ(patient->Parent(), stretcher);
  EXPECT_NEAR(patient->Position().x, place->Position().x, 1e-4f);
  EXPECT_NEAR(patient->Position().y, place->Position().y, 1e-4f);
  // Both are now children of the stretcher, so their local scales can be compared directly.
  EXPECT_EQ(patient->localScale, place->localScale);
  carried->OnLift(e);
  EXPECT_EQ(patient->Parent(), stretcher) << "once laid down, a lift changes nothing";
  EXPECT_EQ(Reports(), std::vector<std::string>{"PatientPlacedOnstrecher"});

  // Areas switched on again meet anew; the patient has arrived and counts no more.
  stretcher->GetComponent<engine::TriggerArea>()->SetEnabled(true);
  patient->GetComponent<engine::TriggerArea>()->SetEnabled(true);
  Seconds(0.6);
  // Reporting straight to the controller adds nothing either: it ignores a repeat by itself,
  // whatever the prop does.
  kid->PatientPlacedOnstrecher();
  EXPECT_EQ(Reports(), std::vector<std::string>{"PatientPlacedOnstrecher"});
}

// --- Barriers -------------------------------------------------------------------------------

TEST_F(PropsRig, ABarrierFliesToThePlaceOfTheBarrierInPlayWhicheverItIs) {
  Controller(Who::Girl);
  for (int i = 0; i < 3; ++i) {
    GameObject* holder = Box("Holder" + std::to_string(i), {-600.f + 300.f * i, 300});
    GameObject* barrier = Box("Barrier" + std::to_string(i), {}, {100, 80}, holder);
    WireTo(barrier->AddComponent<BarrierDrag>());
    GameObject* spot = root->CreateChild("Place" + std::to_string(i));
    // The places lie at x = -300, -50 and 200 with tilts of -10, 0 and 10 degrees, so position and
    // angle both tell which one a barrier flew to.
    spot->SetAnchoredPosition({-300.f + 250.f * i, -300});
    spot->localEulerAngles = {0, 0, -10.f + 10.f * i};
    // The lists hold the holders, not the barriers; the barrier itself is the holder's first
    // child.
    girl->barriers.emplace_back(holder);
    girl->barrierPos.emplace_back(holder);
    girl->barrierPos2.emplace_back(spot);
    girl->barrierDragInd.emplace_back(Make("Ind" + std::to_string(i)));
  }
  GameObject* zone = Box("Barriers", {0, 0}, {300, 300});
  zone->GetComponent<engine::TriggerArea>()->SetEnabled(false);
  girl->barrierObj = zone;
  // The counter is the index of the barrier in play, so 1 means the second place is filled next.
  girl->barrierCounter = 1;
  Frames(1);

  // The last barrier of the list arrives while the second is in play.
  zone->GetComponent<engine::TriggerArea>()->SetEnabled(true);
  GameObject* third = girl->barriers[2]->Child(0);
  third->SetPosition(zone->Position());
  Seconds(0.6);
  // Index 1 comes from the counter. The third barrier's own place would be at x = 200, not -50.
  EXPECT_NEAR(third->Position().x, girl->barrierPos2[1]->Position().x, 1e-3f);
  EXPECT_NEAR(third->Position().y, girl->barrierPos2[1]->Position().y, 1e-3f);
  EXPECT_NEAR(third->EulerAngles().z, 0.f, 1e-3f);
  EXPECT_EQ(girl->barrierCounter, 2);
  EXPECT_FALSE(third->GetComponent<BarrierDrag>()->is_dragable);

  // Placed, it never counts again, even when the box is switched off and on.
  zone->GetComponent<engine::TriggerArea>()->SetEnabled(false);
  Frames(2);
  zone->GetComponent<engine::TriggerArea>()->SetEnabled(true);
  // The barrier had flown off to its place, so it is put back on the box; otherwise nothing would
  // meet and the check would prove nothing.
  third->SetPosition(zone->Position());
  Seconds(0.6);
  EXPECT_EQ(girl->barrierCounter, 2);

  // A barrier let go away from the box goes back into its holder.
  GameObject* first = girl->barriers[0]->Child(0);
  auto* drag = first->GetComponent<BarrierDrag>();
  engine::PointerEvent e;
  // Moves the barrier from (-600, 300) to (-550, 260), still well clear of the box, which reaches
  // only 150 units from the centre.
  e.delta = {50 * canvas->scaleFactor(), -40 * canvas->scaleFactor()};
  drag->OnTouch(e);
  EXPECT_EQ(girl->barriers[0]->SiblingIndex(), static_cast<int>(root->ChildCount()) - 1) << "drawn above the rest";
  // Measured relative to the holder, so raising the holder in the drawing order doesn't affect it.
  const Vec2 rest = first->anchoredPosition();
  drag->OnDrag(e);
  drag->OnLift(e);
  Seconds(game::HomeFlight::kSeconds);
  EXPECT_EQ(first->anchoredPosition(), rest);

  // The last place filled: the phone follows, further reports are stray.
  first->SetPosition(zone->Position());
  Seconds(0.6);
  EXPECT_EQ(girl->barrierCounter, 3);
  // With the counter at 3, the number of places, a further report must not push it past the end of
  // the lists.
  girl->BarrierApplied();
  EXPECT_EQ(girl->barrierCounter, 3);
  int applied = 0;
  for (const std::string& r : Reports()) applied += r == "BarrierApplied";
  // Two, not three: the counter began at 1, so only two barriers were placed here, and the stray
  // report leaves no entry.
  EXPECT_EQ(applied, 2);
}

}  // namespace
}  // namespace game

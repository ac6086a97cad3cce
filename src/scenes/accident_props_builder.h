#pragma once
// What the three accident scenes are built from: the long road that scrolls
// behind the standing ambulance (two decorations and the hospital at its
// end), the accident car, the patient with the safe spot, the barriers with
// their hatched box, the toy phone, the drive pedals, the fading layer, the
// chrome and the sounds. Each scene builder adds its own story (the second
// car and the boy falling out, or the child walking onto the road) and wires
// its controller.
//
// Layout: positions under "Site" are where things stand on screen once the
// ambulance has parked at the accident (canvas units, y up, origin at the
// screen's middle). The site lies one accident leg down the road, so it is
// off screen to the right while the road is at its start.
//
// Roots, back to front: "Canvas" (MAIN with the road, the car and the
// ambulances; the pedals, the phone and the fading layer over it), the
// chrome, the sound manager, the sprite lists.
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/ui_canvas.h"
#include "game/accident/accident_controller.h"
#include "game/accident/child_on_road_accident.h"

namespace scenes::accident {

// Road lengths in canvas units: the start to the accident, and on to the
// hospital.
inline constexpr float kAccidentLeg = 6000.f;
inline constexpr float kHospitalLeg = 6000.f;
// The lane the cars drive in: their tyres touch the road here.
inline constexpr float kLaneGround = -450.f;
// The centre of a car standing in the lane (cars are 400 x 250).
inline constexpr float kCarY = -335.f;
inline constexpr engine::Vec2 kCarSize{400, 250};
// Where the car stands on screen when it runs into what is ahead, and the
// road position of its bumper at that moment (the road stops a little short
// of the accident leg's end).
inline constexpr float kCarCrashX = 150.f;
inline constexpr float kCrashShort = 100.f;
inline constexpr float kImpactX = kCarCrashX + kCarSize.x / 2 - kCrashShort;  // on the site
// The car brakes this long before the impact (the road runs a leg in 5 s).
inline constexpr float kBrakeAhead = kAccidentLeg / 5.f;
// Children are 180 x 300 standing; lying they are turned a quarter clockwise.
inline constexpr engine::Vec2 kChildSize{180, 300};

struct StageOptions {
  std::string carSprite = "accident_car_red.svg";
  std::string carSmashedSprite = "accident_car_red_smashed.svg";
  std::string patientSprite;                 // the hurt child, standing; shown lying
  engine::Vec2 patientAt;                    // where the hurt child lies, on the site
  bool patientReady = false;                 // comes out draggable with its area on
};

struct Stage {
  engine::GameObject* canvasRoot = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::GameObject* main = nullptr;
  engine::GameObject* background = nullptr;
  engine::GameObject* site = nullptr;   // scrolls with the road; see the layout note
  engine::GameObject* hints = nullptr;  // the drag hands, over everything on the site
  engine::GameObject* car = nullptr;
};

// Builds everything the controller's shared fields name and wires them.
// The props report to `controller`, whichever of the three it is.
Stage BuildAccidentStage(engine::Scene& scene, game::AccidentController* controller, const StageOptions& options);

// The first and second levels' story: a child who walks onto the road as the
// car brakes and falls when it is hit.
inline constexpr float kChildWalk = 260.f;  // from the pavement down into the lane
inline constexpr engine::Vec2 kChildStandsAt{kImpactX + 160.f, 40.f};
// Where the fall ends: the walk down, then lower and a little on.
inline constexpr engine::Vec2 kChildLiesAt{kChildStandsAt.x + 40.f, kChildStandsAt.y - kChildWalk - 60.f};

struct ChildArt {
  std::string walking;  // the standing child, surprised
  std::string hurt;     // the same child, sad, with a plaster
  std::string car, carSmashed;
};

// The scene of a child on the road, for GirlAccident or KidAccident.
void BuildChildOnRoadAccident(engine::Scene& scene, game::ChildOnRoadAccident* controller, const ChildArt& art);

// The guiding hand over an accident scene: the car, the patient, the
// barriers, the phone's dial button and the forward pedal in their turn, and
// the car accident's second car (`car2`) when it has one.
void AddAccidentGuide(engine::Scene& scene, game::AccidentController* controller, engine::GameObject* car2 = nullptr);

// The in-between pictures of a car crumpling into `smashedSprite`
// ("accident_car_red_smashed.svg" goes through "accident_car_red_crumple_1.svg"
// and "..._2.svg"); none for a picture not named so.
std::vector<std::string> CrumpleFrames(const std::string& smashedSprite);

// A hand that glides from `from` to `to` again and again, hidden.
engine::GameObject* DragHint(engine::GameObject* parent, const std::string& name, engine::Vec2 from, engine::Vec2 to);

// The two wheels of a car picture (kCarSize), front then rear.
std::pair<engine::GameObject*, engine::GameObject*> AddCarWheels(engine::GameObject* car);

// A burst in canvas units at `at` under `parent`.
engine::ParticleEffect* Burst(engine::GameObject* parent, const std::string& name, engine::ParticleKind kind,
                              engine::Vec2 at);

// Plays `companions` whenever its own effect starts: one trigger, several
// kinds of particles (the crash's stars and its puff of smoke), and a short
// sideways bump of `bump` (the whole picture), so the crash is felt.
class BurstCompanion : public engine::Component {
  AC_COMPONENT(BurstCompanion)

 public:
  engine::Ref<engine::ParticleEffect> effect;
  std::vector<engine::Ref<engine::ParticleEffect>> companions;
  engine::Ref<engine::GameObject> bump;

  void OnUpdate(float) override;
  void DescribeFields(engine::Fields& f) override {
    f.Add("effect", effect);
    f.Add("companions", companions);
    f.Add("bump", bump, true);
  }

 private:
  bool wasEmitting_ = false;
};

// The beam of an ambulance's roof light, turning at a steady speed while
// the siren on the roof is fitted.
class TurningBeam : public engine::Component {
  AC_COMPONENT(TurningBeam)

 public:
  static constexpr float kDegreesPerSecond = 300.f;
  engine::Ref<engine::GameObject> siren;

  void OnUpdate(float dt) override;
  void DescribeFields(engine::Fields& f) override { f.Add("siren", siren); }
};

// On the child of the child-on-road story: she comes along the pavement
// while the car drives on, slowly on the screen though the road scrolls fast
// under her, so she is seen for seconds before she steps onto the road; she
// reaches her place on the road at the moment of the impact, which keeps
// its time. The car's distance to `collision` says where she is.
class ChildRunsIn : public engine::Component {
  AC_COMPONENT(ChildRunsIn)

 public:
  // Canvas units a second she moves left on the screen.
  static constexpr float kOnScreen = 110.f;
  engine::Ref<engine::GameObject> car, collision, site;
  engine::Vec2 place;  // where she stands on the site at the impact

  void OnUpdate(float dt) override;
  void DescribeFields(engine::Fields& f) override {
    f.Add("car", car);
    f.Add("collision", collision);
    f.Add("site", site);
  }

 private:
  bool arrived_ = false;
  float t_ = 0.f;
};

}  // namespace scenes::accident

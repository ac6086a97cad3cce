#pragma once
// The fuel stop of the third level. The ambulance drives up to the pump, the
// child carries the nozzle to its fuel filler and taps the pump's button
// three times; each tap pours a third of the tank while the gauge fills.
// Then the nozzle goes back and the ambulance races off, siren on, to the
// car accident.
//
// A tap while fuel is pouring does nothing: the button is off until the
// pour ends, and a fourth tap has nothing left to fill. Each pour is logged
// as {"kind":"fueling","step":"pour","fill":0.33}.
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui_image.h"

namespace game {

class Ambulance;

class Fueling : public engine::Component {
  AC_COMPONENT(Fueling)

 public:
  static constexpr int kPours = 3;

  std::vector<engine::Ref<engine::GameObject>> allAmbulances;
  engine::Ref<engine::GameObject> selAmbualance;
  // The nozzle's holder on the pump; child 0 is the nozzle.
  engine::Ref<engine::GameObject> fuelHandle;
  engine::Ref<engine::GameObject> fuelIndicator;
  // The ring round the filler, shown while the nozzle waits to go in.
  engine::Ref<engine::GameObject> fuelRing;
  engine::Ref<engine::GameObject> tapBtn;
  std::string upSp, downSp;  // the tap button's released and pressed looks
  engine::Ref<engine::Image> fillBar;
  // Declared for the scene; never shown.
  engine::Ref<engine::GameObject> skipBtn;
  int counter = 0;

  void FuelHandleApplied();
  void OnClickTapBtn();
  void VehicleFueled();
  void LoadTargetScene();

  Ambulance* ambulance() const;
  // The fill each pour brings the gauge to.
  static float FillAfterPour(int pour);

  void OnSceneStart() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  engine::Routine MoveAmbulanceInGarage();
  engine::Routine FillFuel();
  engine::Routine MoveOut();
  // Starts the drive off once, however it is asked for.
  void Leave();
  engine::GameObject* Nozzle() const;
  void SetTapLook(const std::string& sprite);
  void EnableTap(bool enabled);
  bool pouring_ = false;
  bool leaving_ = false;
  bool drivingOff_ = false;
};

}  // namespace game

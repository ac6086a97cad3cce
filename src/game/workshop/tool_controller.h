#pragma once
// A spray tool of the workshop: held by a press on it, it follows the finger,
// plays its spray sound and particles while held, flies back when let go (a
// touch on its way catches it where it is),
// and tells the objects it lists by operation name (its brush) when it is
// pressed and let go.
//
// The press counts only while the tool's own trigger area is on: the garage
// switches it on once the tool has slid to its working place.
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "game/interaction/home_flight.h"

namespace game {

class ToolController : public engine::Component {
  AC_COMPONENT(ToolController)

 public:
  engine::Ref<engine::AudioSource> sound;
  engine::Ref<engine::ParticleEffect> par;
  engine::Vec3 initialPosition;  // anchored; a release returns the tool here
  engine::Vec3 lastMousePosition;
  bool selected = false;
  bool sendMessageToChildren = false;
  std::string methodToTriggerOnSelected, methodToTriggerOnDeselected;
  std::vector<engine::Ref<engine::GameObject>> nottifyObjectsOnInteraction;
  bool isDragStayInteractReturn = false;
  bool displaced = false;
  bool isDragable = true;
  bool isOnLockPosition = false;
  int toolIndexInContainer = -1;
  std::string methodToTriggerOnSwap;
  bool canPlayActionCompletedSound = true;

  void OnSwap() { Notify(methodToTriggerOnSwap); }
  void OnToolSelected() {}
  void OnToolDeselected() {}
  void OnLockOnPosition();

  bool WantsPointerEvents() const override { return true; }
  bool IsDraggable() const override { return isDragable && !isOnLockPosition && PressAllowed(); }
  // A spray paints or sticks wherever it passes.
  bool IsRubbing() const override { return true; }
  void OnSceneStart() override;
  void OnUpdate(float dt) override;
  void OnTouch(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnLift(const engine::PointerEvent& e) override;
  void DescribeFields(engine::Fields& f) override;

 private:
  void Notify(const std::string& operation);
  bool PressAllowed() const;

  engine::Vec2 finger_;  // the holding finger's latest screen pixel
  HomeFlight flight_;
  // Its sound waits for the carry's first move: the touch may be a pick.
  bool soundWaits_ = false;
};

}  // namespace game

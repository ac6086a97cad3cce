#pragma once
// What the four wash tools share. They work only while the child presses
// them: each dirt spot of their holder that they pass over is worked (blown,
// rinsed, soaped, dried) and counted once when it is finished, the activity's
// progress bar grows with the count, and once all spots but a few are done
// the tool swings away and tells the car wash. Unlike the other tools they
// know their spots by tag and never start their hint again on a lift.
#include <string>

#include "engine/handle.h"
#include "engine/particles.h"
#include "engine/ui_image.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/interaction/standard_tool.h"

namespace game {

class CarWash;

class CarWashTool : public StandardTool {
 public:
  engine::Ref<CarWash> _script;
  // Blower and shower only: the spray while the tool is pressed.
  engine::Ref<engine::ParticleEffect> par;
  engine::Ref<engine::Image> progressBarImage;
  // Declared by every wash tool; nothing reads it.
  bool inCollision = false;
  bool isPointerDown = false;
  // The finishing swing has started.
  bool hasDone = false;

  void DescribeFields(engine::Fields& f) final;
  void OnTouch(const engine::PointerEvent& e) override;
  void OnLift(const engine::PointerEvent& e) override;
  void OnOverlapBegin(engine::TriggerArea& other) override;
  void OnOverlapStay(engine::TriggerArea& other) override;
  // Each tool works its spots as it passes over them.
  bool IsRubbing() const override { return true; }

  // The car wash's holder of this tool's spots; null before the ambulance
  // has come in.
  virtual engine::GameObject* Spots() const = 0;
  // How far a tool still on the shelf turns each way when touched.
  static constexpr float kNotYetDegrees = 9.f;

  // Spots that may stay undone when the tool finishes.
  int allowance() const { return kind_.allowance; }

 protected:
  struct Kind {
    std::string tag;
    int allowance = 0;
    SFX_VFXManager::Clip SFX_VFXManager::*sound = nullptr;
    bool usesPar = false;
    // The soap only switches its hint off on a touch; the others also put it
    // back to its rest pose.
    bool resetHintOnTouch = true;
  };
  explicit CarWashTool(Kind kind);

  // Work on a spot of this tool's tag, only while pressed: on the first
  // overlap, and on every physics step of the overlap after it.
  virtual void Entered(engine::GameObject& /*spot*/) {}
  virtual void Staying(engine::GameObject& /*spot*/) {}
  // The first overlap with an area of another tag while pressed.
  virtual void EnteredOther(engine::GameObject& /*area*/) {}
  virtual void DescribeOwnFields(engine::Fields&) {}
  // The car wash's completion operation for this tool.
  virtual void Completed(CarWash& wash) = 0;

  // Counts `spot` once: its area goes off, the bar grows, and the tool
  // finishes when enough spots are done.
  void SpotFinished(engine::GameObject& spot);
  void StopSpray();
  void StopOwnSound();

 private:
  void NotYet();
  void Finish();
  void SwingAway();

  Kind kind_;
};

}  // namespace game

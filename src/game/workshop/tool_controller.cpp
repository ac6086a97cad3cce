#include "game/workshop/tool_controller.h"

#include <cmath>
#include <utility>

#include "engine/engine.h"
#include "engine/pointer_input.h"
#include "engine/trigger_area.h"
#include "engine/tween.h"
#include "engine/ui_screen.h"
#include "game/core/operations.h"

namespace game {

// Only the first finger counts, for the whole game: the engine's pointer
// input already holds to that, so a second finger never reaches a tool.

void ToolController::OnSceneStart() { initialPosition = gameObject()->localPosition; }

bool ToolController::PressAllowed() const {
  const engine::TriggerArea* area = gameObject()->GetComponent<engine::TriggerArea>();
  return area && area->enabled();
}

void ToolController::OnUpdate(float) {
  if (!selected || !isDragable || isOnLockPosition) return;
  const engine::Vec2 world = engine().System<engine::Screen>().PixelToWorld(finger_);
  if (!std::isfinite(world.x) || !std::isfinite(world.y)) return;
  engine::GameObject* o = gameObject();
  o->SetPosition({world.x, world.y, o->Position().z});
}

void ToolController::OnTouch(const engine::PointerEvent& e) {
  if (selected || !PressAllowed()) return;
  finger_ = e.position;
  // A touch the assist may leave picked sprays no sound until it is carried.
  const auto* input = engine().FindSystem<engine::PointerInput>();
  soundWaits_ = input && input->TouchMayBePick();
  if (engine::AudioSource* s = sound.Get(); s && !soundWaits_) s->Play();
  if (engine::ParticleEffect* p = par.Get()) p->Play();
  // Caught on its way back, its place is still the one it flew to.
  if (flight_.flying(engine().tweens()))
    flight_.Stop(engine().tweens());
  else
    initialPosition = gameObject()->localPosition;
  selected = true;
  Notify(methodToTriggerOnSelected);
}

void ToolController::OnDrag(const engine::PointerEvent& e) {
  finger_ = e.position;
  if (std::exchange(soundWaits_, false) && selected)
    if (engine::AudioSource* s = sound.Get()) s->Play();
}

void ToolController::OnLift(const engine::PointerEvent&) {
  soundWaits_ = false;
  if (selected) {
    selected = false;
    if (!isDragStayInteractReturn || (displaced && isDragable)) {
      // A tool the garage has taken away (no longer draggable) flies on where
      // it is sent; putting it back would leave it over the ambulance.
      engine::GameObject* o = gameObject();
      const engine::Vec3 d = o->localPosition - initialPosition;
      if (isDragable && d.x * d.x + d.y * d.y + d.z * d.z >= 1e-10f) flight_.ToLocal(*o, initialPosition);
      displaced = false;
    } else {
      displaced = true;
    }
    Notify(methodToTriggerOnDeselected);
  }
  if (engine::AudioSource* s = sound.Get()) s->Stop();
  if (engine::ParticleEffect* p = par.Get()) p->Stop();
}

void ToolController::OnLockOnPosition() {
  isOnLockPosition = true;
  displaced = true;
  selected = false;
}

void ToolController::Notify(const std::string& operation) {
  if (!sendMessageToChildren || operation.empty()) return;
  for (const auto& ref : nottifyObjectsOnInteraction)
    if (engine::GameObject* o = ref.Get(); o && o->activeInHierarchy()) CallOperation(o, operation);
}

void ToolController::DescribeFields(engine::Fields& f) {
  f.Add("sound", sound, true);
  f.Add("par", par, true);
  f.Add("nottifyObjectsOnInteraction", nottifyObjectsOnInteraction);
  f.Add("selected", selected);
  f.Add("isDragable", isDragable);
  f.Add("displaced", displaced);
  f.AddOperation("OnSwap", [this] { OnSwap(); });
  f.AddOperation("OnToolSelected", [this] { OnToolSelected(); });
  f.AddOperation("OnToolDeselected", [this] { OnToolDeselected(); });
  f.AddOperation("OnLockOnPosition", [this] { OnLockOnPosition(); });
}

}  // namespace game

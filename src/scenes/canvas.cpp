#include "scenes/canvas.h"

#include "engine/ui_canvas.h"
#include "game/core/multi_rez.h"

namespace scenes {

engine::GameObject* AddCanvas(engine::Scene& scene, const std::string& name) {
  engine::GameObject* root = scene.CreateObject(name);
  auto* canvas = root->AddComponent<engine::Canvas>();
  auto* fit = root->AddComponent<game::MultiRez>();
  fit->canvasObj = canvas;
  // Builders place things by world position before the first frame.
  fit->Recompute();
  canvas->Refresh();
  return root;
}

}  // namespace scenes

#pragma once
// A UI canvas root fitted to the screen's shape.
#include <string>

#include "engine/object.h"
#include "engine/scene.h"

namespace scenes {

// A root object with a Canvas (reference 1920 x 1080) and its MultiRez.
// Roots made later draw on top, so a scene adds its own canvas first and the
// chrome's last.
engine::GameObject* AddCanvas(engine::Scene& scene, const std::string& name = "Canvas");

}  // namespace scenes

#pragma once
// Every scene of the game by name. One explicit list: a scene is in the game
// exactly when it has a line here.
#include "engine/scene.h"

namespace scenes {

// The scene the app opens on.
extern const char* const kFirstScene;

engine::SceneTable MakeSceneTable();

}  // namespace scenes

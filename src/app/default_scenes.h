#pragma once
// What main() runs: the scene table, the first scene and the hooks that tie
// the game to the app. This is the one place to register the game's scenes.
#include <string>

#include "app/app.h"
#include "engine/scene.h"

namespace app {

// The game's scene table and its first scene, the splash.
engine::SceneTable DefaultScenes();
std::string DefaultFirstScene();
AppHooks DefaultHooks();

}  // namespace app

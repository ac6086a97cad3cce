#pragma once
// What main() runs: the scene table, the first scene and the hooks that tie
// the game to the app. This is the one place to register the game's scenes.
#include <string>

#include "app/app.h"
#include "engine/scene.h"
#include "platform/device_services_desktop.h"

namespace app {

// The game's scene table and its first scene, the splash.
engine::SceneTable DefaultScenes();
std::string DefaultFirstScene();
// `openLinks` opens an outside link in a window run (default: the desktop's
// browser launcher); the browser build opens a new tab instead.
AppHooks DefaultHooks(platform::Spawner openLinks = {});

}  // namespace app

#pragma once
// The browser's driver: the game's options from the page's URL, one shared
// frame step per animation frame, the page's visibility as the desktop's
// pause, and the test probe (CONTRACT.md beside this file).
#include <string>
#include <string_view>

#include "app/app.h"

namespace app::web {

// Starts the game on the page and returns; the browser calls the frames.
// Non-zero: it did not start (the reason is on the console).
int RunInBrowser(engine::SceneTable scenes, std::string firstScene, AppHooks hooks);

// Opens an outside link in a new tab (the spawner DefaultHooks takes:
// {"xdg-open", URL}).
int OpenInNewTab(const std::vector<std::string>& argv);

}  // namespace app::web

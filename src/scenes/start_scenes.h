#pragma once
// Builders of the three scenes before a level: the splash, the main menu and
// the level selection.
#include "engine/scene.h"

namespace scenes {

inline constexpr const char* kSplashScene = "Splash";

void BuildSplash(engine::Scene& scene);
// The analytics object that lives from the first scene that holds it to the
// end of the run; a later copy removes itself.
void AddAnalytics(engine::Scene& scene);
void BuildMainMenu(engine::Scene& scene);
void BuildLevelSelection(engine::Scene& scene);

}  // namespace scenes

#include "app/default_scenes.h"

#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/core/ui_manager.h"

namespace app {

engine::SceneTable DefaultScenes() { return {}; }

std::string DefaultFirstScene() { return {}; }

AppHooks DefaultHooks() {
  AppHooks hooks;
  // The game reads its stored keys through its services.
  hooks.onStart = [](AppContext& context) { game::GameServices().prefs = &context.prefs; };
  hooks.onStop = [](AppContext&) { game::GameServices().prefs = nullptr; };
  // Opens the pause panel in scenes that have one; elsewhere nothing happens.
  hooks.onEscape = [](engine::Engine& engine) { game::OnEscapePressed(engine); };
  auto gm = []() -> game::GameManager& { return game::GameManager::Instance(); };
  hooks.setters = {
      {"selectedLevel", [gm](int v) { gm().selectedLevel = v; }},
      {"selAmbulance", [gm](int v) { gm().selAmbulance = v; }},
      {"selSiren", [gm](int v) { gm().selSiren = v; }},
      {"selTyres", [gm](int v) { gm().selTyres = v; }},
      {"hasUsedCustomSirenNTyres", [gm](int v) { gm().hasUsedCustomSirenNTyres = v != 0; }},
  };
  return hooks;
}

}  // namespace app

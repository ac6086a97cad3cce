#pragma once
// The chain of scenes of each level, from the level selection to the
// level-complete dialog. Every scene's exit asks NextScene, so the routes are
// written here once.
#include <array>
#include <span>
#include <string_view>

namespace game {

inline constexpr int kLevelCount = 3;

struct LevelRoute {
  std::string_view scene;
  // The next scene for selectedLevel 0, 1, 2; empty where the scene is not
  // part of that level.
  std::array<std::string_view, kLevelCount> next;
  // The exit is the level-complete dialog, whose buttons lead on.
  bool throughLevelCompleteDialog = false;
};

std::span<const LevelRoute> LevelRoutes();

// The scene that follows `sceneName` in level `selectedLevel`; empty when the
// scene has no exit in that level or the level is outside 0..2.
std::string_view NextScene(std::string_view sceneName, int selectedLevel);

}  // namespace game

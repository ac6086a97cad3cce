/*
 * Holds the table of scene exits and looks up the one for a scene and level.
 */
#include "game/progression/level_routes.h"

namespace game {
namespace {

// One column read from row to row is one level: level 0 goes LevelSelection, Assembling,
// GirlAccident, GirlHospital and back to LevelSelection.
constexpr LevelRoute kRoutes[] = {
    {"LevelSelection", {"Assembling", "Assembling", "Assembling"}},
    {"Assembling", {"GirlAccident", "KidAccident", "Fueling"}},
    {"Fueling", {"", "", "CarAccident"}},
    {"GirlAccident", {"GirlHospital", "", ""}},
    {"KidAccident", {"", "KidHospital", ""}},
    {"CarAccident", {"", "", "BoyHospital"}},
    {"GirlHospital", {"LevelSelection", "", ""}, true},
    {"KidHospital", {"", "CarWash", ""}},
    {"BoyHospital", {"", "", "CarWash"}},
    {"CarWash", {"", "LevelSelection", "LevelSelection"}, true},
};

}  // namespace

std::span<const LevelRoute> LevelRoutes() { return kRoutes; }

// The range test comes first because selectedLevel indexes next directly; an unknown scene gives
// an empty view as well.
std::string_view NextScene(std::string_view sceneName, int selectedLevel) {
  if (selectedLevel < 0 || selectedLevel >= kLevelCount) return {};
  for (const LevelRoute& route : kRoutes)
    if (route.scene == sceneName) return route.next[static_cast<size_t>(selectedLevel)];
  return {};
}

}  // namespace game

/*
 * Builds event names from zero-based indices: level 0 gives "Level_1", its skip
 * "Level_1_1Assembling_Skip", and ambulance 2 "Ambulance_3".
 */
#include "game/analytics/analytics_catalogue.h"

namespace game::event_names {

std::string Level(int selectedLevel) { return "Level_" + std::to_string(selectedLevel + 1); }

std::string AssemblingSkip(int selectedLevel) { return Level(selectedLevel) + "_1Assembling_Skip"; }

std::string AmbulancePicked(int ambulanceIndex) {
  return "Ambulance_" + std::to_string(ambulanceIndex + 1);
}

}  // namespace game::event_names

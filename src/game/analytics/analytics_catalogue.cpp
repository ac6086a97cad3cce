#include "game/analytics/analytics_catalogue.h"

namespace game::event_names {
namespace {

// The number in a step's suffix is its place in the level's route; the car
// wash comes fourth in the second level and fifth in the third, and is not
// part of the first.
constexpr ProgressionStep kSteps[] = {
    {"Assembling", "_1Assembling"}, {"Fueling", "_2Fueling"},       {"GirlAccident", "_2Accident"},
    {"KidAccident", "_2Accident"},  {"CarAccident", "_3Accident"},  {"GirlHospital", "_3Treatment"},
    {"KidHospital", "_3Treatment"}, {"BoyHospital", "_4Treatment"}, {"CarWash", "_4Wash", 1},
    {"CarWash", "_5Wash", 2},
};

}  // namespace

std::span<const ProgressionStep> ProgressionSteps() { return kSteps; }

std::string Level(int selectedLevel) { return "Level_" + std::to_string(selectedLevel + 1); }

std::optional<std::string> Step(std::string_view scene, int selectedLevel) {
  for (const ProgressionStep& step : kSteps)
    if (step.scene == scene && (step.onlyLevel < 0 || step.onlyLevel == selectedLevel))
      return Level(selectedLevel) + std::string(step.suffix);
  return std::nullopt;
}

std::string AssemblingSkip(int selectedLevel) { return Level(selectedLevel) + "_1Assembling_Skip"; }

std::string AmbulancePicked(int ambulanceIndex) {
  return "Ambulance_" + std::to_string(ambulanceIndex + 1);
}

}  // namespace game::event_names

#pragma once
// The progression events of the level being played (GameManager's
// selectedLevel), sent by scene name so every scene reports its step the
// same way. A scene that is no step of the level sends nothing.
#include <string_view>

namespace game {

void ReportStepStart(std::string_view scene);
void ReportStepComplete(std::string_view scene);
// The level's own complete event, then the step's: the level ends here.
void ReportLevelComplete(std::string_view scene);

}  // namespace game

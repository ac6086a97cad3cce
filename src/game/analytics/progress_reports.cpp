/*
 * Turns a scene name and the level picked in GameManager into event names from the catalogue and
 * hands them to GA_Aanalytics. A scene for which no step name comes back sends nothing.
 */
#include "game/analytics/progress_reports.h"

#include "game/analytics/analytics_catalogue.h"
#include "game/analytics/ga_aanalytics.h"
#include "game/core/game_manager.h"

namespace game {

void ReportStepStart(std::string_view scene) {
  if (auto name = event_names::Step(scene, GameManager::Instance().selectedLevel))
    GA_Aanalytics::GA_LevelStartEvent(*name);
}

void ReportStepComplete(std::string_view scene) {
  if (auto name = event_names::Step(scene, GameManager::Instance().selectedLevel))
    GA_Aanalytics::GA_LevelCompleteEvent(*name);
}

void ReportLevelComplete(std::string_view scene) {
  const int level = GameManager::Instance().selectedLevel;
  // The step is looked up before anything is sent, so a scene without one does not send the
  // level's complete event either.
  auto step = event_names::Step(scene, level);
  if (!step) return;
  GA_Aanalytics::GA_LevelCompleteEvent(event_names::Level(level));
  GA_Aanalytics::GA_LevelCompleteEvent(*step);
}

}  // namespace game

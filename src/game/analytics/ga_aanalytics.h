#pragma once
// The game's own face of the game-analytics service: scene code names the
// event and never touches the service. Absent or failing services are
// skipped, so a report never stops play.
#include <string_view>

namespace game {

class GA_Aanalytics {
 public:
  GA_Aanalytics() = delete;

  static void GA_LevelStartEvent(std::string_view name);
  static void GA_LevelCompleteEvent(std::string_view name);
  // A design event with no value.
  static void CustomEvent(std::string_view name);

  // Interstitial and rewarded ads shown, by the network that served them.
  static void GA_IntEvent_MAX();
  static void GA_IntEvent_ADMOB();
  static void GA_RewardedEventMAX();
  static void GA_RewardedEventADMOB();
};

}  // namespace game

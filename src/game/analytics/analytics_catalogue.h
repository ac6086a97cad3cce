#pragma once
// Every analytics event name the game sends. Level numbers in the names count
// from 1 (selectedLevel + 1), in decimal, joined by plain concatenation; the
// dashboards match these strings exactly, so they change here or nowhere.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game::event_names {

// One scene's part of a level's progression: its start and complete events
// are "Level_" + N + suffix.
struct ProgressionStep {
  std::string_view scene;
  std::string_view suffix;
  int onlyLevel = -1;  // the selectedLevel it belongs to, or -1 for every level
};

std::span<const ProgressionStep> ProgressionSteps();

// "Level_" + N: started at the level pick, completed at the level's end.
std::string Level(int selectedLevel);
// The step event of `scene` in that level; none for a scene that sends no
// progression there (the car wash of the first level).
std::optional<std::string> Step(std::string_view scene, int selectedLevel);

// Design events.
std::string AssemblingSkip(int selectedLevel);
std::string AmbulancePicked(int ambulanceIndex);
inline constexpr std::string_view kAmbulanceUnlocked = "AmbulanceUnlocked";
inline constexpr std::string_view kBandageUnlocked = "BandageUnlocked";
inline constexpr std::string_view kLevelUnlocked = "LevelUnlocked";
inline constexpr std::string_view kRoadUnlocked = "RoadUnlocked";
inline constexpr std::string_view kRoomUnlocked = "RoomUnlocked";
inline constexpr std::string_view kSirenUnlocked = "SirenUnlocked";
inline constexpr std::string_view kTyreUnlocked = "TyreUnlocked";

// The event-analytics event of a mediation impression.
inline constexpr std::string_view kAdImpression = "ad_impression";

}  // namespace game::event_names

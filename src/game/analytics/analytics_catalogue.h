#pragma once
// Every analytics event name the game sends. Level numbers in the names count
// from 1 (selectedLevel + 1), in decimal, joined by plain concatenation; the
// dashboards match these strings exactly, so they change here or nowhere.
#include <string>
#include <string_view>

namespace game::event_names {

// "Level_" + N: started at the level pick, completed at the level's end.
std::string Level(int selectedLevel);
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

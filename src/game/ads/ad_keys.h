#pragma once
// The stored keys of the ad layer and a guard for every call into an ad SDK.
#include <string_view>

#include "game/core/services.h"

namespace game {

// 1: the direct network, the big banner and the app-open ad are off.
inline constexpr std::string_view kAdsStopKey = "AdsStop";
// 1: the mediation network is off.
inline constexpr std::string_view kMaxAdStopKey = "MaxAdStop";
// How many of an install's first interstitials the direct network served.
inline constexpr std::string_view kAdmobCountKey = "AdmobCount";
// Read with default 1; 0 would mute the mediation network's ads.
inline constexpr std::string_view kAudioKey = "Audio";

inline bool AdsStopped() { return ReadStoredKey(kAdsStopKey) == 1; }
inline bool MaxAdsStopped() { return ReadStoredKey(kMaxAdStopKey) == 1; }

// Runs `call` on the installed service; an absent service or a failure is
// logged and swallowed, so no ad ever stops play.
template <class Service, class Call>
bool AdCall(Service* service, std::string_view what, Call&& call) {
  return CallService(service, what, std::forward<Call>(call));
}

inline platform::MediationAdSdk* MediationSdk() { return GameServices().mediationAds; }
inline platform::DirectAdSdk* DirectSdk() { return GameServices().directAds; }

}  // namespace game

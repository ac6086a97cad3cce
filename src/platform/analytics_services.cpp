/*
 * Maps the analytics enums to fixed text, one switch per enum. The returned views point at string
 * literals, so callers may keep them for the life of the program. The switches have no default
 * label, which lets a compiler warn when an enumerator lacks a case. LocalGameAnalytics writes the
 * progression, action and type names into its events, so changing a string changes what readers of
 * the log must match.
 */
#include "platform/analytics_services.h"

namespace platform {

std::string_view ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "unknown";
}

std::string_view AdActionName(AdAction action) {
  switch (action) {
    case AdAction::Show:
      return "show";
    case AdAction::Clicked:
      return "clicked";
    case AdAction::FailedShow:
      return "failed_show";
    case AdAction::RewardReceived:
      return "reward_received";
    case AdAction::Request:
      return "request";
    case AdAction::Loaded:
      return "loaded";
  }
  return "unknown";
}

std::string_view AdTypeName(AdType type) {
  switch (type) {
    case AdType::Interstitial:
      return "interstitial";
    case AdType::RewardedVideo:
      return "rewarded_video";
    case AdType::Banner:
      return "banner";
    case AdType::AppOpen:
      return "app_open";
  }
  return "unknown";
}

// Keeps the enumerators' own spelling, capitalised fallback included, unlike the lower-case names
// above.
std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "Unknown";
}

}  // namespace platform

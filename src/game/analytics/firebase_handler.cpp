/*
 * Switches on event analytics in two steps. OnSceneStart asks the service to check its
 * dependencies, and the reply arrives in OnDependenciesChecked, which enables collection and sets
 * a user property only if they are available.
 */
#include "game/analytics/firebase_handler.h"

#include <string>

#include "engine/handle.h"
#include "engine/log.h"
#include "game/core/services.h"

namespace game {

void FirebaseHandler::OnSceneStart() {
  // The answer may come after this scene has gone; then nobody is left to act on it.
  engine::Ref<FirebaseHandler> self(this);
  CallService(GameServices().eventAnalytics, "event-analytics dependency check",
              [&](platform::EventAnalyticsService& s) {
                s.CheckAndFixDependencies([self](platform::DependencyStatus status) {
                  if (FirebaseHandler* handler = self.Get()) handler->OnDependenciesChecked(status);
                });
              });
}

void FirebaseHandler::OnDependenciesChecked(platform::DependencyStatus status) {
  // Stored before the test, so a failed result can be read from the field as well.
  dependencyStatus = status;
  if (status != platform::DependencyStatus::Available) {
    engine::Log::Line("Could not resolve all event-analytics dependencies: " +
                      std::string(platform::DependencyStatusName(status)));
    return;
  }
  platform::EventAnalyticsService* service = GameServices().eventAnalytics;
  engine::Log::Line("Enabling data collection.");
  // Collection is enabled before the property is set, and each step has its own CallService and
  // label.
  CallService(service, "event-analytics data collection",
              [](platform::EventAnalyticsService& s) { s.SetAnalyticsCollectionEnabled(true); });
  engine::Log::Line("Set user properties.");
  CallService(service, "event-analytics user property", [](platform::EventAnalyticsService& s) {
    s.SetUserProperty("sign_up_method", "Google");
  });
}

}  // namespace game

#pragma once
// Starts the event-analytics service when its scene starts: once the service
// reports its dependencies ready, data collection is switched on.
#include "engine/object.h"
#include "platform/analytics_services.h"

namespace game {

class FirebaseHandler : public engine::Component {
  AC_COMPONENT(FirebaseHandler)

 public:
  // Nothing is confirmed until the service answers.
  platform::DependencyStatus dependencyStatus = platform::DependencyStatus::UnavailableOther;

  void OnSceneStart() override;

 private:
  void OnDependenciesChecked(platform::DependencyStatus status);
};

}  // namespace game

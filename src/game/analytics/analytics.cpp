/*
 * Registers one Analytics component, keeps its game object across scenes and initializes the
 * service with the configured keys; a rejected copy returns before doing either.
 */
#include "game/analytics/analytics.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "game/core/services.h"

namespace game {

void Analytics::OnCreated() {
  if (!engine::RegisterInstance(inst, this)) return;
  engine().DontDestroyOnLoad(gameObject());
  const auto& keys = Config().analytics.gameAnalytics;
  CallService(GameServices().gameAnalytics, "game-analytics start",
              [&](platform::GameAnalyticsService& s) {
                s.Initialize({keys.gameKey, keys.secretKey});
              });
}

}  // namespace game

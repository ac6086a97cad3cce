#include "engine/hint_animation.h"
#include "engine/particles.h"
#include "game/analytics/analytics.h"
#include "game/analytics/firebase_handler.h"
#include "game/core/splash_scene.h"
#include "scenes/canvas.h"
#include "scenes/start_scenes.h"
#include "scenes/ui_parts.h"

namespace scenes {

void AddAnalytics(engine::Scene& scene) {
  engine::GameObject* analytics = scene.CreateObject("Analytics");
  analytics->AddComponent<game::Analytics>();
  analytics->AddComponent<game::FirebaseHandler>();
}

void BuildSplash(engine::Scene& scene) {
  AddAnalytics(scene);
  engine::GameObject* canvas = AddCanvas(scene);
  ScreenPanel(canvas, "Background", "bg_splash.svg");
  engine::GameObject* logo = Picture(canvas, "Logo", "logo_ambulance.svg", {0, 30}, {960, 720});
  logo->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse)->amount = 0.05f;

  engine::GameObject* shine = canvas->CreateChild("Sparkles");
  shine->SetAnchoredPosition({0, 60});
  auto* sparkles = shine->AddComponent<engine::ParticleEffect>(engine::ParticleKind::Sparkles);
  sparkles->settings.unit = 108.f;
  sparkles->settings.looping = true;
  sparkles->settings.spawnRadius = 3.2f;
  sparkles->settings.sizeMin *= 2.5f;
  sparkles->settings.sizeMax *= 2.5f;
  sparkles->playOnAwake = true;

  scene.CreateObject("SplashScene")->AddComponent<game::SplashScene>();
}

}  // namespace scenes

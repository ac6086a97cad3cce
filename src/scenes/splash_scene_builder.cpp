/*
 * Builds the splash scene: the analytics object first, then one canvas with the background and its
 * corner pieces, the logo and the sparkles, and last the object that runs the splash. The canvas
 * children are created from back to front, so the sparkles lie over the logo.
 */
#include "engine/hint_animation.h"
#include "engine/particles.h"
#include "game/analytics/analytics.h"
#include "game/analytics/firebase_handler.h"
#include "game/core/splash_scene.h"
#include "scenes/canvas.h"
#include "scenes/start_scenes.h"
#include "scenes/ui_layout.h"
#include "scenes/ui_parts.h"

namespace scenes {

void AddAnalytics(engine::Scene& scene) {
  engine::GameObject* analytics = scene.CreateObject("Analytics");
  analytics->AddComponent<game::Analytics>();
  analytics->AddComponent<game::FirebaseHandler>();
}

namespace {

// The clouds keep to the top corners and the flowers to the bottom ones, clear
// of the logo, on every screen shape.
void Corners(engine::GameObject* background) {
  // The signs of anchor pick the corner and offset counts from it in canvas units: {-1, 1} with
  // {210, -180} puts the left cloud's centre 210 right of and 180 below the top left corner.
  struct Piece {
    const char* name;
    const char* sprite;
    engine::Vec2 anchor, offset, size;
  };
  static constexpr Piece kPieces[] = {
      {"CloudLeft", "splash_cloud_left.svg", {-1, 1}, {210, -180}, {297, 212}},
      {"CloudRight", "splash_cloud_right.svg", {1, 1}, {-190, -200}, {261, 189}},
      {"FlowersLeft", "splash_flowers_left.svg", {-1, -1}, {230, 60}, {190, 80}},
      {"FlowersRight", "splash_flowers_right.svg", {1, -1}, {-230, 60}, {200, 80}},
  };
  for (const Piece& p : kPieces) {
    engine::GameObject* o = Picture(background, p.name, p.sprite, {}, p.size);
    o->GetComponent<engine::Image>()->raycastTarget = false;
    // The picture is created at the origin; its real place comes from this component.
    o->AddComponent<EdgeAnchor>(p.anchor, p.offset);
  }
}

}  // namespace

void BuildSplash(engine::Scene& scene) {
  AddAnalytics(scene);
  engine::GameObject* canvas = AddCanvas(scene);
  Corners(ScreenPanel(canvas, "Background", "bg_splash.svg"));
  engine::GameObject* logo = Picture(canvas, "Logo", "logo_ambulance.svg", {0, 30}, {960, 720});
  logo->AddComponent<engine::HintAnimation>(engine::HintKind::Pulse)->amount = 0.05f;

  engine::GameObject* shine = canvas->CreateChild("Sparkles");
  shine->SetAnchoredPosition({0, 60});
  auto* sparkles = shine->AddComponent<engine::ParticleEffect>(engine::ParticleKind::Sparkles);
  // The canvas counts 108 units to a world unit, the same factor the celebration effects use.
  sparkles->settings.unit = 108.f;
  sparkles->settings.looping = true;
  sparkles->settings.spawnRadius = 3.2f;
  sparkles->settings.sizeMin *= 2.5f;
  sparkles->settings.sizeMax *= 2.5f;
  sparkles->playOnAwake = true;

  scene.CreateObject("SplashScene")->AddComponent<game::SplashScene>();
}

}  // namespace scenes

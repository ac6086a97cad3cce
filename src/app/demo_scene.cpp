/*
 * Builds a small scene whose parts respond to touch and time. The builder lays out pictures under
 * one canvas, then hands the controller references to the parts it animates, so a press, its
 * confetti, the count and the timed fills all run through that one component. The draggable
 * picture works on its own: it notes its home, follows the finger, and on release settles on its
 * target or slides back.
 */
#include "app/demo_scene.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/tween.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_screen.h"
#include "engine/ui_text.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Image;
using engine::Vec2;

GameObject* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 at, Vec2 size,
                    bool touchable = false) {
  GameObject* o = parent->CreateChild(name);
  o->SetAnchoredPosition(at);
  o->size = size;
  auto* img = o->AddComponent<Image>(sprite);
  img->raycastTarget = touchable;
  return o;
}

}  // namespace

// Home is a local position taken once, so a picture dropped on the target and later dragged off it
// still returns to its starting place. The object must be in position before this runs.
void DemoDraggable::OnCreated() { home_ = gameObject()->localPosition; }

void DemoDraggable::OnTouch(const engine::PointerEvent&) {
  // A slide home may still be running; left alive, it would pull the picture away from the finger.
  engine().tweens().Kill(gameObject());
  engine::Log::Event({{"kind", "demo"}, {"action", "pick"}, {"object", gameObject()->name}});
}

void DemoDraggable::OnDrag(const engine::PointerEvent& e) {
  // Pixels to world units, so the picture stays under the finger at any size.
  const float k = engine().System<engine::Screen>().WorldUnitsPerPixel();
  // Each movement is added to the current position, so the picture does not jump to centre itself
  // on the finger when grabbed off-centre. Depth stays as it was.
  const engine::Vec3 p = gameObject()->Position();
  gameObject()->SetPosition({p.x + e.delta.x * k, p.y + e.delta.y * k, p.z});
}

void DemoDraggable::OnEndDrag(const engine::PointerEvent&) {
  GameObject* o = gameObject();
  GameObject* t = target.Get();
  if (t) {
    const Vec2 d = o->Position().xy() - t->Position().xy();
    // The offset is in world units, so the target's size is scaled to match before it is halved.
    // At scale 1, a target 220 wide accepts a centre up to 110 away on either side.
    const engine::Vec3 s = t->LossyScale();
    // Anywhere over the target's picture counts: small fingers are not exact.
    if (std::abs(d.x) <= t->size.x * s.x / 2 && std::abs(d.y) <= t->size.y * s.y / 2) {
      o->SetPosition({t->Position().x, t->Position().y, o->Position().z});
      engine::Log::Event({{"kind", "demo"}, {"action", "drop"}, {"object", o->name}, {"on", t->name}});
      return;
    }
  }
  // Reached on a miss, and also when the target is unset or gone.
  engine().tweens().LocalMove(o, home_, {.duration = 0.3f, .ease = engine::Ease::OutBack});
}

void DemoController::OnClickPlay() {
  ++plays;
  if (prefs) prefs->SetInt("demoPlays", plays);
  engine::Log::Event({{"kind", "demo"}, {"action", "play"}, {"count", plays}});
  if (GameObject* c = confetti.Get())
    if (auto* fx = c->GetComponent<engine::ParticleEffect>()) fx->Play();
  if (GameObject* b = playButton.Get()) {
    auto& tweens = engine().tweens();
    // A quick second press can arrive during the pulse. Stopping it and restoring the scale makes
    // the new pulse start from 1, not from a half-grown button.
    tweens.Kill(b);
    b->localScale = {1, 1, 1};
    // The shrink back starts only when the growth ends, and by then the button may be gone, so it
    // is looked up again.
    tweens.Scale(b, {1.2f, 1.2f, 1}, {.duration = 0.12f, .onComplete = [this] {
                   if (GameObject* again = playButton.Get())
                     engine().tweens().Scale(again, {1, 1, 1}, {.duration = 0.12f});
                 }});
  }
  if (GameObject* c = counter.Get())
    if (auto* text = c->GetComponent<engine::Text>()) text->text = std::to_string(plays);
}

void DemoController::OnUpdate(float dt) {
  t_ += dt;
  // The fill goes from empty to full every 4 seconds: at t_ = 5 the remainder is 1, which gives
  // 0.25.
  if (GameObject* o = timer.Get())
    if (auto* img = o->GetComponent<Image>()) img->SetFillAmount(std::fmod(t_, 4.f) / 4.f);
  // The bar fills during the first 3 seconds of a 5 second cycle, and the cap holds it full for
  // the other 2: a remainder of 1.5 gives 0.5, and 4 gives 1.
  if (GameObject* o = bar.Get())
    if (auto* img = o->GetComponent<Image>()) img->SetFillAmount(std::min(1.f, std::fmod(t_, 5.f) / 3.f));
}

void DemoController::DescribeFields(engine::Fields& f) {
  f.Add("playButton", playButton);
  f.Add("confetti", confetti);
  f.Add("timer", timer);
  f.Add("bar", bar);
  f.Add("counter", counter);
  f.Add("plays", plays);
  f.AddOperation("OnClickPlay", [this] { OnClickPlay(); });
}

engine::SceneBuilder DemoSceneBuilder(engine::PreferenceStore* prefs) {
  // The builder keeps the bare store pointer and passes it to the controller, so the store must
  // outlive both. Null only means that the count is not stored.
  return [prefs](engine::Scene& scene) {
    GameObject* canvas = scene.CreateObject("Canvas");
    auto* fit = canvas->AddComponent<engine::Canvas>();
    fit->SetMatch(1.f);  // a wide screen shows more of the background, not smaller buttons
    auto* controller = canvas->AddComponent<DemoController>();
    controller->prefs = prefs;

    // With 1080 units of height in view, a 16:9 screen shows 1920 across, which leaves 240 of the
    // 2400 off each side for wider screens.
    Picture(canvas, "Background", "bg_main_menu.svg", {0, 0}, {2400, 1080});
    GameObject* logo = Picture(canvas, "Logo", "logo_ambulance.svg", {0, 250}, {640, 360});
    logo->GetComponent<Image>()->preserveAspect = true;

    GameObject* title = canvas->CreateChild("Title");
    title->SetAnchoredPosition({0, 20});
    title->size = {1200, 110};
    auto* label = title->AddComponent<engine::Text>("Ambulance Crew", 84);
    label->color = engine::Color::Hex(0xFFFFFF);

    GameObject* play = Picture(canvas, "PlayButton", "btn_play.svg", {-520, -260}, {240, 240}, true);
    play->AddComponent<engine::Button>()->AddListener([controller] { controller->OnClickPlay(); });

    GameObject* counter = canvas->CreateChild("Counter");
    counter->SetAnchoredPosition({-520, -430});
    counter->size = {240, 80};
    auto* count = counter->AddComponent<engine::Text>("0", 64);
    count->color = engine::Color::Hex(0x263238);

    GameObject* target = Picture(canvas, "Target", "indicator_point.svg", {80, -260}, {220, 220});
    GameObject* tool = Picture(canvas, "Injection", "tool_injection.svg", {560, -260}, {240, 240}, true);
    tool->GetComponent<Image>()->preserveAspect = true;
    tool->AddComponent<DemoDraggable>()->target = target;

    Picture(canvas, "TimerDial", "timer_dial.svg", {-780, 360}, {200, 200});
    GameObject* timer = Picture(canvas, "TimerFill", "timer_fill.svg", {-780, 360}, {200, 200});
    timer->GetComponent<Image>()->fillMethod = engine::FillMethod::Radial360;
    timer->GetComponent<Image>()->fillOrigin = engine::FillOrigin::Top;

    Picture(canvas, "BarFrame", "loading_bar_frame.svg", {560, 400}, {600, 80});
    GameObject* bar = Picture(canvas, "BarFill", "loading_bar_fill.svg", {560, 400}, {600, 80});
    bar->GetComponent<Image>()->fillMethod = engine::FillMethod::Horizontal;

    GameObject* confetti = canvas->CreateChild("Confetti");
    confetti->SetAnchoredPosition({-520, -200});
    auto* fx = confetti->AddComponent<engine::ParticleEffect>(engine::ParticleKind::Confetti);
    // Canvas units per world unit at the reference size: 1080 across 10 units.
    fx->settings.unit = engine::Canvas::kReferenceResolution.y / engine::Screen::kViewHeight;

    controller->playButton = play;
    controller->confetti = confetti;
    controller->timer = timer;
    controller->bar = bar;
    controller->counter = counter;
  };
}

}  // namespace app

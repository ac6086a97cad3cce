// One trigger step with 50, 200 and 1000 areas, 20 of them moving, against
// Box2D 2.4 doing the same work with sensor fixtures, side by side.
// OurTriggers has every object hear begins and stays; OurTriggersGameLike is
// how the game's scenes hear them: the moving tools hear both, the still
// targets only begins, and each object also carries a picture that hears
// neither.
//
// Both sides get the same seeded layout: boxes of 0.5 to 2 units, turned at
// random, in a world of 40 x 20 units, so that some overlap. Our step is the
// trigger world's whole step: world boxes, pair set, begin and stay delivered
// to a counting component on every object. Box2D's step is world.Step plus a
// walk over the contact list reading which sensor contacts touch; begins come
// from its contact listener. Box2D 2.4 only makes contacts where one body is
// dynamic, so every body is dynamic without gravity; the still ones may sleep
// (its default, and its advantage: it skips pairs of sleeping bodies), the
// movers may not, since a sleeping body's moved contacts are never updated.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/trigger_area.h"
#include "engine/trigger_world.h"

namespace {

constexpr int kMovers = 20;
constexpr float kStep = 0.02f;
constexpr float kHalfWidth = 20.f, kHalfHeight = 10.f;
constexpr float kPi = 3.14159265358979323846f;

struct Placed {
  float x, y, w, h, degrees;
  float vx = 0, vy = 0;
};

// The first kMovers boxes move; they bounce off the world's edges.
struct Layout {
  std::vector<Placed> boxes;

  explicit Layout(int n) {
    std::mt19937 rng(20240611u);
    std::uniform_real_distribution<float> x(-kHalfWidth, kHalfWidth), y(-kHalfHeight, kHalfHeight),
        side(0.5f, 2.f), turn(0.f, 180.f), heading(0.f, 2.f * kPi);
    for (int i = 0; i < n; ++i) {
      Placed p{x(rng), y(rng), side(rng), side(rng), turn(rng)};
      if (i < kMovers) {
        const float a = heading(rng);
        p.vx = 3.f * std::cos(a);  // a finger dragging a tool across the screen
        p.vy = 3.f * std::sin(a);
      }
      boxes.push_back(p);
    }
  }

  void Move() {
    for (int i = 0; i < kMovers && i < static_cast<int>(boxes.size()); ++i) {
      Placed& p = boxes[i];
      p.x += p.vx * kStep;
      p.y += p.vy * kStep;
      if (std::fabs(p.x) > kHalfWidth) p.vx = -p.vx;
      if (std::fabs(p.y) > kHalfHeight) p.vy = -p.vy;
    }
  }
};

struct OverlapCounter : engine::Component {
  AC_COMPONENT(OverlapCounter)
  int64_t* begins = nullptr;
  int64_t* stays = nullptr;
  void OnOverlapBegin(engine::TriggerArea&) override { ++*begins; }
  void OnOverlapStay(engine::TriggerArea&) override { ++*stays; }
};

// A still target: only the first touch matters.
struct BeginCounter : engine::Component {
  AC_COMPONENT(BeginCounter)
  int64_t* begins = nullptr;
  void OnOverlapBegin(engine::TriggerArea&) override { ++*begins; }
};

// Takes no hook over, as a picture on the object.
struct Picture : engine::Component {
  AC_COMPONENT(Picture)
};

void Report(benchmark::State& state, int64_t begins, int64_t stays, size_t pairs) {
  const auto steps = static_cast<double>(state.iterations());
  state.counters["pairs"] = static_cast<double>(pairs);
  state.counters["begins_per_step"] = static_cast<double>(begins) / steps;
  state.counters["stays_per_step"] = static_cast<double>(stays) / steps;
}

void OurTriggersWith(benchmark::State& state, bool gameLike) {
  engine::Log::SetEchoToStderr(false);
  const int n = static_cast<int>(state.range(0));
  Layout layout(n);
  engine::SceneTable scenes;
  scenes.Add("Bench", [](engine::Scene&) {});
  engine::Engine e(scenes);
  e.LoadSceneNow("Bench");
  int64_t begins = 0, stays = 0;
  std::vector<engine::GameObject*> objects;
  for (const Placed& p : layout.boxes) {
    engine::GameObject* o = e.currentScene()->CreateObject("area");
    o->localPosition = {p.x, p.y, 0};
    o->localEulerAngles.z = p.degrees;
    o->size = {p.w, p.h};
    o->AddComponent<engine::TriggerArea>();
    if (gameLike) o->AddComponent<Picture>();
    if (gameLike && objects.size() >= static_cast<size_t>(kMovers)) {
      o->AddComponent<BeginCounter>()->begins = &begins;
    } else {
      auto* counter = o->AddComponent<OverlapCounter>();
      counter->begins = &begins;
      counter->stays = &stays;
    }
    objects.push_back(o);
  }
  e.Tick(0.f);  // creates the components: the areas register
  engine::TriggerWorld& world = e.System<engine::TriggerWorld>();
  world.Step();
  begins = stays = 0;

  for (auto _ : state) {
    layout.Move();
    for (int i = 0; i < kMovers && i < n; ++i) objects[i]->localPosition = {layout.boxes[i].x, layout.boxes[i].y, 0};
    world.Step();
  }
  // Both sides count a pair once; a delivery reaches both of its objects.
  Report(state, begins / 2, stays / 2, world.PairCount());
}

void OurTriggers(benchmark::State& state) { OurTriggersWith(state, false); }
void OurTriggersGameLike(benchmark::State& state) { OurTriggersWith(state, true); }

class ContactBeginCounter : public b2ContactListener {
 public:
  int64_t begins = 0;
  void BeginContact(b2Contact*) override { ++begins; }
};

void Box2dSensors(benchmark::State& state, bool sleepAllowed) {
  const int n = static_cast<int>(state.range(0));
  Layout layout(n);
  b2World world(b2Vec2(0.f, 0.f));
  world.SetAllowSleeping(sleepAllowed);
  ContactBeginCounter listener;
  world.SetContactListener(&listener);
  std::vector<b2Body*> bodies;
  for (int i = 0; i < n; ++i) {
    const Placed& p = layout.boxes[i];
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(p.x, p.y);
    def.angle = p.degrees * kPi / 180.f;
    def.allowSleep = i >= kMovers;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.5f * p.w, 0.5f * p.h);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1.f;
    fixture.isSensor = true;
    body->CreateFixture(&fixture);
    bodies.push_back(body);
  }
  int64_t stays = 0;
  auto stepOnce = [&] {
    world.Step(kStep, 8, 3);
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
      if (c->IsTouching()) ++stays;
  };
  // Long enough for the still bodies to fall asleep, as they would in play.
  for (int i = 0; i < 60; ++i) stepOnce();
  listener.begins = stays = 0;

  for (auto _ : state) {
    layout.Move();
    for (int i = 0; i < kMovers && i < n; ++i)
      bodies[i]->SetTransform(b2Vec2(layout.boxes[i].x, layout.boxes[i].y), bodies[i]->GetAngle());
    stepOnce();
  }
  size_t touching = 0;
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
    if (c->IsTouching()) ++touching;
  // A begin that is not a "stay" yet: Box2D reports it during the step.
  Report(state, listener.begins, stays, touching);
}

void Box2dSleeping(benchmark::State& state) { Box2dSensors(state, true); }
void Box2dAwake(benchmark::State& state) { Box2dSensors(state, false); }

}  // namespace

BENCHMARK(OurTriggers)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(OurTriggersGameLike)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Box2dSleeping)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Box2dAwake)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

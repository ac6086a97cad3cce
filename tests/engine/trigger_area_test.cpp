/*
 * Builds small scenes of objects with trigger areas, advances the engine one physics step at a
 * time and checks which overlap reports arrive and which pairs the trigger world then holds. Log
 * components on the objects append their reports to one list owned by the fixture; the step helper
 * clears it, ticks, sorts it and joins it into one string to compare. A scene change therefore
 * belongs between two steps, and each string holds one step's reports. The geometry tests ask the
 * world about a pair directly, and the closing random test checks reports and pairs against a
 * plain test of every pair of boxes.
 */
#include "engine/trigger_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "engine/trigger_world.h"
#include "support/engine_fixture.h"

using engine::GameObject;
using engine::TriggerArea;
using engine::TriggerWorld;
using engine::Vec2;
using engine::Vec3;

namespace {

// Writes "<object> begin <other>" / "<object> stay <other>" for each report
// and may act on it.
struct OverlapLog : engine::Component {
  AC_COMPONENT(OverlapLog)
  std::vector<std::string>* out = nullptr;
  // Set this where two logs share an object, or two objects share a name, so that their lines can
  // be told apart.
  std::string label;
  std::function<void(TriggerArea&)> onBegin;
  std::function<void(TriggerArea&)> onStay;

  // The label replaces only the hearer's side of a line. The other side is written with its
  // object's name, so two targets of one name still look alike there.
  std::string Name() const { return label.empty() ? gameObject()->name : label; }
  void OnOverlapBegin(TriggerArea& other) override {
    // The line goes out before the callback runs, so a callback that disables or destroys
    // something still leaves the report that triggered it in the list. `out` is not checked for
    // null and must be set before the first report.
    out->push_back(Name() + " begin " + other.gameObject()->name);
    if (onBegin) onBegin(other);
  }
  void OnOverlapStay(TriggerArea& other) override {
    out->push_back(Name() + " stay " + other.gameObject()->name);
    if (onStay) onStay(other);
  }
};

// An empty list gives an empty string, which is how the tests state that a step reported nothing.
std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& e : v) s += (s.empty() ? "" : ", ") + e;
  return s;
}

}  // namespace

class TriggerAreaTest : public testing_support::EngineFixture {
 protected:
  // An object at `pos` with a rectangle, a trigger area and an overlap log.
  GameObject* Area(const std::string& name, Vec2 pos, Vec2 size = {1, 1}, GameObject* parent = nullptr) {
    GameObject* o = parent ? parent->CreateChild(name) : Make(name);
    // The position is local, so with a parent it is relative to that parent and not to the world.
    o->localPosition = {pos.x, pos.y, 0};
    o->size = size;
    o->AddComponent<TriggerArea>();
    o->AddComponent<OverlapLog>()->out = &events;
    return o;
  }
  static TriggerArea* AreaOf(GameObject* o) { return o->GetComponent<TriggerArea>(); }
  // Some objects carry several logs. The tests count on getting the one that Area() added, not a
  // labelled one added later.
  static OverlapLog* LogOf(GameObject* o) { return o->GetComponent<OverlapLog>(); }
  TriggerWorld& world() { return engine.System<TriggerWorld>(); }

  // One frame of exactly one physics step; returns what it reported, sorted,
  // since the order of pairs within a step is not part of the contract.
  std::string Step() {
    events.clear();
    engine.Tick(engine::Clock::kFixedStep);
    // The sort compares the text of the lines, so expected strings must list them in that order:
    // "target ..." comes before "tool ...", and "tool begin" before "tool's second begin", as a
    // space sorts before an apostrophe.
    std::sort(events.begin(), events.end());
    return Join(events);
  }

  std::vector<std::string> events;
};

// The rows run in sequence on the same two objects, and each starts from the state the previous
// one left. Moving or removing a row changes what the later ones should expect.
TEST_F(TriggerAreaTest, FirstOverlapThenContinuedAndAnewAfterSwitchingOff) {
  GameObject* tool = Area("tool", {5, 0});
  GameObject* target = Area("target", {0, 0});
  const std::string both = "target %s tool, tool %s target";
  auto Reports = [&](const char* kind) {
    std::string s = both;
    // Replaces the placeholders one by one until none is left, which ends only because `kind`
    // never contains "%s" itself.
    for (size_t at; (at = s.find("%s")) != std::string::npos;) s.replace(at, 2, kind);
    return s;
  };
  struct Row {
    const char* what;
    std::function<void()> change;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"apart", [] {}, ""},
      {"moved onto the target", [&] { tool->localPosition = {0.5f, 0.5f, 0}; }, Reports("begin")},
      {"held there", [] {}, Reports("stay")},
      {"still there", [] {}, Reports("stay")},
      {"own area disabled", [&] { AreaOf(tool)->SetEnabled(false); }, ""},
      {"own area enabled again", [&] { AreaOf(tool)->SetEnabled(true); }, Reports("begin")},
      {"target object hidden", [&] { target->SetActive(false); }, ""},
      {"target object shown", [&] { target->SetActive(true); }, Reports("begin")},
      {"off and on between two steps",
       [&] {
         // No step runs while the area is off, yet the pair must count as ended: the next report
         // is a begin, not a stay.
         AreaOf(target)->SetEnabled(false);
         AreaOf(target)->SetEnabled(true);
       },
       Reports("begin")},
      {"moved away", [&] { tool->localPosition = {5, 0, 0}; }, ""},
      {"moved back", [&] { tool->localPosition = {-0.5f, 0, 0}; }, Reports("begin")},
  };
  for (const Row& row : rows) {
    row.change();
    EXPECT_EQ(Step(), row.expected) << row.what;
    // The pair query must agree with the reports: a row that expects text expects the pair to
    // exist, and a silent row expects it to be gone.
    EXPECT_EQ(world().Overlaps(AreaOf(tool), AreaOf(target)), !row.expected.empty()) << row.what;
  }
}

TEST_F(TriggerAreaTest, RotatedAndScaledBoxesMatchTheirGeometry) {
  // The fixed box spans [-1, 1] x [-1, 1].
  struct Case {
    const char* what;
    bool overlaps;
    Vec2 pos;
    Vec2 size;
    float degrees = 0;
    Vec2 localScale{1, 1};
    Vec2 offset{};
    Vec2 areaScale{1, 1};
    // Left at zero, the object's own size is used. The override row needs this to replace a 0.1
    // picture: at x = 2 a width of 2.2 reaches back to 0.9, inside the fixed box, while the
    // picture would stop at 1.95.
    Vec2 sizeOverride{};
  };
  // Each row can be worked out from the box's near edge against x = 1. A width of 1 scaled by 4
  // has a half width of 2, so at 2.9 it starts at 0.9 and reaches, and at 3.1 it starts at 1.1 and
  // misses. The diamond starts at 2.4 - 1.414 = 0.986 or at 2.43 - 1.414 = 1.016. The offset of
  // -1.4 puts the centre at 1.6 and the edge at 1.1, a miss until the area is grown.
  const Case cases[] = {
      {"edges touching count", true, {2, 0}, {2, 2}},
      {"corners touching count", true, {2, 2}, {2, 2}},
      {"a hair apart", false, {2.001f, 0}, {2, 2}},
      // Rotated 45 degrees the square reaches sqrt(2) along x.
      {"diamond's corner inside", true, {2.4f, 0}, {2, 2}, 45},
      {"diamond's corner just outside", false, {2.43f, 0}, {2, 2}, 45},
      // On the diagonal the bounds overlap up to d = 1.41 but the boxes only up
      // to d = 0.707, where the diamond's edge meets the square's corner.
      {"diagonal, bounds overlap, boxes do not", false, {1.75f, 1.75f}, {2, 2}, 45},
      {"diagonal, boxes overlap", true, {1.65f, 1.65f}, {2, 2}, -45},
      {"scaled wide reaches", true, {2.9f, 0}, {1, 1}, 0, {4, 1}},
      {"scaled wide falls short", false, {3.1f, 0}, {1, 1}, 0, {4, 1}},
      {"flipped scale still a box", true, {2.9f, 0}, {1, 1}, 0, {-4, 1}},
      {"turned upright a long bar misses", false, {1.8f, 0}, {3, 0.4f}, 90},
      {"lying a long bar reaches", true, {1.8f, 0}, {3, 0.4f}, 0},
      {"offset moves the box away", false, {3, 0}, {1, 1}, 0, {1, 1}, {-1.4f, 0}},
      {"a grown area reaches", true, {3, 0}, {1, 1}, 0, {1, 1}, {-1.4f, 0}, {2.5f, 1}},
      {"offset turns with the object", true, {3, 0}, {1, 1}, 180, {1, 1}, {1.4f, 0}, {2.5f, 1}},
      {"offset scales with the object", true, {3, 0}, {1, 1}, 0, {2, 1}, {-0.7f, 0}, {1.25f, 1}},
      {"size override replaces the picture", true, {2, 0}, {0.1f, 0.1f}, 0, {1, 1}, {}, {1, 1}, {2.2f, 2.2f}},
      {"a point on the corner", true, {1, 1}, {0, 0}},
      {"a point outside", false, {1.01f, 0}, {0, 0}},
  };
  Area("fixed", {0, 0}, {2, 2});
  for (const Case& c : cases) {
    GameObject* o = Area(c.what, c.pos, c.size);
    o->localEulerAngles.z = c.degrees;
    o->localScale = {c.localScale.x, c.localScale.y, 1};
    TriggerArea* area = AreaOf(o);
    area->offset = c.offset;
    area->scale = c.areaScale;
    area->sizeOverride = c.sizeOverride;
    // The reports are ignored here; the step is needed so that the world works out its pairs from
    // the values just set.
    Step();
    EXPECT_EQ(world().Overlaps(area, AreaOf(scene().Find("fixed"))), c.overlaps) << c.what;
    // Removes this row's box so that it takes no part in the rows that follow.
    o->Destroy();
  }
}

TEST_F(TriggerAreaTest, ParentsPlaceTurnAndScaleTheBox) {
  Area("fixed", {0, 0}, {2, 2});
  GameObject* holder = Make("holder");
  holder->localPosition = {0, -10, 0};
  holder->localScale = {2, 2, 1};
  GameObject* bar = Area("bar", {}, {1.5f, 0.2f}, holder);
  // Either way the bar of 1.5 x 0.2 becomes 3 x 0.4 standing upright on world
  // (1.8, 0), so it misses the box it would reach lying.
  struct Turn {
    float holderDegrees, barDegrees;
  };
  // Both turns add up to 90 degrees, once entirely from the parent and once shared between parent
  // and child, so they must give the same corners.
  for (const Turn turn : {Turn{90, 0}, Turn{30, 60}}) {
    holder->localEulerAngles.z = turn.holderDegrees;
    bar->localEulerAngles.z = turn.barDegrees;
    // This is a world position, and it has to be set after the angles: the bar hangs from a holder
    // at (0, -10), and turning the holder afterwards would swing it away from (1.8, 0).
    bar->SetPosition({1.8f, 0, 0});
    Step();
    const auto corners = AreaOf(bar)->WorldCorners();
    // The corners keep the order they have on the unturned bar, starting at its lower left. That
    // corner lies at (-1.5, -0.2) from the centre, a quarter turn takes it to (0.2, -1.5), and
    // adding (1.8, 0) gives (2.0, -1.5).
    const Vec2 expected[] = {{2.0f, -1.5f}, {2.0f, 1.5f}, {1.6f, 1.5f}, {1.6f, -1.5f}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(corners[i].x, expected[i].x, 1e-4f) << turn.barDegrees << " corner " << i;
      EXPECT_NEAR(corners[i].y, expected[i].y, 1e-4f) << turn.barDegrees << " corner " << i;
    }
    EXPECT_FALSE(world().Overlaps(AreaOf(bar), AreaOf(scene().Find("fixed"))));
  }

  holder->localEulerAngles.z = 0;
  bar->localEulerAngles.z = 0;
  // Turning the holder back moved the bar, so it is placed again. Lying down it spans 0.3 to 3.3
  // in x and reaches the fixed box, whose edge is at 1.
  bar->SetPosition({1.8f, 0, 0});
  EXPECT_EQ(Step(), "bar begin fixed, fixed begin bar");
}

TEST_F(TriggerAreaTest, SwitchingAnAreaOffInACallbackEndsItsReportsAtOnce) {
  // The tool lies on two targets with the same name; it must match one only.
  GameObject* tool = Area("tool", {0, 0});
  // The two mirrors span [0, 1] and [-1, 0] in x. They touch at 0, and touching counts, so they
  // also report each other throughout this test.
  GameObject* first = Area("mirror", {0.5f, 0});
  GameObject* second = Area("mirror", {-0.5f, 0});
  LogOf(first)->label = "first";
  LogOf(second)->label = "second";
  // Switches off on the first begin, whichever mirror that is. The other mirror is then not
  // reported to the tool, and neither mirror hears of the tool.
  LogOf(tool)->onBegin = [&](TriggerArea&) { AreaOf(tool)->SetEnabled(false); };

  EXPECT_EQ(Step(), "first begin mirror, second begin mirror, tool begin mirror");
  // The step's set was already complete when the tool switched itself off.
  EXPECT_TRUE(world().Overlaps(AreaOf(tool), AreaOf(second)));
  // The pair of mirrors does not involve the tool, so it carries on with stays.
  EXPECT_EQ(Step(), "first stay mirror, second stay mirror");
  EXPECT_FALSE(world().Overlaps(AreaOf(tool), AreaOf(second)));

  // Without this the tool would switch itself off again on its first report, and the second pair
  // would go unheard.
  LogOf(tool)->onBegin = nullptr;
  AreaOf(tool)->SetEnabled(true);
  // The tool's pairs begin anew while the mirrors, never parted, still report stays. The tool's
  // two lines are identical because both targets carry the same name.
  EXPECT_EQ(Step(), "first begin tool, first stay mirror, second begin tool, second stay mirror, tool begin mirror, "
                    "tool begin mirror");
}

TEST_F(TriggerAreaTest, MovingInACallbackCountsFromTheNextStep) {
  GameObject* tool = Area("tool", {0, 0});
  GameObject* target = Area("target", {0.5f, 0});
  // The target jumps to x = 9 while the step's reports are going out, yet its own begin must still
  // arrive in that step. Only the next step sees the new place.
  LogOf(tool)->onBegin = [&](TriggerArea& other) { other.gameObject()->localPosition = {9, 0, 0}; };
  EXPECT_EQ(Step(), "target begin tool, tool begin target");
  EXPECT_EQ(Step(), "");
  EXPECT_FALSE(world().Overlaps(AreaOf(tool), AreaOf(target)));
}

TEST_F(TriggerAreaTest, DestroyingObjectsInACallbackIsSafe) {
  GameObject* tool = Area("tool", {0, 0});
  GameObject* spot = Area("spot", {0.5f, 0});
  // At -0.6 this area ends at -0.1 while the spot starts at 0. At -0.5 the two would touch and add
  // reports of their own.
  GameObject* other = Area("other", {-0.6f, 0});
  // The reference turns false once the object is gone, which a raw pointer could not show.
  engine::Ref<GameObject> spotRef = spot;
  auto* second = tool->AddComponent<OverlapLog>();
  second->out = &events;
  second->label = "tool's second";
  LogOf(tool)->onBegin = [&](TriggerArea& area) {
    if (area.gameObject()->name == "spot") area.gameObject()->Destroy();
  };
  // Destroying itself while its own report is still going out.
  LogOf(other)->onBegin = [&](TriggerArea&) { other->Destroy(); };

  // The tool's second log hears of the other area, never of the gone spot.
  EXPECT_EQ(Step(), "other begin tool, tool begin other, tool begin spot, tool's second begin other");
  EXPECT_FALSE(spotRef);
  // Spot and other were both destroyed during the step, so the tool's area is the one left.
  EXPECT_EQ(world().AreaCount(), 1u);
  EXPECT_EQ(Step(), "");
  EXPECT_EQ(world().PairCount(), 0u);
}

TEST_F(TriggerAreaTest, HidingTheParentRemovesItsChildrensPairs) {
  GameObject* panel = Make("panel");
  GameObject* wound = Area("wound", {0, 0}, {1, 1}, panel);
  Area("tool", {0.2f, 0});
  EXPECT_EQ(Step(), "tool begin wound, wound begin tool");

  panel->SetActive(false);
  // The count must drop as soon as the parent is hidden, before any step runs, although the
  // child's own active flag was not touched.
  EXPECT_EQ(world().AreaCount(), 1u);
  EXPECT_EQ(Step(), "");
  EXPECT_FALSE(world().Overlaps(AreaOf(wound), AreaOf(scene().Find("tool"))));

  panel->SetActive(true);
  EXPECT_EQ(Step(), "tool begin wound, wound begin tool");
}

TEST_F(TriggerAreaTest, ReportsReachEveryLiveComponentOfBothObjects) {
  GameObject* tool = Area("tool", {0, 0});
  GameObject* target = Area("target", {0.5f, 0});
  auto* second = tool->AddComponent<OverlapLog>();
  second->out = &events;
  second->label = "tool's second";
  auto* off = tool->AddComponent<OverlapLog>();
  off->out = &events;
  off->label = "tool's disabled";
  // The component stays on the object but must hear nothing, so its label may not turn up in the
  // expected text.
  off->SetEnabled(false);
  // A component of a child object is not on the area's object.
  target->CreateChild("picture")->AddComponent<OverlapLog>()->out = &events;

  TriggerArea* seen = nullptr;
  LogOf(target)->onBegin = [&](TriggerArea& other) { seen = &other; };
  EXPECT_EQ(Step(), "target begin tool, tool begin target, tool's second begin target");
  // A hook receives the area of the other object, not the one on its own object.
  EXPECT_EQ(seen, AreaOf(tool));
}

// A target's board hears only begins, a tool's rinse only stays.
struct BeginOnly : engine::Component {
  AC_COMPONENT(BeginOnly)
  std::vector<std::string>* out = nullptr;
  void OnOverlapBegin(TriggerArea& other) override { out->push_back(gameObject()->name + " board " + other.gameObject()->name); }
};
struct StayOnly : engine::Component {
  AC_COMPONENT(StayOnly)
  std::vector<std::string>* out = nullptr;
  void OnOverlapStay(TriggerArea& other) override { out->push_back(gameObject()->name + " rinse " + other.gameObject()->name); }
};
// Takes nothing over: the base hooks hear nothing.
struct Deaf : engine::Component {
  AC_COMPONENT(Deaf)
};

TEST_F(TriggerAreaTest, EachComponentHearsTheHooksItsClassTookOver) {
  GameObject* tool = Make("tool");
  tool->size = {1, 1};
  tool->AddComponent<TriggerArea>();
  tool->AddComponent<StayOnly>()->out = &events;
  auto* deaf = tool->AddComponent<Deaf>();
  GameObject* target = Make("target");
  target->localPosition = {0.5f, 0, 0};
  target->size = {1, 1};
  target->AddComponent<TriggerArea>();
  target->AddComponent<BeginOnly>()->out = &events;
  // The tool has no begin hook, so its side of this begin passes unheard. It is not saved up: on
  // the next step the tool hears a stay.
  EXPECT_EQ(Step(), "target board tool");
  EXPECT_EQ(Step(), "tool rinse target");
  EXPECT_FALSE(deaf->HearsOverlapBegin());
  EXPECT_FALSE(deaf->HearsOverlapStay());
  // A hearer added later hears from the next step; the others go on as they were.
  target->AddComponent<OverlapLog>()->out = &events;
  // The pair is older than the new log, so the log's first report is a stay and it never hears a
  // begin for this pair.
  EXPECT_EQ(Step(), "target stay tool, tool rinse target");
  // A new partner begins anew for those who hear begins.
  GameObject* second = Make("second");
  // Spans -1.1 to -0.1, so it meets the tool but not the target, which starts at 0.
  second->localPosition = {-0.6f, 0, 0};
  second->size = {1, 1};
  second->AddComponent<TriggerArea>();
  second->AddComponent<BeginOnly>()->out = &events;
  EXPECT_EQ(Step(), "second board tool, target stay tool, tool rinse target");
  // The tool hears of the second object only now, one step after their begin, because it listens
  // to stays alone.
  EXPECT_EQ(Step(), "target stay tool, tool rinse second, tool rinse target");
}

TEST_F(TriggerAreaTest, AreasOfOneObjectNeverPairButParentAndChildDo) {
  GameObject* card = Area("card", {0, 0});
  // A second area on the same object, with the same box as the first, so geometry alone would make
  // them a pair.
  card->AddComponent<TriggerArea>();
  Area("badge", {0, 0}, {0.5f, 0.5f}, card);
  Step();
  EXPECT_EQ(world().AreaCount(), 3u);
  // The badge meets each of the card's two areas; the card's never meet.
  EXPECT_EQ(world().PairCount(), 2u);
}

TEST_F(TriggerAreaTest, NoStepsRunWhileTimeIsFrozen) {
  GameObject* tool = Area("tool", {5, 0});
  Area("target", {0, 0});
  Step();
  engine.clock().SetTimeScale(0);
  tool->localPosition = {0, 0, 0};
  // Step() is not used while time is frozen, so the list has to be cleared by hand.
  events.clear();
  Frames(120);
  // Even one long frame of a whole second must not run a step at time scale 0. The boxes already
  // lie on each other, but no pair is formed.
  engine.Tick(1.f);
  EXPECT_EQ(Join(events), "");
  EXPECT_EQ(world().PairCount(), 0u);

  engine.clock().SetTimeScale(1);
  EXPECT_EQ(Step(), "target begin tool, tool begin target");
}

namespace {

// Records every report as (hearing object, other area, begin).
struct PairLog : engine::Component {
  AC_COMPONENT(PairLog)
  struct Heard {
    const GameObject* self;
    const TriggerArea* other;
    bool begin;
    // Supplies both the ordering for the sort and the equality for the final comparison. Pointer
    // order differs from run to run, which does no harm since both lists are sorted the same way.
    auto operator<=>(const Heard&) const = default;
  };
  std::vector<Heard>* out = nullptr;
  void OnOverlapBegin(TriggerArea& other) override { out->push_back({gameObject(), &other, true}); }
  void OnOverlapStay(TriggerArea& other) override { out->push_back({gameObject(), &other, false}); }
};

}  // namespace

// Many areas in a small room, a few moving each step, some switched off and on,
// some carried by moving parents: every step must report exactly what testing
// every pair of boxes says, whichever way the world found them.
TEST_F(TriggerAreaTest, AgreesWithTestingEveryPairOverRandomSteps) {
  // The fixed seed lets a failing step be replayed, as long as the standard library stays the
  // same: its distributions may yield other numbers elsewhere.
  std::mt19937 rng(7);
  auto Uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  // Gives an index from 0 to n - 1. n must not be 0, as n - 1 would wrap around to a huge upper
  // bound.
  auto Pick = [&](size_t n) { return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };

  std::vector<PairLog::Heard> heard;
  std::vector<GameObject*> parents;
  for (int i = 0; i < 3; ++i) {
    GameObject* p = Make("parent" + std::to_string(i));
    p->localPosition = {Uniform(-4, 4), Uniform(-2, 2), 0};
    p->size = {1, 1};
    if (i == 0) p->AddComponent<TriggerArea>();  // a parent with its own area
    parents.push_back(p);
  }
  std::vector<GameObject*> objects;
  for (int i = 0; i < 60; ++i) {
    // Every fifth object becomes a child, and the parents take turns: 0, 5 and 10 go to parents 0,
    // 1 and 2, and 15 goes to parent 0 again.
    GameObject* parent = i % 5 == 0 ? parents[static_cast<size_t>(i / 5) % 3] : nullptr;
    GameObject* o = parent ? parent->CreateChild("child" + std::to_string(i)) : Make("area" + std::to_string(i));
    o->localPosition = {Uniform(-6, 6), Uniform(-3, 3), 0};
    o->size = {Uniform(0.3f, 1.5f), Uniform(0.3f, 1.5f)};
    if (i % 2) o->localEulerAngles.z = std::floor(Uniform(0, 360));
    o->AddComponent<TriggerArea>();
    o->AddComponent<PairLog>()->out = &heard;
    objects.push_back(o);
  }
  parents[0]->AddComponent<PairLog>()->out = &heard;

  std::vector<TriggerArea*> areas;
  for (GameObject* o : objects) areas.push_back(AreaOf(o));
  areas.push_back(AreaOf(parents[0]));
  // An area switched off and on again starts a new life; pairs are keyed by it.
  std::map<const TriggerArea*, int> life;
  std::set<std::tuple<const TriggerArea*, int, const TriggerArea*, int>> lastPairs;

  for (int step = 0; step < 300; ++step) {
    std::map<const TriggerArea*, bool> wasLive;
    // Comparing before and after the changes is enough to notice an area going off. The two
    // toggles below flip different flags, and a live area has all of its flags on, so neither can
    // bring it back within the same step.
    for (TriggerArea* a : areas) wasLive[a] = a->IsActiveAndEnabled();
    // Every 50th step moves up to 40 objects at once, the others at most three, so both crowded
    // and nearly still steps are covered.
    const int moves = step % 50 == 0 ? 40 : static_cast<int>(Pick(4));
    for (int m = 0; m < moves; ++m) {
      GameObject* o = objects[Pick(objects.size())];
      o->localPosition.x += Uniform(-0.6f, 0.6f);
      o->localPosition.y += Uniform(-0.6f, 0.6f);
    }
    if (step % 7 == 0) parents[Pick(3)]->localPosition.x += Uniform(-1, 1);
    if (step % 11 == 0) objects[Pick(objects.size())]->localEulerAngles.z += 30;
    // Every input of a box, not only the position, can change it.
    if (step % 3 == 0) {
      GameObject* o = objects[Pick(objects.size())];
      TriggerArea* a = AreaOf(o);
      switch (Pick(5)) {
        case 0: o->localScale.x = Uniform(0.5f, 2); break;
        case 1: o->size.y = Uniform(0.3f, 1.5f); break;
        case 2: a->offset = {Uniform(-0.5f, 0.5f), Uniform(-0.5f, 0.5f)}; break;
        case 3: a->scale = a->scale.x > 1 ? Vec2{1, 1} : Vec2{2.5f, 2.5f}; break;
        default: a->sizeOverride = a->sizeOverride.x > 0 ? Vec2{} : Vec2{Uniform(0.3f, 1.5f), Uniform(0.3f, 1.5f)};
      }
    }
    if (step % 5 == 0) {
      TriggerArea* a = areas[Pick(areas.size())];
      a->SetEnabled(!a->enabled());
    }
    if (step % 13 == 0) {
      // Steps 13, 39 and so on toggle a single object; 0, 26 and so on toggle a parent, which
      // takes its children along.
      GameObject* o = step % 26 ? objects[Pick(objects.size())] : parents[Pick(3)];
      o->SetActive(!o->activeSelf());
    }
    for (TriggerArea* a : areas)
      if (wasLive[a] && !a->IsActiveAndEnabled()) ++life[a];

    // Step() clears only the text events, so this list would otherwise keep the reports of earlier
    // steps.
    heard.clear();
    Step();

    std::set<std::tuple<const TriggerArea*, int, const TriggerArea*, int>> pairs;
    std::vector<PairLog::Heard> expected;
    for (size_t i = 0; i < areas.size(); ++i)
      for (size_t j = i + 1; j < areas.size(); ++j) {
        TriggerArea* a = areas[i];
        TriggerArea* b = areas[j];
        const bool meet = a->IsActiveAndEnabled() && b->IsActiveAndEnabled() &&
                          engine::BoxesOverlap(a->WorldBox(), b->WorldBox());
        ASSERT_EQ(world().Overlaps(a, b), meet) << "step " << step << ": " << a->gameObject()->name << " and "
                                                << b->gameObject()->name;
        if (!meet) continue;
        // The lists are walked in the same order each step, so a pair always builds the same key.
        // If either area has been off since, its life number differs, the old key is not found and
        // a begin is expected.
        const auto key = std::make_tuple(a, life[a], b, life[b]);
        pairs.insert(key);
        const bool begin = !lastPairs.count(key);
        expected.push_back({a->gameObject(), b, begin});
        expected.push_back({b->gameObject(), a, begin});
      }
    // Replacing the whole set forgets pairs that have parted, so they count as new when they meet
    // again.
    lastPairs = std::move(pairs);
    std::sort(heard.begin(), heard.end());
    std::sort(expected.begin(), expected.end());
    // Comparing sorted lists rather than sets also catches a report that was sent twice.
    ASSERT_EQ(heard, expected) << "step " << step;
  }
}

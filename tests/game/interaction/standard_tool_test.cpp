// The opt-in extras of the standard tool that the boy's room does not use:
// matching by tag, overlaps only while held, the pickup sound on lift, and
// tools that leave the trigger areas on.
#include "game/interaction/standard_tool.h"

#include <gtest/gtest.h>

#include "engine/audio_source.h"
#include "engine/pointer_input.h"
#include "game/core/services.h"
#include "game/core/sfx_vfx_manager.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;

// Does no work of its own on a match and just counts it, so what the tests see comes from
// StandardTool alone.
class ProbeTool : public game::StandardTool {
  AC_COMPONENT(ProbeTool)

 public:
  ProbeTool(std::string target, game::ToolExtras extras, bool byTag)
      : StandardTool(std::move(target), game::ToolOverlap::First, extras, byTag) {}
  int matches = 0;

 protected:
  void Matched(engine::TriggerArea&) override { ++matches; }
};

// One row sets up the tool and names the outcome. The pickup counts are split by moment because a
// sound on lift must not be heard on touch already.
struct ExtrasCase {
  const char* name;
  game::ToolExtras extras;
  bool byTag;
  bool fingerOnTool;  // carried there, or put there by the scene
  int pickupsOnTouch, pickupsOnLift;
  bool matches;
  bool triggersStayOn;
};

// Makes the test library print a failing case by its name rather than as raw bytes.
void PrintTo(const ExtrasCase& c, std::ostream* os) { *os << c.name; }

class StandardToolExtras : public testing_support::EngineFixture, public ::testing::WithParamInterface<ExtrasCase> {
 protected:
  StandardToolExtras() {
    GameObject* canvasObject = Make("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    GameObject* sound = Make("SoundManager");
    sfx = sound->AddComponent<game::SFX_VFXManager>();
    for (int i = 0; i < 3; ++i) sfx->audioSources.push_back(sound->AddComponent<engine::AudioSource>());
    sfx->list_pickup_sounds = {engine::ClipLibrary::Make("pickup", "pickup.wav", 0.1f)};

    holder = canvasObject->CreateChild("Holder");
    // The tool starts 800 units from the target, and their half widths add up to only 175, so
    // nothing overlaps before a test moves it.
    holder->SetAnchoredPosition({-600, 0});
    tool = holder->CreateChild("Tool");
    tool->size = {150, 150};
    tool->AddComponent<engine::Image>();
    ownArea = tool->AddComponent<engine::TriggerArea>();
    const ExtrasCase& c = GetParam();
    probe = tool->AddComponent<ProbeTool>("branch", c.extras, c.byTag);

    // The word "branch" sits either in the name or in the tag, never in both. A tool that looked
    // in the wrong place would find no match.
    area = canvasObject->CreateChild(c.byTag ? "Leaves" : "branch");
    area->tag = c.byTag ? "branch" : "";
    area->SetAnchoredPosition({200, 0});
    area->size = {200, 200};
    targetArea = area->AddComponent<engine::TriggerArea>();
    Frames(1);
  }

  // Counts from the log since the fixture was made, so the number is a running total, not the
  // count since the last call.
  int Pickups() {
    int n = 0;
    for (const auto& e : log.Events("sound"))
      if (e["clip"] == "pickup" && e["action"] == "play") ++n;
    return n;
  }

  game::ScopedServices services;
  game::SFX_VFXManager* sfx = nullptr;
  GameObject* holder = nullptr;
  GameObject* tool = nullptr;
  GameObject* area = nullptr;
  engine::TriggerArea* ownArea = nullptr;
  engine::TriggerArea* targetArea = nullptr;
  ProbeTool* probe = nullptr;
};

TEST_P(StandardToolExtras, Behaves) {
  const ExtrasCase& c = GetParam();
  auto& input = engine.System<engine::PointerInput>();
  const engine::Vec2 at = engine::ScreenPointOf(tool);
  input.Press(0, at.x, at.y);
  Frames(1);
  EXPECT_EQ(Pickups(), c.pickupsOnTouch);
  const engine::Vec2 to = engine::ScreenPointOf(area);
  if (c.fingerOnTool) {
    input.Move(0, to.x, to.y);
    // Three frames leave time for the move to be followed and the overlap to be reported.
    Frames(3);
  } else {
    input.Release(0, at.x, at.y);
    Frames(1);
    EXPECT_EQ(Pickups(), c.pickupsOnTouch + c.pickupsOnLift);
    // The release starts a flight home. Placing the tool on the target before that ends would let
    // the flight carry it off again.
    Seconds(game::HomeFlight::kSeconds);  // home again
    tool->SetPosition(area->Position());
    Frames(3);
  }
  // Without onlyWhileHeld, a tool that was merely put on the target matches too, as in
  // PickupOnLift; with it, HeldButPutThere gets no match.
  EXPECT_EQ(probe->matches, c.matches ? 1 : 0);
  EXPECT_EQ(probe->hasMatched(), c.matches);
  EXPECT_EQ(probe->is_dragable, !c.matches);
  EXPECT_EQ(ownArea->enabled(), c.triggersStayOn);
  EXPECT_EQ(targetArea->enabled(), c.triggersStayOn);
  // A matched tool is busy with its own work: a target that comes again
  // starts nothing a second time.
  probe->OnOverlapBegin(*targetArea);
  EXPECT_EQ(probe->matches, c.matches ? 1 : 0);
}

constexpr game::ToolExtras kNone{};
constexpr game::ToolExtras kPickupOnLift{.pickupSound = game::PickupSoundAt::Lift};
constexpr game::ToolExtras kSwitchOff{.switchTriggersOff = true};
constexpr game::ToolExtras kHeld{.onlyWhileHeld = true};

// After the name and extras, a row reads: by tag, finger on tool, pickups on touch, pickups on
// lift, matches, triggers stay on. PickupOnLift thus expects 0 sounds at the press and 1 after the
// release.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandardToolExtras,
    ::testing::Values(ExtrasCase{"ByName", kNone, false, true, 0, 0, true, true},
                      ExtrasCase{"ByTag", kNone, true, true, 0, 0, true, true},
                      ExtrasCase{"PickupOnLift", kPickupOnLift, false, false, 0, 1, true, true},
                      ExtrasCase{"SwitchTriggersOff", kSwitchOff, false, true, 0, 0, true, false},
                      ExtrasCase{"HeldAndCarried", kHeld, false, true, 0, 0, true, true},
                      ExtrasCase{"HeldButPutThere", kHeld, false, false, 0, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

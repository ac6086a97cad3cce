// The workshop's spray tools: held by a press while they may be used, they
// follow the finger, tell their brush, and spring back on release; the
// brush paints only while held; the salon chooses the surface that takes
// the paint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interaction/home_flight.h"
#include "engine/audio_source.h"
#include "engine/paint_surface.h"
#include "engine/particles.h"
#include "engine/trigger_area.h"
#include "engine/ui_screen.h"
#include "engine/ui_test_support.h"
#include "game/workshop/paint_brush_controller.h"
#include "game/workshop/spa_salon_controller.h"
#include "game/workshop/tool_controller.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

// Notes the operations it is asked to run by name.
class Listener : public engine::Component {
  AC_COMPONENT(Listener)

 public:
  // Keeps order and repeats, so comparing the whole list also catches a message sent twice or out
  // of turn.
  std::vector<std::string> heard;
  // The tool reaches these operations by name alone, so the strings must match the two
  // methodToTrigger fields set in the fixture below; a mismatch would leave the list empty.
  void DescribeFields(engine::Fields& f) override {
    f.AddOperation("OnSelected", [this] { heard.push_back("OnSelected"); });
    f.AddOperation("OnDeselected", [this] { heard.push_back("OnDeselected"); });
  }
};

// Wires one complete tool: a press area, a child that hears the messages, a sound and a particle
// effect. It rests at (300, 0), which is the home position the tests expect it to fly back to.
class SprayToolTest : public ui_test::UiFixture {
 protected:
  SprayToolTest() {
    tool = Box("Spray", {300, 0}, {200, 200});
    tool->AddComponent<engine::TriggerArea>();
    controller = tool->AddComponent<ToolController>();
    controller->sendMessageToChildren = true;
    controller->methodToTriggerOnSelected = "OnSelected";
    controller->methodToTriggerOnDeselected = "OnDeselected";
    engine::GameObject* child = tool->CreateChild("Brush");
    listener = child->AddComponent<Listener>();
    controller->nottifyObjectsOnInteraction = {child};
    controller->sound = tool->AddComponent<engine::AudioSource>();
    controller->par = tool->AddComponent<engine::ParticleEffect>(engine::ParticleKind::Water);
    Frames(1);
  }
  Vec2 Anchored() const { return tool->anchoredPosition(); }

  engine::GameObject* tool = nullptr;
  ToolController* controller = nullptr;
  Listener* listener = nullptr;
};

// With the area off the press selects nothing, and the release that follows must stay silent too:
// a deselect message is owed only after a select.
TEST_F(SprayToolTest, APressCountsOnlyWhileTheToolsAreaIsOn) {
  tool->GetComponent<engine::TriggerArea>()->SetEnabled(false);
  Press(Px(300, 0));
  EXPECT_FALSE(controller->selected);
  EXPECT_TRUE(listener->heard.empty());
  Release(Px(300, 0));
  EXPECT_TRUE(listener->heard.empty());
}

TEST_F(SprayToolTest, HeldItFollowsTheFingerAndSpraysAndLetGoItSpringsBack) {
  Press(Px(300, 0));
  ASSERT_TRUE(controller->selected);
  EXPECT_TRUE(controller->par->isEmitting());
  MoveTo(Px(100, 50));
  MoveTo(Px(-200, 120));
  Frames(1);
  // The finger is given in pixels but Position() is in world units, so the expected point goes
  // through the screen's own conversion before comparing.
  const Vec2 world = engine.System<engine::Screen>().PixelToWorld(Px(-200, 120));
  EXPECT_NEAR(tool->Position().x, world.x, 1e-3);
  EXPECT_NEAR(tool->Position().y, world.y, 1e-3);
  Release(Px(-200, 120));
  // Checked before any time passes, so a tool that jumped straight home on release would fail
  // here; only after the full flight time must it be exactly at (300, 0).
  EXPECT_NE(Anchored(), (Vec2{300, 0})) << "it flies back";
  Seconds(game::HomeFlight::kSeconds);
  EXPECT_EQ(Anchored(), (Vec2{300, 0}));
  EXPECT_FALSE(controller->par->isEmitting());
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"OnSelected", "OnDeselected"}));
}

// Traces two releases. The first drop at (0, 0) sticks and sets displaced; the second press starts
// from there, so dropping at (-300, -100) sends the tool back to (0, 0), not to its first home at
// (300, 0), and clears displaced.
TEST_F(SprayToolTest, ReleasesInStayModeAlternateBetweenStayingAndReturning) {
  controller->isDragStayInteractReturn = true;
  Press(Px(300, 0));
  MoveTo(Px(0, 0));
  Release(Px(0, 0));
  EXPECT_EQ(Anchored(), (Vec2{0, 0})) << "the first release leaves it where it was dropped";
  EXPECT_TRUE(controller->displaced);
  Press(Px(0, 0));
  MoveTo(Px(-300, -100));
  Release(Px(-300, -100));
  Seconds(game::HomeFlight::kSeconds);
  EXPECT_EQ(Anchored(), (Vec2{0, 0})) << "the next returns it to where that press began";
  EXPECT_FALSE(controller->displaced);
}

TEST_F(SprayToolTest, AToolTakenAwayWhileHeldFliesOnWhenLetGo) {
  Press(Px(300, 0));
  MoveTo(Px(0, 0));
  // Clearing the flag in mid-drag freezes the tool at (0, 0), though the press itself goes on: the
  // release must still send OnDeselected, or listeners would stay in their selected state.
  controller->isDragable = false;  // the garage sends it off
  MoveTo(Px(-300, 0));
  EXPECT_EQ(Anchored(), (Vec2{0, 0})) << "it no longer follows";
  Release(Px(-300, 0));
  EXPECT_EQ(Anchored(), (Vec2{0, 0}));
  EXPECT_EQ(listener->heard.back(), "OnDeselected");
}

TEST_F(SprayToolTest, AFingerThatLeavesTheWindowLetsGoAndASecondFingerIsIgnored) {
  Press(Px(300, 0));
  // The extra argument is the finger's number. Finger 1 presses and moves while the first finger
  // holds the tool, and must neither select again nor end the hold.
  Press(Px(-500, 0), 1);
  MoveTo(Px(-500, 200), 1);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"OnSelected"}));
  MoveTo(Px(100, 0));
  // Cancel ends the press without a release event. The tool must treat it like letting go:
  // deselect once and fly home.
  input().Cancel();
  Frames(1);
  EXPECT_FALSE(controller->selected);
  Seconds(game::HomeFlight::kSeconds);
  EXPECT_EQ(Anchored(), (Vec2{300, 0}));
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"OnSelected", "OnDeselected"}));
}

TEST_F(SprayToolTest, OnlyActiveObjectsAreToldAndOnlyWhenTheToolSendsAtAll) {
  listener->gameObject()->SetActive(false);
  Press(Px(300, 0));
  Release(Px(300, 0));
  EXPECT_TRUE(listener->heard.empty());
  // The child is switched on again so that the second half depends on sendMessageToChildren alone.
  listener->gameObject()->SetActive(true);
  controller->sendMessageToChildren = false;
  Press(Px(300, 0));
  Release(Px(300, 0));
  EXPECT_TRUE(listener->heard.empty());
}

// --- Brush and salon -------------------------------------------------------------------

class BrushTest : public ui_test::UiFixture {
 protected:
  BrushTest() {
    for (auto* name : {"PaintLayer", "StickerLayer"}) {
      engine::GameObject* o = Box(name, {0, 0}, {400, 400});
      // With the flag as press source, a test sets pressed by hand and needs no pointer input to
      // paint.
      o->AddComponent<engine::PaintSurface>()->pressSource = engine::PaintSurface::PressSource::Flag;
      layers.push_back(o);
    }
    salon = Make("Salon")->AddComponent<SpaSalonController>();
    salon->soapTarget = layers[0];
    salon->soapTarget2 = layers[1];
    // The two textures differ on purpose: the first is opaque brown, the second is left at its
    // default pixels, so a test can tell which one landed on which surface.
    salon->defaultTexture1 = std::make_shared<const engine::Texture>(64, 64, engine::Rgba8{120, 90, 60, 255});
    salon->defaultTexture2 = std::make_shared<const engine::Texture>(64, 64);
    tip = Box("Tip", {0, 0}, {10, 10});
    brush = Make("Brush")->AddComponent<PaintBrushController>();
    brush->targetObject = layers[0];
    brush->ToolTip = tip;
    brush->brushSize = 6;
    brush->targetDrawTexture = std::make_shared<const engine::Texture>(64, 64, engine::Rgba8{255, 255, 255, 255});
    Frames(1);
  }
  // The index goes straight into the vector without a range check, so only 0 and 1 are valid.
  engine::PaintSurface* Surface(int i) { return layers[static_cast<size_t>(i)]->GetComponent<engine::PaintSurface>(); }

  std::vector<engine::GameObject*> layers;
  SpaSalonController* salon = nullptr;
  engine::GameObject* tip = nullptr;
  PaintBrushController* brush = nullptr;
};

TEST_F(BrushTest, TheSalonLetsOneSurfaceTakeThePaintAtATime) {
  salon->LoadTextures();
  EXPECT_EQ(Surface(0)->texture().GetPixel(3, 3), (engine::Rgba8{120, 90, 60, 255}));
  EXPECT_EQ(Surface(1)->texture().GetPixel(3, 3), (engine::Rgba8{}));
  struct Case {
    int index;
    bool paint, sticker;
  };
  // The order matters: 0 comes back after 5 to show that the switch works in both directions.
  // Index 5 behaves like 1 and -1 like 0, yet activeContainer keeps the raw number, unclamped.
  for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{5, false, true}, Case{0, true, false},
                       Case{-1, true, false}}) {
    SCOPED_TRACE(c.index);
    salon->OnSetActiveToolController(c.index);
    EXPECT_EQ(salon->activeContainer, c.index);
    EXPECT_EQ(Surface(0)->colliderEnabled, c.paint);
    EXPECT_EQ(Surface(1)->colliderEnabled, c.sticker);
  }
  // Without a sticker surface the paint surface is handled alone.
  salon->soapTarget2 = nullptr;
  salon->LoadTextures();
  // Index 1 still turns the paint surface off when there is no second surface to turn on.
  salon->OnSetActiveToolController(1);
  EXPECT_FALSE(Surface(0)->colliderEnabled);
}

TEST_F(BrushTest, TheBrushPaintsUnderTheTipOnlyWhileTheToolIsHeld) {
  salon->LoadTextures();
  engine::PaintSurface* s = Surface(0);
  // The surface stays pressed for the whole test, so whether paint appears depends only on the
  // brush being selected.
  s->pressed = true;
  Frames(2);
  EXPECT_FALSE(s->paintedThisFrame()) << "not held";
  brush->OnSelected();
  EXPECT_TRUE(tip->activeSelf());
  Frames(1);
  EXPECT_TRUE(s->paintedThisFrame());
  // The tip at (0, 0) is the middle of the 400-unit layer, which is pixel (32, 32) of the 64-pixel
  // texture; white there can only come from the brush, as the base is brown.
  EXPECT_EQ(s->texture().GetPixel(32, 32), (engine::Rgba8{255, 255, 255, 255}));
  brush->OnDeselected();
  EXPECT_FALSE(tip->activeSelf());
  // Moves the tip over clean ground: 150 of 400 units from the middle is 24 pixels, so it lands
  // near column 56 and, counting rows from the top, row 8. Pixel (55, 8) lies within the brush and
  // would turn white if painting went on.
  tip->SetAnchoredPosition({150, 150});
  Frames(2);
  EXPECT_FALSE(s->paintedThisFrame());
  EXPECT_EQ(s->texture().GetPixel(55, 8), (engine::Rgba8{120, 90, 60, 255}));
}

}  // namespace
}  // namespace game

/*
 * Checks the step that turns the engine's object tree into a flat list of things to paint, and the
 * fan of points behind radial fills. The fan cases call the function directly and compare points
 * in order. The others change the demo scene through the fixture, build the list afresh and look
 * items up by sprite, kind or text. List order is paint order, so first and last positions are
 * part of what is checked.
 */
#include "app/draw_list.h"

#include <gtest/gtest.h>

#include "app_test_support.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_screen.h"

namespace {

using app::DrawItem;
using engine::Vec2;

// Order counts as well as position. A size mismatch returns from this helper at once, so the loop
// cannot index past the shorter fan.
void ExpectFan(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5) << "point " << i;
  }
}

TEST(AppRadialFan, SweepsFromTwelveOClockThroughTheCorners) {
  EXPECT_TRUE(app::RadialFillFan(0.f, true).empty());
  // Points lie in a box from -1 to 1 with y up, the centre first. A quarter turn clockwise goes
  // from the top (0, 1) by the corner (1, 1) to (1, 0); the other direction mirrors x.
  ExpectFan(app::RadialFillFan(0.25f, true), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  ExpectFan(app::RadialFillFan(0.25f, false), {{0, 0}, {0, 1}, {-1, 1}, {-1, 0}});
  ExpectFan(app::RadialFillFan(0.5f, true), {{0, 0}, {0, 1}, {1, 1}, {1, -1}, {0, -1}});
  // An eighth stops on the first corner's side, not past it.
  ExpectFan(app::RadialFillFan(0.1f, true), {{0, 0}, {0, 1}, {std::tan(36 * engine::kDegToRad), 1}});
  // A full turn passes all four corners and repeats the top point to close the outline, giving
  // seven points.
  ExpectFan(app::RadialFillFan(1.f, true), {{0, 0}, {0, 1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {0, 1}});
}

class AppDrawList : public app_testing::DemoFixture {
 protected:
  std::vector<DrawItem> Build() {
    std::vector<DrawItem> items;
    app::BuildDrawList(engine, items);
    return items;
  }
  // Gives the first match, or null when none is drawn. The pointer leads into `items`, so that
  // vector must outlive it and stay unchanged.
  static const DrawItem* ItemOf(const std::vector<DrawItem>& items, const std::string& sprite) {
    for (const auto& d : items)
      if (d.sprite == sprite) return &d;
    return nullptr;
  }
};

TEST_F(AppDrawList, DemoDrawsInTreeOrderWithCanvasSizes) {
  const auto items = Build();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front().sprite, "bg_main_menu.svg");  // first child, drawn first
  const DrawItem* play = ItemOf(items, "btn_play.svg");
  ASSERT_NE(play, nullptr);
  // 240 canvas units at 720 / 1080 pixels per unit.
  EXPECT_NEAR(play->size.x, 160, 0.01);
  const Vec2 expect = engine::ScreenPointOf(Find("Canvas/PlayButton"));
  EXPECT_NEAR(play->center.x, expect.x, 0.01);
  EXPECT_NEAR(play->center.y, expect.y, 0.01);
  // Without this flag the loop would pass silently if the title were never drawn. Its font is 84
  // units, so 84 * 720 / 1080 = 56 pixels.
  bool title = false;
  for (const auto& d : items)
    if (d.kind == DrawItem::Kind::Text && d.text == "Ambulance Crew") {
      title = true;
      EXPECT_NEAR(d.fontPixels, 84 * 720.f / 1080, 0.01);
    }
  EXPECT_TRUE(title);
}

TEST_F(AppDrawList, HiddenDisabledAndClearThingsAreLeftOut) {
  Find("Canvas/Logo")->SetActive(false);
  Find("Canvas/Target")->GetComponent<engine::Image>()->SetEnabled(false);
  Find("Canvas/BarFrame")->GetComponent<engine::Image>()->color.a = 0;
  const auto items = Build();
  EXPECT_EQ(ItemOf(items, "logo_ambulance.svg"), nullptr);
  EXPECT_EQ(ItemOf(items, "indicator_point.svg"), nullptr);
  EXPECT_EQ(ItemOf(items, "loading_bar_frame.svg"), nullptr);
  // An untouched button must remain, or an empty list would satisfy the three null checks.
  EXPECT_NE(ItemOf(items, "btn_play.svg"), nullptr);
}

TEST_F(AppDrawList, PersistentObjectsDrawAboveTheScene) {
  engine::GameObject* banner = engine.currentScene()->CreateObject("Banner");
  banner->size = {1, 1};
  banner->AddComponent<engine::Image>("banner_big_placeholder.svg");
  engine.DontDestroyOnLoad(banner);
  const auto items = Build();
  EXPECT_EQ(items.back().sprite, "banner_big_placeholder.svg");
}

TEST_F(AppDrawList, ParticlesFollowTheirEffectsTransform) {
  Find("Canvas/PlayButton")->GetComponent<engine::Button>()->Click();
  // The click sets off the confetti and one tick brings its particles out. Nothing ticks after the
  // list is built, so the particle positions read below are those that were drawn.
  engine.Tick(app_testing::kFrame);
  const auto items = Build();
  const auto* fx = Find("Canvas/Confetti")->GetComponent<engine::ParticleEffect>();
  ASSERT_FALSE(fx->Particles().empty());
  size_t drawn = 0;
  const engine::Particle& first = fx->Particles().front();
  const Vec2 expect =
      engine.System<engine::Screen>().WorldToPixel(Find("Canvas/Confetti")->TransformPoint(first.position));
  bool found = false;
  for (const auto& d : items) {
    if (d.kind != DrawItem::Kind::Particle) continue;
    ++drawn;
    EXPECT_EQ(d.sprite, "particle_confetti.svg");
    if (std::abs(d.center.x - expect.x) < 0.01f && std::abs(d.center.y - expect.y) < 0.01f) found = true;
  }
  EXPECT_GT(drawn, 0u);
  EXPECT_TRUE(found);
}

}  // namespace

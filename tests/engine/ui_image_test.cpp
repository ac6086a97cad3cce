/*
 * Checks an image's fill amount and the tweens that fade and fill it. The fixture makes one image,
 * and the tests start tweens on it, let engine time pass and read back the alpha or the fill. A
 * tween is tied to its image, so killing by image or destroying its object ends it.
 */
#include "engine/ui_image.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/engine_fixture.h"

using engine::Ease;
using engine::Image;
using testing_support::EngineFixture;

namespace {

class ImageTest : public EngineFixture {
 protected:
  // The base fixture is built before this member, so Make can already be used in the initializer.
  Image* image = Make("Bar")->AddComponent<Image>("loading_bar.svg");
  engine::Tweens& tw() { return engine.tweens(); }
};

TEST_F(ImageTest, FadeChangesOnlyTheAlpha) {
  image->color = {0.2f, 0.4f, 0.6f, 1.f};
  engine::FadeImage(tw(), image, 0.f, {.duration = 1.f, .ease = Ease::Linear});
  Seconds(0.5);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);
  Seconds(0.5);
  // The colour is compared exactly: red, green and blue must come through the fade untouched.
  EXPECT_EQ(image->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.f}));
}

TEST_F(ImageTest, FillRunsTheBarAndCompletes) {
  image->fillMethod = engine::FillMethod::Horizontal;
  image->SetFillAmount(0);
  bool done = false;
  engine::FillImage(tw(), image, 1.f, {.duration = 3.f, .ease = Ease::Linear, .onComplete = [&] { done = true; }});
  Seconds(1.5);
  EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-3f);
  EXPECT_FALSE(done);
  Seconds(1.5);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.f);
  EXPECT_TRUE(done);
}

TEST_F(ImageTest, OvershootingCurvesStayWithinTheirRange) {
  image->SetFillAmount(0);
  image->color.a = 0;
  engine::FillImage(tw(), image, 1.f, {.duration = 0.5f, .ease = Ease::OutBack});
  engine::FadeImage(tw(), image, 1.f, {.duration = 0.5f, .ease = Ease::OutBack});
  // Looks after every frame because OutBack passes its target midway and then returns, so the
  // final value alone would not reveal an overshoot.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    ASSERT_LE(image->fillAmount(), 1.f);
    ASSERT_LE(image->color.a, 1.f);
  }
}

TEST_F(ImageTest, TheTweensBelongToTheImage) {
  engine::FadeImage(tw(), image, 0.f, {.duration = 1.f});
  engine::FillImage(tw(), image, 0.f, {.duration = 1.f});
  EXPECT_EQ(tw().Kill(image), 2);

  bool completed = false;
  engine::FadeImage(tw(), image, 0.f, {.duration = 1.f, .onComplete = [&] { completed = true; }});
  Seconds(0.5);
  // Destroyed half way through; the second that follows runs past the planned end, where
  // onComplete would otherwise have fired.
  image->gameObject()->Destroy();
  Seconds(1);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tw().ActiveCount(), 0u);
}

TEST_F(ImageTest, NoImageMeansNoTween) {
  // 0 is the id returned when no tween was started.
  EXPECT_EQ(engine::FadeImage(tw(), nullptr, 0.f, {.duration = 1.f}), 0u);
  EXPECT_EQ(engine::FillImage(tw(), nullptr, 0.f, {.duration = 1.f}), 0u);
  EXPECT_TRUE(log.HasLine("FadeImage: no image"));
  EXPECT_EQ(tw().ActiveCount(), 0u);
}

TEST_F(ImageTest, FillAmountIsClampedAndIgnoresNonNumbers) {
  image->SetFillAmount(1.5f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.f);
  image->SetFillAmount(-0.5f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.f);
  // Sits strictly inside the range, so ignoring the NaN can be told apart from clamping it to 0 or
  // 1.
  image->SetFillAmount(0.25f);
  image->SetFillAmount(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
}

}  // namespace

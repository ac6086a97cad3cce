// When a painting surface of the workshop counts as done: the share of the
// body (the pixels the dirty and the finished picture disagree on) that must
// show the finished picture, for each ambulance and both surfaces, with the
// strokes a child makes across the middle of the body.
#include "game/workshop/paint_completion.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paint_surface.h"
#include "engine/pointer_input.h"
#include "game/accident/ambulance.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/workshop/garage.h"
#include "scenes/ambulance_pictures.h"
#include "scenes/ambulance_prefab.h"
#include "scenes/assembling_scene.h"
#include "scenes/scene_table.h"

namespace game {
namespace {

using engine::Vec2;

struct Surface {
  engine::PaintSurface* paint;
  PaintCompletionCheck* check;
  const engine::Texture* start;
  const engine::Texture* finished;
};

class PaintCompletionTest : public ::testing::Test {
 protected:
  PaintCompletionTest() : engine(scenes::MakeSceneTable()) {
    engine::Log::SetEchoToStderr(false);
    game::GameManager::ResetForTests();
    Load(0);
  }
  ~PaintCompletionTest() override {
    game::GameManager::ResetForTests();
    engine::Log::SetEchoToStderr(true);
  }

  // The workshop with ambulance `index` chosen: only the chosen one is painted.
  void Load(int index) {
    game::GameManager::Instance().selAmbulance = index;
    engine.LoadSceneNow("Assembling");
    garage = engine.FindObjectOfType<Garage>(true);
    engine.Tick(1.f / 60.f);  // the surfaces read their finished pictures as the scene starts
    chosen = index;
  }

  // A fresh surface of ambulance `index`, chosen: its start picture loaded,
  // the brush of its spray set, painting on; the pictures are those the
  // workshop gave it.
  Surface Fresh(int index, bool stickers) {
    if (index != chosen) Load(index);
    auto* amb = garage->allAmbulances[static_cast<size_t>(index)]->GetComponent<Ambulance>();
    engine::GameObject* layer = stickers ? amb->stickerLayer.Get() : amb->paintLayer.Get();
    const auto i = static_cast<size_t>(index);
    const Garage::TextureRef& start = stickers ? garage->transparentTex : garage->dirtTextures[i];
    const Garage::TextureRef& finished = stickers ? garage->stickerTextures[i] : garage->paintTextures[i];
    EXPECT_TRUE(start && finished) << "the chosen ambulance has its painting pictures";
    Surface s{layer->GetComponent<engine::PaintSurface>(), layer->GetComponent<PaintCompletionCheck>(), start.get(),
              finished.get()};
    s.paint->SetTexture(*s.start);
    s.paint->SetPatternBrush(finished, scenes::kSprayRadius);
    s.check->IsAutoComplete = true;
    return s;
  }

  // The share of the disagreeing pixels that show the finished picture.
  static float Share(const Surface& s) {
    const size_t total = s.finished->PixelCount();
    const size_t same = engine::CountEqualPixels(*s.start, *s.finished).value_or(0);
    const size_t now = s.paint->CountMatching(*s.finished).value_or(0);
    return static_cast<float>(now - same) / static_cast<float>(total - same);
  }

  bool Completes(const Surface& s) {
    const size_t before = log.Events("paint-complete").size();
    s.check->CompareTexture();
    return log.Events("paint-complete").size() > before;
  }

  game::ScopedServices services;
  engine::LogCapture log;
  engine::Engine engine;
  Garage* garage = nullptr;
  int chosen = -1;
};

// Strokes in the sheet's pixels (1024 x 640, where the ambulance pictures are
// drawn), mapped to the surface's texture.
void Stroke(const Surface& s, Vec2 a, Vec2 b) {
  const float kx = static_cast<float>(s.paint->texture().width()) / 1024.f;
  const float ky = static_cast<float>(s.paint->texture().height()) / 640.f;
  s.paint->PaintSegment({a.x * kx, a.y * ky}, {b.x * kx, b.y * ky});
}

// Back and forth across the middle of the body: the rows of the spray path
// the demo follows, which leave the two ends, the roof edge and the bumpers.
void PaintTheMiddle(const Surface& s) {
  for (int row = 0; row < 5; ++row) {
    const float y = 210.f + 65.f * static_cast<float>(row);
    Stroke(s, {190, y}, {870, y});
  }
}

// Copies the finished picture into the first `share` of the disagreeing
// pixels, in reading order.
void PaintExactly(const Surface& s, float share) {
  const engine::Texture& start = *s.start;
  const engine::Texture& finished = *s.finished;
  size_t differ = 0;
  for (size_t i = 0; i < start.PixelCount(); ++i) differ += start.Words()[i] != finished.Words()[i];
  const size_t wanted = static_cast<size_t>(share * static_cast<float>(differ));
  engine::Texture t = start;
  size_t done = 0;
  std::span<uint32_t> w = t.MutableWords();
  for (size_t i = 0; i < w.size() && done < wanted; ++i)
    if (w[i] != finished.Words()[i]) {
      w[i] = finished.Words()[i];
      ++done;
    }
  s.paint->SetTexture(t);
}

TEST_F(PaintCompletionTest, TheBodyCountsAsPaintedOnceMostOfItShowsThePaint) {
  struct Case {
    const char* name;
    std::function<void(const Surface&)> paint;
    bool complete;
    const char* report = nullptr;  // the share painted goes to the test's report under this name
  };
  const float need = scenes::kPaintShareToFinish;
  const Case cases[] = {
      {"nothing", [](const Surface&) {}, false},
      {"one stroke along the stripe", [](const Surface& s) { Stroke(s, {190, 400}, {870, 400}); }, false},
      {"just under the share", [need](const Surface& s) { PaintExactly(s, need - 0.01f); }, false},
      {"the share", [need](const Surface& s) { PaintExactly(s, need + 0.001f); }, true},
      {"the middle only", PaintTheMiddle, true, "middle_share"},
      {"three rows over the middle half",
       [](const Surface& s) {
         for (float y : {275.f, 340.f, 405.f}) Stroke(s, {300, y}, {760, y});
       },
       false, "middle_half_share"},
      {"all of it", [](const Surface& s) { PaintExactly(s, 1.f); }, true},
  };
  for (int index = 0; index < scenes::kAmbulanceCount; ++index)
    for (bool stickers : {false, true})
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ambulance " << index + 1 << (stickers ? " stickers " : " paint ")
                                        << c.name);
        const Surface s = Fresh(index, stickers);
        c.paint(s);
        const float share = Share(s);
        EXPECT_EQ(Completes(s), c.complete) << "share " << share;
        if (c.report)
          RecordProperty(std::string(c.report) + "_ambulance_" + std::to_string(index + 1) +
                             (stickers ? "_stickers" : "_paint"),
                         std::to_string(share));
        if (c.complete) {
          // Filled in: exactly the finished picture.
          EXPECT_EQ(s.paint->CountMatching(*s.finished), s.finished->PixelCount());
        }
      }
}

TEST_F(PaintCompletionTest, ASurfaceCompletesOnceAndWithoutAGarageStillFillsItselfIn) {
  Surface s = Fresh(0, false);
  PaintExactly(s, 1.f);
  EXPECT_TRUE(Completes(s));
  EXPECT_FALSE(Completes(s)) << "the callback comes once";

  s = Fresh(1, false);
  s.check->_garageScript = nullptr;
  PaintExactly(s, 0.9f);
  garage->isSprayToolActive = true;
  EXPECT_TRUE(Completes(s));
  EXPECT_TRUE(garage->isSprayToolActive) << "no garage was told";
  EXPECT_EQ(s.paint->CountMatching(*s.finished), s.finished->PixelCount());
}

TEST_F(PaintCompletionTest, AFinishedPictureOfAnotherSizeNeverCompletes) {
  const Surface s = Fresh(0, false);
  s.check->TextureForComparison = std::make_shared<const engine::Texture>(64, 64);
  s.check->minimumValue = {0};
  EXPECT_FALSE(Completes(s));
}

}  // namespace
}  // namespace game

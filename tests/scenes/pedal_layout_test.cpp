// The drive pedals of the accidents where a child lies on the road: wherever
// the road has scrolled to while the child drives, the forward pedal never
// covers the mat the patient is carried to, on every screen shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "scenes/scene_table.h"

namespace scenes {
namespace {

using Param = std::tuple<std::string, std::pair<int, int>>;

class PedalLayout : public ::testing::TestWithParam<Param> {
 protected:
  PedalLayout() : engine(MakeSceneTable()) {
    engine::Log::SetEchoToStderr(false);
    game::GameManager::ResetForTests();
    const auto [width, height] = std::get<1>(GetParam());
    engine.System<engine::PointerInput>().SetScreenSize(static_cast<float>(width), static_cast<float>(height));
  }
  ~PedalLayout() override { engine::Log::SetEchoToStderr(true); }

  // The lowest and highest world y of an object's rectangle.
  static std::pair<float, float> Band(const engine::GameObject& o) {
    float lo = 1e9f, hi = -1e9f;
    const engine::Vec2 h = o.size / 2;
    for (const engine::Vec2 c : {engine::Vec2{-h.x, -h.y}, {h.x, h.y}}) {
      const float y = o.TransformPoint(c).y;
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
    return {lo, hi};
  }

  game::ScopedServices services;
  engine::LogCapture log;
  engine::Engine engine;
};

TEST_P(PedalLayout, TheForwardPedalStaysBelowThePatientsMat) {
  ASSERT_TRUE(engine.LoadSceneNow(std::get<0>(GetParam())));
  for (int i = 0; i < 10; ++i) engine.Tick(1.f / 60.f);
  engine::GameObject* pedal = engine.FindObject("ForwardBtn");
  engine::GameObject* mat = engine.FindObject("PatientSafeSpot");
  ASSERT_TRUE(pedal && mat);
  const auto [pedalLo, pedalHi] = Band(*pedal);
  const auto [matLo, matHi] = Band(*mat);
  EXPECT_LE(pedalHi, matLo) << "the pedal reaches up to " << pedalHi << ", the mat down to " << matLo;
}

const std::pair<int, int> kShapes[] = {{1024, 768}, {1920, 1080}, {2400, 1080}};

std::string NameOf(const ::testing::TestParamInfo<Param>& info) {
  const std::pair<int, int> size = std::get<1>(info.param);
  return std::get<0>(info.param) + "_" + std::to_string(size.first) + "x" + std::to_string(size.second);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PedalLayout,
                         ::testing::Combine(::testing::Values("KidAccident", "GirlAccident"), ::testing::ValuesIn(kShapes)),
                         NameOf);

}  // namespace
}  // namespace scenes

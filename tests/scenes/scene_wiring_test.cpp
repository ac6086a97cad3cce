// Every scene of the table, built headless: no unset reference, every sound
// field filled with a readable file, every picture a file that exists, and
// every button big enough for a small finger and clear of the bottom corners.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/field_lookup.h"
#include "engine/log.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/core/sprites_data_container.h"
#include "game/core/ui_manager.h"
#include "scenes/scene_table.h"
#include "scenes/ui_parts.h"

namespace scenes {
namespace {

// Each test loads one scene, named by the test parameter, into a new engine, then walks the
// scene's objects and reports those that break a rule. Build loads the scene and runs one frame,
// and the tests call it first because scene() needs a current scene. The button test goes on to
// open the dialogs and the pause panel in turn, measuring the visible buttons after each step.
constexpr float kFrame = 1.f / 60.f;
// Canvas units kept free of buttons at each bottom corner.
constexpr engine::Vec2 kWristCorner{300, 220};

class SceneWiring : public ::testing::TestWithParam<std::string> {
 protected:
  SceneWiring() : engine(MakeSceneTable()) {
    engine::Log::SetEchoToStderr(false);
    game::GameManager::ResetForTests();
    engine.System<engine::AudioSystem>().clips().SetSoundsFolder(AC_SOURCE_DIR "/assets/sounds");
  }
  // The echo switch is not part of the engine object, so it is turned back on here for whatever
  // test runs next in the same process.
  ~SceneWiring() override { engine::Log::SetEchoToStderr(true); }

  void Build() {
    ASSERT_TRUE(engine.LoadSceneNow(GetParam()));
    engine.Tick(kFrame);
  }
  engine::Scene& scene() { return *engine.currentScene(); }

  // The buttons a child can see now, with their size and centre in units of
  // their canvas.
  void CheckVisibleButtons(const std::string& when) {
    scene().ForEachObject(
        [&](engine::GameObject& o) {
          if (!o.GetComponent<engine::Button>()) return;
          const engine::Canvas* canvas = engine::Canvas::Of(&o);
          ASSERT_NE(canvas, nullptr) << o.name;
          const engine::GameObject* c = canvas->gameObject();
          // Dividing by the canvas's world scale turns world sizes into canvas units. A button 160
          // wide at world scale 0.02 on a canvas at 0.01 counts as 320.
          const float unit = c->LossyScale().x;
          const engine::Vec2 size{o.size.x * o.LossyScale().x / unit, o.size.y * o.LossyScale().y / unit};
          EXPECT_GE(size.x, kMinTapSize) << o.name << " " << when;
          EXPECT_GE(size.y, kMinTapSize) << o.name << " " << when;
          const engine::Vec2 at = c->InverseTransformPoint(o.Position().xy());
          // Canvas coordinates start at its middle, so its edges lie at plus and minus half. On a
          // 1920 x 1080 canvas, low means a bottom edge below -320, and side means reaching past
          // -660 or 660. A button must be both to fail, so one at the bottom centre passes.
          const engine::Vec2 half = c->size / 2;
          const bool low = at.y - size.y / 2 < -half.y + kWristCorner.y;
          const bool side = at.x - size.x / 2 < -half.x + kWristCorner.x || at.x + size.x / 2 > half.x - kWristCorner.x;
          EXPECT_FALSE(low && side) << o.name << " sits in a bottom corner " << when;
        },
        /*includeInactive=*/false);
  }

  // Members are built in this order and destroyed in reverse, so the services and the log capture
  // are there before the engine and outlast it.
  game::ScopedServices services;
  engine::LogCapture log;
  engine::Engine engine;
};

TEST_P(SceneWiring, EveryReferenceIsSet) {
  Build();
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
  // entries found.
  EXPECT_EQ(engine::FindUnsetReferences(scene()), std::vector<std::string>{});
}

TEST_P(SceneWiring, EverySoundFieldHasAReadableFile) {
  Build();
  scene().ForEachObject([&](engine::GameObject& o) {
    if (auto* sfx = o.GetComponent<game::SFX_VFXManager>()) {
      EXPECT_EQ(sfx->UnsetClips(), std::vector<std::string>{});
    }
  });
  EXPECT_FALSE(log.HasLine("has no length")) << "a clip file was missing or unreadable";
}

TEST_P(SceneWiring, EveryPictureIsAFileThatExists) {
  Build();
  scene().ForEachObject([&](engine::GameObject& o) {
    for (auto* image : o.GetComponents<engine::Image>()) {
      if (image->sprite.empty()) continue;
      EXPECT_TRUE(std::filesystem::exists(std::string(AC_SOURCE_DIR "/assets/sprites/") + image->sprite))
          << o.name << ": " << image->sprite;
    }
    if (auto* lists = o.GetComponent<game::SpritesDataContainer>()) {
      // These names sit in lists and need not be on an Image when the scene starts, so the loop
      // above could miss them.
      for (const auto* list : {&lists->sirenSprites, &lists->tyreSprites})
        for (const std::string& sprite : *list)
          EXPECT_TRUE(std::filesystem::exists(std::string(AC_SOURCE_DIR "/assets/sprites/") + sprite)) << sprite;
    }
  });
}

TEST_P(SceneWiring, ButtonsAreBigAndClearOfTheBottomCorners) {
  Build();
  // Sizes are read from the scale a button has at that moment, so a second of frames passes before
  // measuring.
  for (int i = 0; i < 60; ++i) engine.Tick(kFrame);
  CheckVisibleButtons("at the start");
  game::UiManager* ui = game::UiManager::instance.Get();
  if (!ui || !ui->dialogues) return;
  for (size_t i = 0; i < ui->dialogues->ChildCount(); ++i) {
    engine::GameObject* dialog = ui->dialogues->Child(i);
    if (dialog->GetComponents<engine::Image>().empty() && dialog->ChildCount() == 0) continue;  // a marker
    ui->OPEN_DIALOGUE(dialog);
    for (int f = 0; f < 60; ++f) engine.Tick(kFrame);
    CheckVisibleButtons("in " + dialog->name);
  }
  ui->OpenPauseDialogue();
  engine.Tick(kFrame);
  CheckVisibleButtons("on the pause panel");
}

// The cases come from the scene table itself, so a scene added there is tested without a change
// here. Its name also becomes the test's name.
INSTANTIATE_TEST_SUITE_P(AllScenes, SceneWiring, ::testing::ValuesIn(MakeSceneTable().Names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace scenes

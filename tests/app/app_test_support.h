#pragma once
// An engine running the app's demo scene at 1280x720, driven in frames of
// 1/60 s, for the app's tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/demo_scene.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "engine/prefs.h"
#include "support/temp_dir.h"

namespace app_testing {

constexpr float kFrame = 1.f / 60.f;

class DemoFixture : public ::testing::Test {
 protected:
  DemoFixture() {
    engine::Log::SetEchoToStderr(false);
    engine.sceneTable().Add(app::kDemoSceneName, app::DemoSceneBuilder(&prefs));
    engine.System<engine::PointerInput>().SetScreenSize(1280, 720);
    engine.LoadSceneNow(app::kDemoSceneName);
    engine.Tick(kFrame);
  }
  ~DemoFixture() override { engine::Log::SetEchoToStderr(true); }

  engine::GameObject* Find(const std::string& path) { return engine.currentScene()->Find(path); }

  engine::MemoryPreferenceStore prefs;
  engine::LogCapture log;
  engine::Engine engine;
};

using testing_support::TempDir;

}  // namespace app_testing

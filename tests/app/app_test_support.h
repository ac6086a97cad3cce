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

// A fresh folder under the system's temp folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("ac-app-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace app_testing

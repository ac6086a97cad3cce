#pragma once
// Builds a scene headless and drives the clock in frames of 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"

namespace testing_support {

constexpr float kFrame = 1.f / 60.f;

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() {
    engine::Log::SetEchoToStderr(false);
    engine.sceneTable().Add("Test", [this](engine::Scene& s) {
      if (build) build(s);
    });
    engine.LoadSceneNow("Test");
  }
  ~EngineFixture() override { engine::Log::SetEchoToStderr(true); }

  engine::Scene& scene() { return *engine.currentScene(); }
  engine::GameObject* Make(const std::string& name) { return scene().CreateObject(name); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  // Runs whole frames until at least `seconds` of unscaled time have passed.
  void Seconds(double seconds) {
    const int n = static_cast<int>(std::ceil(seconds / kFrame - 1e-6));
    Frames(n);
  }

  engine::LogCapture log;
  std::function<void(engine::Scene&)> build;
  engine::Engine engine;
};

}  // namespace testing_support

#pragma once
// Plays one clip on this object's audio source after a wait, and, when told
// to, again and again with a pause between.
#include "engine/audio_clip.h"
#include "engine/object.h"

namespace game {

class SoundPlayTime : public engine::Component {
  AC_COMPONENT(SoundPlayTime)

 public:
  bool playOnAwake = false;
  bool loopCheck = false;
  float waitTime = 1.f;
  float loopWaitTime = 0.f;
  engine::ClipRef sound01;

  float timer = 0.f;     // seconds since the scene started
  float loopTime = 0.f;  // seconds until the next repeat may sound

  void OnSceneStart() override;
  void OnUpdate(float dt) override;
  void DescribeFields(engine::Fields& f) override {
    f.Add("playOnAwake", playOnAwake);
    f.Add("loopCheck", loopCheck);
    f.Add("waitTime", waitTime);
    f.Add("loopWaitTime", loopWaitTime);
  }

 private:
  // Plays the clip; a one-time player then removes itself, its work done.
  void Sound();
};

}  // namespace game

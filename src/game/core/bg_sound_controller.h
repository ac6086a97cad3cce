#pragma once
// The scene's background music: the looping source on this object, switched
// by the music setting.
#include "engine/audio_source.h"
#include "engine/object.h"

namespace game {

class BgSoundController : public engine::Component {
  AC_COMPONENT(BgSoundController)

 public:
  // Starts the loop unless it is already sounding, so switching the setting
  // on twice never restarts the tune.
  void PlayMusic();
  void StopMusic();
  bool isPlaying() const;

  void DescribeFields(engine::Fields& f) override {
    f.AddOperation("PlayMusic", [this] { PlayMusic(); });
    f.AddOperation("StopMusic", [this] { StopMusic(); });
  }

 private:
  engine::AudioSource* Source() const;
};

}  // namespace game

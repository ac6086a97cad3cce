#pragma once
// A component that tells a test in another process, through a pipe, that the
// game's frames are running: it writes one byte on the third frame.
#include <unistd.h>

#include "engine/object.h"

namespace app_testing {

class FrameBeacon : public engine::Component {
  AC_COMPONENT(FrameBeacon)

 public:
  int fd = -1;
  int frames = 0;
  void OnUpdate(float) override {
    if (++frames == 3 && ::write(fd, "f", 1) != 1) ::_exit(90);
  }
};

}  // namespace app_testing

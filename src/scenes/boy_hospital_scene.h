#pragma once
// The "BoyHospital" scene: the boy in his hospital bed, seven tools that come
// in one at a time from a tray at the right edge, the target on his body for
// each, the progress clock, the UI chrome and the party poppers.
//
// Roots, back to front: "Canvas" (the room), "UiChrome", "PartyPoppers" (over
// the loading screen, which is up while the poppers go off).
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/scene.h"

namespace scenes {

void BuildBoyHospital(engine::Scene& scene);

// A party popper's cone: it pops into view while its burst flies and fades
// away after, so the corners stay empty the rest of the time. Poppers go off
// in pairs: when its own burst starts, the one in the other corner fires too.
class PopperCone : public engine::Component {
  AC_COMPONENT(PopperCone)

 public:
  engine::Ref<engine::ParticleEffect> effect;
  engine::Ref<engine::ParticleEffect> alongside;

  void OnCreated() override;
  void OnUpdate(float dt) override;
  void DescribeFields(engine::Fields& f) override {
    f.Add("effect", effect);
    f.Add("alongside", alongside);
  }

 private:
  bool wasPlaying_ = false;
};

}  // namespace scenes

#pragma once
// The switch of the big banner on the loading screens and the pause panel: it
// shows the mediation network's medium rectangle. The two operations do not
// depend on which copy they are called on.
#include "engine/handle.h"
#include "engine/object.h"

namespace game {

class BigBanner : public engine::Component {
  AC_COMPONENT(BigBanner)

 public:
  static inline engine::Ref<BigBanner> instance;

  static void bannerBigBannerShow();
  static void bannerBigBannerHide();

  void OnSceneStart() override;
  void OnDestroyed() override;
};

}  // namespace game

#pragma once
// Loads the start pictures of the two painting surfaces of the workshop and
// chooses which of them takes the paint.
#include <memory>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/texture.h"

namespace game {

class SpaSalonController : public engine::Component {
  AC_COMPONENT(SpaSalonController)

 public:
  engine::Ref<engine::GameObject> soapTarget;   // the paint surface
  engine::Ref<engine::GameObject> soapTarget2;  // the sticker surface; may be absent
  std::shared_ptr<const engine::Texture> defaultTexture1, defaultTexture2;
  int activeContainer = 0;
  engine::Ref<engine::GameObject> activeTool;
  bool isDirty = true;

  void LoadTextures();
  // 0: the paint surface takes the paint; 1: the sticker surface does; any
  // other index only records itself.
  void OnSetActiveToolController(int index);
  void OnPreSwapContainers(int) {}

  void DescribeFields(engine::Fields& f) override;
};

}  // namespace game

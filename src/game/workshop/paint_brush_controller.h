#pragma once
// The brush of a spray tool, on the tool's first child: while the tool is
// held it aims its surface's painting at the tool tip with the finished
// picture as the pattern, so the tip uncovers that picture wherever it goes.
#include <memory>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/texture.h"

namespace engine {
class PaintSurface;
}

namespace game {

class PaintBrushController : public engine::Component {
  AC_COMPONENT(PaintBrushController)

 public:
  engine::Ref<engine::GameObject> targetObject;  // the painting surface
  bool isSelected = false;
  std::shared_ptr<const engine::Texture> targetDrawTexture;  // the pattern
  engine::Ref<engine::GameObject> ToolTip;
  int brushSize = 10;  // radius in texture pixels
  bool IsPowderTool = false;

  // Reached through the tool's press and release notifications.
  void OnSelected();
  void OnDeselected();

  void DescribeFields(engine::Fields& f) override;

 private:
  engine::PaintSurface* Surface() const;
};

}  // namespace game

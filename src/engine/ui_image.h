#pragma once
// A UI picture: a sprite (a file under assets/sprites) or, with no sprite, a
// plain rectangle of its colour, drawn over the object's rectangle. The
// renderer reads these fields as they are; nothing here draws.
#include <cstdint>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace engine {

enum class FillMethod : uint8_t {
  None,        // the whole picture; fillAmount is ignored
  Horizontal,  // a strip growing from the left or right edge
  Radial360,   // a pie growing round the centre from the top
};

enum class FillOrigin : uint8_t { Left, Right, Top };

class Image : public Component {
  AC_COMPONENT(Image)

 public:
  Image() = default;
  explicit Image(std::string spriteName, Color tint = {}) : sprite(std::move(spriteName)), color(tint) {}

  std::string sprite;  // e.g. "tool_injection.svg"; empty: a plain colour rectangle
  Color color;
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Left;  // Left/Right for Horizontal, Top for Radial360
  bool fillClockwise = true;
  // Lets the picture take touches; a hit on it blocks whatever lies beneath.
  bool raycastTarget = true;
  // Fits the sprite inside the rectangle without stretching it.
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; a value that is not finite leaves the fill unchanged.
  void SetFillAmount(float amount);

  void DescribeFields(Fields& f) override {
    f.Add("fillAmount", fillAmount_);
    f.Add("raycastTarget", raycastTarget);
    f.Add("preserveAspect", preserveAspect);
  }

 private:
  float fillAmount_ = 1.f;
};

// Tweens of an image's alpha and fill. They belong to the image component, so
// Tweens::Kill(image) stops them and they end silently with it.
TweenId FadeImage(Tweens& tweens, Image* image, float alpha, TweenDef def);
TweenId FillImage(Tweens& tweens, Image* image, float amount, TweenDef def);

}  // namespace engine

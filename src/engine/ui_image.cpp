/*
 * Sets an image's fill and builds float tweens that change its alpha or fill, with the image
 * component as their target.
 */
#include "engine/ui_image.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {

void Image::SetFillAmount(float amount) {
  // Clamping would let NaN through, so it is refused first.
  if (!std::isfinite(amount)) return;
  fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

TweenId FadeImage(Tweens& tweens, Image* image, float alpha, TweenDef def) {
  if (!image) {
    Log::Line("FadeImage: no image to fade");
    return 0;
  }
  // An overshooting curve (out-back) must not push the alpha outside 0..1.
  Ref<Image> ref(image);
  return tweens.Float(
      image, [ref] { return ref ? ref->color.a : 0.f; },
      [ref](float a) {
        if (ref) ref->color.a = std::clamp(a, 0.f, 1.f);
      },
      alpha, std::move(def));
}

TweenId FillImage(Tweens& tweens, Image* image, float amount, TweenDef def) {
  if (!image) {
    Log::Line("FillImage: no image to fill");
    return 0;
  }
  // The Ref lets both functions check that the image still exists; SetFillAmount clamps whatever
  // an overshooting curve passes in.
  Ref<Image> ref(image);
  return tweens.Float(
      image, [ref] { return ref ? ref->fillAmount() : 0.f; },
      [ref](float v) {
        if (ref) ref->SetFillAmount(v);
      },
      amount, std::move(def));
}

}  // namespace engine

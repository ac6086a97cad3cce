#pragma once
// The completion check of a painting surface: about once a second while the
// surface takes paint, it counts the pixels that already show the finished
// picture (one pass over the bytes); once enough do, it fills in the rest and
// tells the garage, once.
//
// minimumValue[0] counts every matching pixel, also those that matched from
// the start (the sticker sheet's empty part, the air around the body), so the
// scene sets it per surface. Logged as
// {"kind":"paint-complete","surface":name,"matching":n,"needed":m}.
#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/texture.h"

namespace engine {
class PaintSurface;
}

namespace game {

class Garage;

class PaintCompletionCheck : public engine::Component {
  AC_COMPONENT(PaintCompletionCheck)

 public:
  std::shared_ptr<const engine::Texture> TextureForComparison;
  bool Flag = true;
  std::vector<int> minimumValue{0};
  // The finished picture's RGBA bytes, filled only by SaveTexture: the check
  // fills a surface in straight from TextureForComparison (the same bytes),
  // so no surface holds a second copy of its finished picture.
  std::vector<uint8_t> Dumyixels;
  bool IsAutoComplete = true;
  bool NeedToCompare = false;
  engine::Ref<Garage> _garageScript;

  void InitializeCompareTextures(std::shared_ptr<const engine::Texture> texture);
  void SaveTexture();
  void CompareTexture();
  void AutoCompletionTexture();
  // Matching pixels at the last check; -1 before the first.
  long long lastMatching() const { return lastMatching_; }

  void OnSceneStart() override;
  void OnUpdate(float dt) override;
  void DescribeFields(engine::Fields& f) override;

 private:
  engine::Routine CheckForCompletion();
  engine::PaintSurface* Surface() const;

  long long lastMatching_ = -1;
};

}  // namespace game

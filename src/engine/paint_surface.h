#pragma once
// A layer that a spray tool paints: the ambulance's paint and sticker layers.
//
// The surface owns its drawing pixels (a Texture the renderer shows over the
// object's rectangle, re-uploaded when its version changes). Its brush is a
// circle that writes the pattern's pixel at the same coordinates, so painting
// uncovers the pattern; a pattern smaller than the surface repeats. The paint
// goes where the ray source (the tool tip) is: its world position is mapped
// through the object's rectangle (size, scale and rotation of the whole parent
// chain) to texture pixels. Pixel rows run from the top, like the picture.
//
// Each update paints while drawing is on, the screen is pressed, the collider
// is on and the ray source is alive. The positions of consecutive frames are
// joined, and every pixel whose centre lies within the radius of the joining
// segment is painted, so a fast drag leaves no gaps however far the tip jumps
// in one frame. Only the part of a segment that lies over the surface paints:
// a tip that slides off the edge paints up to the edge, and one that comes
// back paints from where it crosses in. Any condition failing ends the stroke.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/texture.h"

namespace engine {

class PaintSurface : public Component {
  AC_COMPONENT(PaintSurface)

 public:
  // Where "the screen is pressed" comes from.
  enum class PressSource : uint8_t {
    Pointer,  // the engine's pointer input holds a finger (no pointer input: not pressed)
    Flag,     // the `pressed` field, for tools and tests that drive the surface themselves
  };

  // --- Drawing pixels --------------------------------------------------------------
  const Texture& texture() const { return texture_; }
  // The surface's pixels become the source's. An empty surface takes the
  // source's size; after that the size stays, and a source of another size is
  // resampled to it (nearest pixel) with a log line, so the pictures made for
  // this surface still compare. An empty source is refused with a log line.
  void SetTexture(const Texture& source);
  // Copies RGBA bytes of the surface's own size (width * height * 4) into the
  // drawing pixels, as a completed picture is put back; any other byte count
  // is refused with a log line.
  bool LoadTexture(std::span<const uint8_t> rgba);
  // Resizes the drawing pixels (nearest pixel); an empty surface becomes
  // transparent. Non-positive sizes are refused with a log line.
  void SetTextureSize(int width, int height);

  // --- Brush ---------------------------------------------------------------------------
  // Radius in texture pixels; below 1 reads as 1. A null or empty pattern
  // leaves the surface without a brush, so nothing is painted (log line).
  void SetPatternBrush(std::shared_ptr<const Texture> pattern, int radius);
  void SetPatternBrush(const Texture& pattern, int radius);
  int brushRadius() const { return radius_; }
  const Texture* pattern() const { return pattern_.get(); }

  // --- Aim and switches -------------------------------------------------------------------
  Ref<GameObject> raySource;
  // While off there is no aim, so nothing is painted and nothing is hit.
  bool aimFromRaySource = true;
  // The collider the ray must hit; the workshop switches it to choose which of
  // two layers takes the paint.
  bool colliderEnabled = true;
  PressSource pressSource = PressSource::Pointer;
  bool pressed = false;  // read only with PressSource::Flag

  void SetRaySource(GameObject* source) { raySource = source; }
  // Off ends the stroke, so the next press starts a new one.
  void SetDrawing(bool on);
  bool drawing() const { return drawing_; }

  // The ray source was over the rectangle (with the collider on) at the last update.
  bool hit() const { return hit_; }
  // The last update changed pixels.
  bool paintedThisFrame() const { return paintedThisFrame_; }

  // Texture pixel coordinates (x right, y down from the top edge) of a world
  // point; nullopt when the rectangle or texture has no area, or the point is
  // not finite. Points off the rectangle map outside 0..width, 0..height.
  std::optional<Vec2> WorldToTexture(Vec2 world) const;

  // Paints every pixel whose centre is within the brush radius of the part of
  // segment a..b (texture pixels) that lies over the surface. True if a pixel
  // was written. The update uses it; tools that paint without a ray may too.
  bool PaintSegment(Vec2 a, Vec2 b);

  // --- Reading back -----------------------------------------------------------------------
  // Pixels equal to `picture`'s at the same place, in one pass; nullopt (and a
  // log line) when the sizes differ, so such a picture never completes.
  std::optional<size_t> CountMatching(const Texture& picture) const;
  // The same as a fraction 0..1; 0 when the sizes differ.
  float CompareWith(const Texture& picture) const;
  // Fraction of pixels that already show the brush's pattern; 0 without one.
  float CoverageOfPattern() const;

  void OnUpdate(float dt) override;
  void OnDisabled() override { EndStroke(); }
  void DescribeFields(Fields& f) override;

 private:
  bool IsPressed() const;
  void EndStroke() { strokeActive_ = false; }
  void WriteSpan(uint32_t* row, int y, int x0, int x1) const;

  Texture texture_;
  std::shared_ptr<const Texture> pattern_;
  int radius_ = 10;
  bool drawing_ = false;
  bool hit_ = false;
  bool paintedThisFrame_ = false;
  bool strokeActive_ = false;
  Vec2 lastAim_;
  uint64_t versionAfterStroke_ = 0;
};

}  // namespace engine

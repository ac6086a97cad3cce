/*
 * Paints a pattern into a texture along the path of a moving world-space source. On an update,
 * OnUpdate maps the source to texture pixels, tests the switches and hands the segment from the
 * last aim to the new one to PaintSegment. That clips the segment, finds the covered interval of a
 * pixel row and copies the matching pattern pixels into it. The stroke state carries the last aim
 * and texture version between updates; ending the stroke makes the next paint start at the aim
 * instead of joining it to an old position. The read-back methods count equal pixels to tell how
 * far the painting has got.
 */
#include "engine/paint_surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pointer_input.h"

namespace engine {

namespace {

std::string SizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

struct Point {
  double x, y;
};

// Liang-Barsky: shrinks a..b to the part inside [0,w] x [0,h]; false if none.
bool ClipToRect(Point& a, Point& b, double w, double h) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  double t0 = 0, t1 = 1;
  // The edges come in the order left, right, top, bottom, each as the condition p * t <= q. With
  // a.x = -10, b.x = 30 and w = 20, the left edge gives t = -10 / -40 = 0.25 and the right one 30
  // / 40 = 0.75, so x is cut to 0..20.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x, w - a.x, a.y, h - a.y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: the segment is wholly inside or wholly outside it. A zero-length
    // segment takes this branch four times, so a single point on the surface passes unchanged.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p means the line enters across this edge, a positive one that it leaves.
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // Kept aside because b must still be computed from the old a.
  const Point start{a.x + t0 * dx, a.y + t0 * dy};
  b = {a.x + t1 * dx, a.y + t1 * dy};
  a = start;
  return true;
}

// The x interval of a horizontal line y = yc inside the capsule of radius r
// round segment a..b: the hull of its pieces in the two end discs and in the
// band between them, which is exact because the capsule is convex.
struct Span {
  // Starts inverted, so a span without points reads as empty and the first Add sets both ends.
  double lo = INFINITY, hi = -INFINITY;
  void Add(double x) {
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  bool empty() const { return lo > hi; }
};

Span CapsuleRow(Point a, Point b, double r, double yc) {
  Span s;
  for (const Point& c : {a, b}) {
    const double dy = yc - c.y;
    // With r = 5 and a row 3 away from the centre, half is 4. The test also keeps the square
    // root's argument from going negative.
    if (std::abs(dy) <= r) {
      const double half = std::sqrt(r * r - dy * dy);
      s.Add(c.x - half);
      s.Add(c.x + half);
    }
  }
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = std::hypot(dx, dy);
  // A point-like segment has no band, and dividing by its length would fail; the discs alone cover
  // it.
  if (len > 1e-9) {
    // (nx, ny) is perpendicular to the segment and r long. The corners run round the band, so
    // neighbours in the array share an edge.
    const double nx = -dy / len * r, ny = dx / len * r;
    const Point corners[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    for (int i = 0; i < 4; ++i) {
      const Point& p = corners[i];
      const Point& q = corners[(i + 1) % 4];
      // A positive product puts both corners on the same side of the row. Zero stays in, so a
      // corner just touching the row counts.
      if ((p.y - yc) * (q.y - yc) > 0) continue;
      // Both corners lie on the row here, and the interpolation below would divide by zero.
      if (p.y == q.y) {
        s.Add(p.x);
        s.Add(q.x);
      } else {
        s.Add(p.x + (yc - p.y) * (q.x - p.x) / (q.y - p.y));
      }
    }
  }
  return s;
}

}  // namespace

// --- Drawing pixels ----------------------------------------------------------------------

void PaintSurface::SetTexture(const Texture& source) {
  if (source.empty()) {
    Log::Line("PaintSurface " + gameObject()->name + ": empty texture refused; the surface keeps its pixels");
    return;
  }
  if (texture_.empty() || texture_.SameSize(source)) {
    texture_.CopyFrom(source);
  } else {
    Log::Line("PaintSurface " + gameObject()->name + ": a " + SizeText(source.width(), source.height()) +
              " texture is resampled to the surface's " + SizeText(texture_.width(), texture_.height()));
    texture_.CopyFrom(source.ResizedNearest(texture_.width(), texture_.height()));
  }
  // Otherwise a held tip would draw a line from its old aim across the new pixels.
  EndStroke();
}

bool PaintSurface::LoadTexture(std::span<const uint8_t> rgba) {
  // The exact length match is what keeps the copy below within both buffers.
  if (texture_.empty() || rgba.size() != texture_.ByteCount()) {
    Log::Line("PaintSurface " + gameObject()->name + ": " + std::to_string(rgba.size()) +
              " bytes do not fit the surface's " + SizeText(texture_.width(), texture_.height()) +
              " pixels; nothing loaded");
    return false;
  }
  std::memcpy(texture_.MutableWords().data(), rgba.data(), rgba.size());
  return true;
}

void PaintSurface::SetTextureSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Line("PaintSurface " + gameObject()->name + ": size " + SizeText(width, height) + " refused");
    return;
  }
  // Returning here leaves a running stroke alone.
  if (texture_.width() == width && texture_.height() == height) return;
  texture_.CopyFrom(texture_.empty() ? Texture(width, height) : texture_.ResizedNearest(width, height));
  // lastAim_ is in pixels of the old size: x = 50 is the middle of a width of 100 but only a
  // quarter of 200.
  EndStroke();
}

// --- Brush ---------------------------------------------------------------------------------

void PaintSurface::SetPatternBrush(std::shared_ptr<const Texture> pattern, int radius) {
  // A new brush starts a new stroke, so a tip held still paints with it at once.
  EndStroke();
  // The radius is stored even if the pattern is then refused.
  radius_ = std::max(radius, 1);
  if (!pattern || pattern->empty()) {
    Log::Line("PaintSurface " + gameObject()->name + ": brush without a pattern; nothing will be painted");
    pattern_.reset();
    return;
  }
  if (!texture_.empty() && (pattern->width() > texture_.width() || pattern->height() > texture_.height()))
    Log::Line("PaintSurface " + gameObject()->name + ": pattern " + SizeText(pattern->width(), pattern->height()) +
              " is larger than the surface; only its top-left part is painted");
  pattern_ = std::move(pattern);
}

// Constructs its own Texture from the argument, so the caller's object need not outlive the call;
// the other overload shares ownership instead.
void PaintSurface::SetPatternBrush(const Texture& pattern, int radius) {
  SetPatternBrush(std::make_shared<const Texture>(pattern), radius);
}

void PaintSurface::SetDrawing(bool on) {
  drawing_ = on;
  if (!on) EndStroke();
}

// --- Mapping and painting ---------------------------------------------------------------------

std::optional<Vec2> PaintSurface::WorldToTexture(Vec2 world) const {
  const GameObject* owner = gameObject();
  if (!owner || texture_.empty() || !Finite(world)) return std::nullopt;
  const Vec2 size = owner->size;
  const Vec3 scale = owner->LossyScale();
  // A rectangle without area (or a flattened parent) would divide by zero.
  if (!(size.x > 0) || !(size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y) || scale.x == 0 ||
      scale.y == 0 || !std::isfinite(scale.x) || !std::isfinite(scale.y))
    return std::nullopt;
  const Vec2 local = owner->InverseTransformPoint(world);
  // Local coordinates have their origin in the middle and y up, texels theirs at the top left and
  // y down. For a 4 x 2 rectangle with 200 x 100 pixels, local (1, 0.5) becomes (150, 25).
  const Vec2 texel{(local.x / size.x + 0.5f) * static_cast<float>(texture_.width()),
                   (0.5f - local.y / size.y) * static_cast<float>(texture_.height())};
  // Dividing by a tiny size can still overflow to infinity.
  if (!Finite(texel)) return std::nullopt;
  return texel;
}

// Copies pattern pixels to x0..x1, both inclusive, of row y. The caller must have clamped them to
// the surface, since nothing is checked here and a negative value would give a negative remainder.
void PaintSurface::WriteSpan(uint32_t* row, int y, int x0, int x1) const {
  const Texture& p = *pattern_;
  const uint32_t* prow = p.Words().data() + static_cast<size_t>(y % p.height()) * static_cast<size_t>(p.width());
  int x = x0;
  while (x <= x1) {
    const int px = x % p.width();
    // Each run ends at the pattern's right edge. With a pattern 8 wide, 5..18 is copied as 5..7,
    // 8..15 and 16..18.
    const int run = std::min(x1 - x + 1, p.width() - px);
    std::memcpy(row + x, prow + px, static_cast<size_t>(run) * 4);
    x += run;
  }
}

bool PaintSurface::PaintSegment(Vec2 from, Vec2 to) {
  if (!pattern_ || texture_.empty() || !Finite(from) || !Finite(to)) return false;
  const int w = texture_.width(), h = texture_.height();
  Point a{from.x, from.y}, b{to.x, to.y};
  // Clipping first also bounds the coordinates before they are converted to int below.
  if (!ClipToRect(a, b, w, h)) return false;
  // A hair over the radius, so a pixel exactly at the radius is not lost to rounding.
  const double r = radius_ + 1e-4;
  // Row y has its centre at y + 0.5, hence the half. For a tip at y = 20 and radius 3 the rows are
  // 17 to 22, with centres 17.5 to 22.5.
  const int y0 = std::max(0, static_cast<int>(std::ceil(std::min(a.y, b.y) - r - 0.5)));
  const int y1 = std::min(h - 1, static_cast<int>(std::floor(std::max(a.y, b.y) + r - 0.5)));
  uint32_t* pixels = nullptr;
  for (int y = y0; y <= y1; ++y) {
    const Span s = CapsuleRow(a, b, r, y + 0.5);
    if (s.empty()) continue;
    const int x0 = static_cast<int>(std::max(0.0, std::ceil(s.lo - 0.5)));
    const int x1 = static_cast<int>(std::min(w - 1.0, std::floor(s.hi - 0.5)));
    // A narrow span can fall between two pixel centres: 4.6..5.4 gives x0 = 5 and x1 = 4.
    if (x0 > x1) continue;
    // Writable pixels are requested only once a row has something to paint; the pointer staying
    // null also means nothing was written.
    if (!pixels) pixels = texture_.MutableWords().data();
    WriteSpan(pixels + static_cast<size_t>(y) * static_cast<size_t>(w), y, x0, x1);
  }
  return pixels != nullptr;
}

bool PaintSurface::IsPressed() const {
  if (pressSource == PressSource::Flag) return pressed;
  const auto* input = engine().FindSystem<PointerInput>();
  return input && input->IsHeld();
}

void PaintSurface::OnUpdate(float) {
  paintedThisFrame_ = false;
  std::optional<Vec2> aim;
  if (aimFromRaySource)
    if (const GameObject* source = raySource.Get()) aim = WorldToTexture(source->Position().xy());
  // Worked out before the drawing and press tests, so hit() also answers while nothing is painted.
  // An aim equal to the width or height is already off the surface.
  hit_ = colliderEnabled && aim && aim->x >= 0 && aim->y >= 0 && aim->x < static_cast<float>(texture_.width()) &&
         aim->y < static_cast<float>(texture_.height());

  // An aim off the rectangle does not end the stroke, so the segment that crosses back in is still
  // joined and clipped.
  if (!drawing_ || !colliderEnabled || !aim || !pattern_ || !IsPressed()) {
    EndStroke();
    return;
  }
  // A tip held still over pixels nobody else touched would only repaint them
  // and make the renderer upload the texture again.
  if (strokeActive_ && lastAim_ == *aim && texture_.version() == versionAfterStroke_) return;
  // The first frame of a stroke passes the same point twice, which paints a single disc.
  paintedThisFrame_ = PaintSegment(strokeActive_ ? lastAim_ : *aim, *aim);
  strokeActive_ = true;
  lastAim_ = *aim;
  // Read after painting, so a later difference means that something else changed the texture and a
  // still tip has to paint again.
  versionAfterStroke_ = texture_.version();
}

// --- Reading back ----------------------------------------------------------------------------

std::optional<size_t> PaintSurface::CountMatching(const Texture& picture) const {
  auto count = CountEqualPixels(texture_, picture);
  if (!count)
    Log::Line("PaintSurface " + gameObject()->name + ": picture " + SizeText(picture.width(), picture.height()) +
              " cannot be compared with the surface's " + SizeText(texture_.width(), texture_.height()));
  return count;
}

float PaintSurface::CompareWith(const Texture& picture) const {
  const auto count = CountMatching(picture);
  // The emptiness test guards the division by the pixel count.
  if (!count || texture_.empty()) return 0.f;
  return static_cast<float>(static_cast<double>(*count) / static_cast<double>(texture_.PixelCount()));
}

float PaintSurface::CoverageOfPattern() const {
  if (!pattern_ || texture_.empty()) return 0.f;
  if (pattern_->SameSize(texture_)) return CompareWith(*pattern_);
  const Texture& p = *pattern_;
  const uint32_t* px = texture_.Words().data();
  size_t same = 0;
  for (int y = 0; y < texture_.height(); ++y) {
    // Repeats the pattern with the same remainders as WriteSpan, so a fully painted surface yields
    // exactly 1.
    const uint32_t* prow = p.Words().data() + static_cast<size_t>(y % p.height()) * static_cast<size_t>(p.width());
    for (int x = 0; x < texture_.width(); ++x) same += *px++ == prow[x % p.width()] ? 1u : 0u;
  }
  return static_cast<float>(static_cast<double>(same) / static_cast<double>(texture_.PixelCount()));
}

void PaintSurface::DescribeFields(Fields& f) {
  // Set when a tool is picked up, so an unset ray source is no wiring fault.
  f.Add("raySource", raySource, true);
  f.Add("aimFromRaySource", aimFromRaySource);
  f.Add("colliderEnabled", colliderEnabled);
  f.Add("drawing", drawing_);
}

}  // namespace engine

#include "app/renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/paint_surface.h"
#include "engine/ui_text.h"

namespace app {
namespace {

using engine::Vec2;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// The clear and bar colour: the outline colour of the game's pictures.
// Particles up to this many pixels come from turned rasters.
constexpr float kLargestTurnedParticle = 96.f;
constexpr SDL_Color kBars{0x26, 0x32, 0x38, 0xFF};
// Time a frame spends at most making pictures ahead of their first draw.
constexpr Uint64 kAheadMilliseconds = 12;
// And a frame in the open spends rasterising the looks of the scene's
// particles, all of which are made within kWarmFrames frames.
constexpr Uint64 kWarmMilliseconds = 3;
constexpr size_t kWarmFrames = 20;
// See-through rectangles of at least this many pixels are copied from a strip.
constexpr float kLargestBlendedFill = 128.f * 128.f;
// Opaque rectangles that hide what is under them: the largest few of a frame,
// of at least this many pixels.
constexpr int kSmallestOccluder = 128 * 128;
constexpr size_t kMostOccluders = 6;
// A copy is cut into at most about this many pieces round them.
constexpr size_t kMostPieces = 24;

// `from` less `cut`, as up to four rectangles: the bands above and below the
// cut across the whole width, and the parts left and right of it.
void Subtract(const SDL_Rect& from, const SDL_Rect& cut, std::vector<SDL_Rect>& out) {
  SDL_Rect i;
  if (!SDL_IntersectRect(&from, &cut, &i)) {
    out.push_back(from);
    return;
  }
  if (i.y > from.y) out.push_back({from.x, from.y, from.w, i.y - from.y});
  if (i.y + i.h < from.y + from.h) out.push_back({from.x, i.y + i.h, from.w, from.y + from.h - i.y - i.h});
  if (i.x > from.x) out.push_back({from.x, i.y, i.x - from.x, i.h});
  if (i.x + i.w < from.x + from.w) out.push_back({i.x + i.w, i.y, from.x + from.w - i.x - i.w, i.h});
}

bool Upright(float degrees) { return std::fmod(degrees, 360.f) == 0.f; }

// A picture larger than the screen keeps only its part on it when at least
// this many of its pixels are off it.
constexpr int64_t kSmallestCutAway = 512 * 512;

// Pictures at least this many pixels, drawn at a size they have no raster
// of, are re-scaled by hand in the software renderer: its scaled copies cost
// several times a plain one.
constexpr float kScaledByHand = 96.f * 96.f;
// Pictures up to this many pixels held at a tint get a raster of their own
// with it baked in.
constexpr float kLargestBakedTint = 512.f * 512.f;

// Nearest pixels of a picture sw x sh, of which `from` holds the part `held`
// (`fromPitch` pixels a row; clear elsewhere), into `to` (w x h, `toPitch`
// pixels a row), sampled at each pixel's centre, mirrored along either axis.
void ScaleNearest(const uint32_t* from, int sw, int sh, const SDL_Rect& held, int fromPitch, uint32_t* to, int w,
                  int h, int toPitch, bool flipX, bool flipY, std::vector<int>& columns) {
  columns.resize(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) {
    int column = std::min(sw - 1, static_cast<int>((x + 0.5f) * sw / w));
    if (flipX) column = sw - 1 - column;
    columns[static_cast<size_t>(x)] = column >= held.x && column < held.x + held.w ? column - held.x : -1;
  }
  for (int y = 0; y < h; ++y) {
    int line = std::min(sh - 1, static_cast<int>((y + 0.5f) * sh / h));
    if (flipY) line = sh - 1 - line;
    uint32_t* out = to + static_cast<size_t>(y) * toPitch;
    if (line < held.y || line >= held.y + held.h) {
      std::fill(out, out + w, 0u);
      continue;
    }
    const uint32_t* row = from + static_cast<size_t>(line - held.y) * fromPitch;
    for (int x = 0; x < w; ++x) {
      const int column = columns[static_cast<size_t>(x)];
      out[x] = column < 0 ? 0u : row[column];
    }
  }
}

bool FourBytesAPixel(Uint32 format) {
  return format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

void ReturnFreedMemory() {
#ifdef __GLIBC__
  // Many small rasters (particles, labels, small textures of the GL driver)
  // come and go inside the heap; the pages they leave free between the
  // survivors go back to the system here instead of staying with the game.
  malloc_trim(0);
#endif
}

}  // namespace

void SetTextureTint(SDL_Texture* texture, engine::Color c) {
  SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(texture, Byte(c.a));
}

Renderer::Renderer(SDL_Renderer* renderer, const std::filesystem::path& assetsFolder, std::string fontPath)
    : renderer_(renderer), sprites_(renderer, assetsFolder / "sprites"), texts_(renderer, std::move(fontPath)) {
  white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (white_) {
    const Uint32 pixel = 0xFFFFFFFF;
    SDL_UpdateTexture(white_, nullptr, &pixel, 4);
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
  for (auto& [key, e] : paint_) SDL_DestroyTexture(e.texture);
  for (auto& [key, e] : resized_) SDL_DestroyTexture(e.texture);
  if (strip_) SDL_DestroyTexture(strip_);
  if (white_) SDL_DestroyTexture(white_);
}

bool Renderer::Draw(engine::Engine& engine, const Viewport& viewport) {
  ++frame_;
  sprites_.NextFrame();
  workLastFrame_ = 0;
  frameWork_ = FrameWork();
  texts_.NextFrame();
  const bool drawable = viewport.gameSize.x > 0 && viewport.gameSize.y > 0;
  if (drawable) {
    BuildDrawList(engine, items_);
    // Every picture the frame has stays in the cache, drawn or hidden.
    for (const DrawItem& d : items_) {
      if (d.kind != DrawItem::Kind::Sprite) continue;
      sprites_.Hold(d.sprite);
      // A fan of triangles reads its texture across the whole rectangle.
      if (d.fill == engine::FillMethod::Radial360) sprites_.KeepWhole(d.sprite);
    }
    gameArea_ = viewport.gameSize;
    gameOrigin_ = viewport.gameOrigin;
  }
  const size_t budget = SpriteCache::BudgetFor(static_cast<int>(viewport.gameSize.x), static_cast<int>(viewport.gameSize.y));
  if (drawable && budget != sprites_.budget()) sprites_.SetBudget(budget);
  const size_t first = drawable ? FirstVisible(items_) : 0;
  const engine::Scene* scene = engine.currentScene();
  if (drawable && !oneFrameAtATime_ && HoldForPictures(scene, first)) return false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, kBars.a);
  // An opaque picture over the whole screen leaves nothing of the clear to see.
  const bool covered = drawable && !viewport.HasBars() && !items_.empty() && CoversGameArea(items_[first]);
  if (!covered) SDL_RenderClear(renderer_);
  if (!drawable) return true;
  // Pictures reaching past the game area (wide backgrounds) stop at the bars.
  const SDL_Rect clip{static_cast<int>(viewport.gameOrigin.x), static_cast<int>(viewport.gameOrigin.y),
                      static_cast<int>(viewport.gameSize.x), static_cast<int>(viewport.gameSize.y)};
  if (viewport.HasBars()) SDL_RenderSetClipRect(renderer_, &clip);
  DrawItems(items_, viewport.gameOrigin);
  SDL_RenderSetClipRect(renderer_, nullptr);
  DropUnusedPaint();
  // A scene left behind keeps none of its rasters once the next one has
  // drawn its first frame: only what that frame drew stays.
  if (scene != scene_ || (scene && scene->name() != sceneName_)) {
    if (scene_) {
      sprites_.KeepOnlyThisFrame();
      texts_.KeepOnlyThisFrame();
      ReturnFreedMemory();
    }
    scene_ = scene;
    sceneName_ = scene ? scene->name() : std::string();
    sceneFrames_ = 0;
  }
  // Every look the scene's particles can take is rasterised in its first
  // frames, a few milliseconds a frame (more under a loading screen), so
  // none is made while it runs; the scene's effects are looked at again
  // half a second in, for any made or resized since.
  if (sceneFrames_ == 0 || sceneFrames_ == kReplanFrame) {
    PlanParticleRasters(engine);
    PlanLaterPictures(engine);
  }
  ++sceneFrames_;
  const bool underCover = !items_.empty() && FirstVisible(items_) > 0;
  // The run's first frame goes to the screen as soon as it is drawn: the
  // work for the frames after it starts with the next one, and none of it
  // is kept with the first frame's stored pictures.
  if (!oneFrameAtATime_ && std::exchange(shownAny_, true)) {
    WarmParticleRasters(underCover ? kAheadMilliseconds : kWarmMilliseconds);
    MakeLaterPictures(underCover);
  }
  return true;
}

RasterWork Renderer::FrameWork() const {
  const Uint64 deadline =
      workByClock_ ? SDL_GetPerformanceCounter() + SDL_GetPerformanceFrequency() * kAheadMilliseconds / 1000 : 0;
  return RasterWork{frameWorkUnits_, deadline};
}

bool Renderer::HoldForPictures(const engine::Scene* scene, size_t first) {
  // Pictures the frame shows that have no raster yet are made first, a
  // frame's share at a time, while the screen keeps the last frame: at a
  // switch (another scene, a loading screen, a dialog) no frame is long and
  // nothing shows half drawn. A picture with a raster at another size is
  // drawn from that one meanwhile, except in a new scene's first frame.
  const bool newScene = scene != scene_ || (scene && scene->name() != sceneName_);
  RasterWork& work = frameWork_;
  const bool ready = Prepare(items_, first, items_.size(), work, /*firstSizeOnly=*/!newScene);
  const size_t shownWork = work.spent;
  // What a loading screen hides is made ahead with the rest of the frame's
  // share, so its first frame in the open is like any other.
  if (ready && first > 0) Prepare(items_, 0, first, work, /*firstSizeOnly=*/true);
  workLastFrame_ = work.spent;
  // A frame that spent most of its share is drawn by the next one. A
  // picture that keeps failing holds no longer than a few seconds.
  holding_ = (!ready || shownWork > frameWorkUnits_ / 2) && ++heldFrames_ <= kMostHeldFrames;
  if (!holding_) heldFrames_ = 0;
  return holding_;
}

bool Renderer::Prepare(const std::vector<DrawItem>& items, size_t from, size_t to, RasterWork& work,
                       bool firstSizeOnly) {
  bool ready = true;
  for (size_t i = from; i < to; ++i) {
    const DrawItem& d = items[i];
    if (d.kind == DrawItem::Kind::Sprite) {
      // A picture whose size moves under a loading screen is drawn from its
      // nearest raster, as in the open.
      const Vec2 size = DrawnSize(d);
      // Of a picture larger than the screen, the part on it, as the frame draws it.
      SDL_Rect part, at;
      if (VisiblePart(d, size, gameOrigin_, &part, &at)) {
        const SpriteCache::PartState state = sprites_.PreparePart(d.sprite, size, part, work);
        if (state == SpriteCache::PartState::Ready) continue;
        if (state == SpriteCache::PartState::Pending) {
          ready = false;
          continue;
        }
      }
      if (firstSizeOnly && sprites_.HasExactRaster(d.sprite)) continue;
      if (!sprites_.Prepare(d.sprite, size, work)) ready = false;
      continue;
    }
    if (d.kind != DrawItem::Kind::Particle && d.kind != DrawItem::Kind::Text) continue;
    // Small pictures and labels are made whole, each a known share of the work.
    if (!work.Left()) {
      ready = false;
      continue;
    }
    const size_t madeBefore = sprites_.rasterisations(), labelsBefore = texts_.rendered();
    if (d.kind == DrawItem::Kind::Particle) {
      // As the frame draws it: a turned raster made ahead, else one of its size's step.
      int side = 0;
      if (!TurnedParticle(d, &side, /*made=*/true).texture) sprites_.GetStepped(d.sprite, d.size);
      if (sprites_.rasterisations() != madeBefore)
        work.Spend(SpriteCache::kRasterUnits +
                   static_cast<size_t>(std::max(static_cast<float>(side * side), std::abs(d.size.x * d.size.y))));
    } else if (const TextCache::Label* label =
                   texts_.Get(d.text, d.fontPixels, std::abs(d.size.x), engine::HorizontalOf(d.alignment));
               label && texts_.rendered() != labelsBefore) {
      work.Spend(SpriteCache::kRasterUnits + static_cast<size_t>(label->width) * label->height);
    }
  }
  return ready;
}

bool Renderer::CoversGameArea(const DrawItem& d) const {
  if (d.kind != DrawItem::Kind::Sprite || d.preserveAspect || d.color.a < 1 || d.size.x <= 0 || d.size.y <= 0 ||
      std::fmod(d.angle, 360.f) != 0.f || d.fill != engine::FillMethod::None || !sprites_.IsOpaque(d.sprite))
    return false;
  const Vec2 half = d.size / 2;
  return d.center.x - half.x <= 0 && d.center.y - half.y <= 0 && d.center.x + half.x >= gameArea_.x &&
         d.center.y + half.y >= gameArea_.y;
}

size_t Renderer::FirstVisible(const std::vector<DrawItem>& items) const {
  for (size_t i = items.size(); i-- > 0;)
    if (CoversGameArea(items[i])) return i;
  return 0;
}

void Renderer::DrawItems(const std::vector<DrawItem>& items, Vec2 origin) {
  // What lies under an opaque picture covering the whole game area (a scene
  // under its loading screen) is neither drawn nor kept in the cache.
  const size_t first = FirstVisible(items);
  const auto drawsPicture = [](const DrawItem& d) {
    return d.kind == DrawItem::Kind::Sprite || d.kind == DrawItem::Kind::Particle;
  };
  if (oneFrameAtATime_) {
    lastUse_.clear();
    for (size_t i = first; i < items.size(); ++i)
      if (drawsPicture(items[i])) lastUse_[items[i].sprite] = i;
  }
  FindOccluders(items, first, origin);
  for (size_t i = first; i < items.size(); ++i) {
    const DrawItem& d = items[i];
    drawing_ = i;
    // What an opaque picture drawn later hides whole is not drawn at all.
    if (!Hidden(d, origin)) DrawOne(d, origin);
    // SDL finishes the draws queued with a texture before it frees it.
    if (oneFrameAtATime_ && d.kind == DrawItem::Kind::Sprite && lastUse_[d.sprite] == i) sprites_.Forget(d.sprite);
  }
}

void Renderer::DrawOne(const DrawItem& d, Vec2 origin) {
  switch (d.kind) {
    case DrawItem::Kind::Sprite:
      DrawSprite(d, origin);
      break;
    case DrawItem::Kind::Particle:
      DrawParticle(d, origin);
      break;
    case DrawItem::Kind::Solid:
      DrawTextured(white_, d, origin);
      break;
    case DrawItem::Kind::Text:
      DrawText(d, origin);
      break;
    case DrawItem::Kind::Paint:
      if (d.paint) DrawPaint(*d.paint, d, origin);
      break;
  }
}

void Renderer::FindOccluders(const std::vector<DrawItem>& items, size_t first, Vec2 origin) {
  occluders_.clear();
  found_.assign(items.size(), {});
  for (size_t i = first; i < items.size(); ++i) {
    const DrawItem& d = items[i];
    if (d.kind != DrawItem::Kind::Sprite || d.color.a < 1 || d.fill != engine::FillMethod::None || !Upright(d.angle))
      continue;
    const Vec2 size = DrawnSize(d);
    // A tinted one is drawn from its own raster with the tint baked in.
    if (size.x <= 0 || size.y <= 0 || DrawsTinted(d, size)) continue;
    // Of a picture larger than the screen, the part on it (the draw finds it again).
    SDL_Rect part, at;
    if (VisiblePart(d, size, origin, &part, &at)) {
      const SpriteCache::Raster p = sprites_.FindPart(d.sprite, size, part);
      if (p.texture) {
        if (!p.uniform && p.solid.w * p.solid.h >= kSmallestOccluder)
          occluders_.push_back({{at.x + p.solid.x, at.y + p.solid.y, p.solid.w, p.solid.h}, i});
        continue;
      }
    }
    // Found once a frame: the draw below uses this raster.
    const SpriteCache::Raster r = found_[i] = sprites_.Find(d.sprite, size);
    if (!r.exact || r.uniform || r.solid.w * r.solid.h < kSmallestOccluder) continue;
    // Where the plain copy puts the raster's corner (as DrawTextured does).
    const int left = static_cast<int>(std::lround(d.center.x + origin.x - size.x / 2));
    const int top = static_cast<int>(std::lround(d.center.y + origin.y - size.y / 2));
    occluders_.push_back({{left + r.solid.x, top + r.solid.y, r.solid.w, r.solid.h}, i});
  }
  if (occluders_.size() > kMostOccluders) {
    std::partial_sort(occluders_.begin(), occluders_.begin() + kMostOccluders, occluders_.end(),
                      [](const Occluder& a, const Occluder& b) { return a.rect.w * a.rect.h > b.rect.w * b.rect.h; });
    occluders_.resize(kMostOccluders);
  }
}

bool Renderer::Hidden(const DrawItem& d, Vec2 origin) const {
  // Labels, whose drawn size is known only from their raster, are small.
  if (d.kind == DrawItem::Kind::Text || occluders_.empty()) return false;
  // Half the turned rectangle's bounds, with a pixel to spare for rounding;
  // a turned particle's raster is a square round its turns, a few pixels larger.
  const float r = d.angle * engine::kDegToRad;
  const float c = std::abs(std::cos(r)), sn = std::abs(std::sin(r));
  const float w = std::abs(d.size.x), h = std::abs(d.size.y);
  float hx = (w * c + h * sn) / 2 + 2, hy = (w * sn + h * c) / 2 + 2;
  if (d.kind == DrawItem::Kind::Particle) hx = hy = (std::max(w, h) + SpriteCache::kTurnedSizeStep) * 0.71f + 2;
  const Vec2 at = d.center + origin;
  for (const Occluder& o : occluders_)
    if (o.item > drawing_ && at.x - hx >= o.rect.x && at.y - hy >= o.rect.y && at.x + hx <= o.rect.x + o.rect.w &&
        at.y + hy <= o.rect.y + o.rect.h)
      return true;
  return false;
}

void Renderer::VisiblePieces(const SDL_Rect& dst, std::vector<SDL_Rect>& out) {
  out.assign(1, dst);
  for (const Occluder& o : occluders_) {
    if (o.item <= drawing_) continue;
    scratch_.clear();
    for (const SDL_Rect& piece : out) Subtract(piece, o.rect, scratch_);
    out.swap(scratch_);
    // Too many pieces cost more copies than the hidden pixels save.
    if (out.empty() || out.size() > kMostPieces) return;
  }
}

void Renderer::CopyVisible(const SpriteCache::Raster& r, const SDL_Rect& src, const SDL_Rect& dst, engine::Color color) {
  SetTextureTint(r.texture, color);
  VisiblePieces(dst, pieces_);
  // The solid part of a blended picture at full alpha copies unblended.
  const bool blends = !(r.opaque && color.a >= 1);
  const bool splits = blends && color.a >= 1 && r.solid.w > 0;
  const SDL_Rect solid{r.solid.x + dst.x - src.x, r.solid.y + dst.y - src.y, r.solid.w, r.solid.h};
  const auto copy = [&](const SDL_Rect& piece, SDL_BlendMode mode) {
    const SDL_Rect from = r.InTexture({src.x + piece.x - dst.x, src.y + piece.y - dst.y, piece.w, piece.h});
    SDL_SetTextureBlendMode(r.texture, mode);
    SDL_RenderCopy(renderer_, r.texture, &from, &piece);
  };
  const SDL_BlendMode mode = blends ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  for (const SDL_Rect& piece : pieces_) {
    SDL_Rect inner;
    if (!splits || !SDL_IntersectRect(&piece, &solid, &inner)) {
      copy(piece, mode);
      continue;
    }
    copy(inner, SDL_BLENDMODE_NONE);
    rest_.clear();
    Subtract(piece, inner, rest_);
    for (const SDL_Rect& part : rest_) copy(part, mode);
  }
}

Vec2 Renderer::DrawnSize(const DrawItem& d) {
  Vec2 size = d.size;
  if (d.preserveAspect) {
    // Fitted inside the rectangle, mirrored as the rectangle is.
    const float aspect = sprites_.Aspect(d.sprite);
    const float w = std::abs(size.x), h = std::abs(size.y);
    const float fw = std::min(w, h * aspect), fh = std::min(h, w / aspect);
    size = {std::copysign(fw, size.x), std::copysign(fh, size.y)};
  }
  return size;
}

bool Renderer::VisiblePart(const DrawItem& d, Vec2 size, Vec2 origin, SDL_Rect* part, SDL_Rect* at) const {
  if (d.fill != engine::FillMethod::None || std::fmod(d.angle, 360.f) != 0.f || size.x <= 0 || size.y <= 0 ||
      gameArea_.x <= 0 || gameArea_.y <= 0)
    return false;
  // Where the plain copy of its raster lands.
  const Vec2 c = d.center + origin;
  const SDL_Rect rect{static_cast<int>(std::lround(c.x - size.x / 2)), static_cast<int>(std::lround(c.y - size.y / 2)),
                      static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y))};
  const SDL_Rect area{static_cast<int>(std::lround(origin.x)), static_cast<int>(std::lround(origin.y)),
                      static_cast<int>(gameArea_.x), static_cast<int>(gameArea_.y)};
  SDL_Rect shown;
  if (rect.w <= 0 || rect.h <= 0 || !SDL_IntersectRect(&rect, &area, &shown)) return false;
  // Nearly all of it on the screen, or little of it off (a picture sliding
  // in, whose part on the screen changes every frame): the whole raster does.
  const int64_t all = static_cast<int64_t>(rect.w) * rect.h, on = static_cast<int64_t>(shown.w) * shown.h;
  if (on * 10 > all * 9 || all - on < kSmallestCutAway) return false;
  // One that came onto the screen while the scene runs (a road scrolling
  // by) was made whole ahead, off it.
  if (sceneFrames_ > 0 && sprites_.HasRaster(d.sprite, size)) return false;
  *part = {shown.x - rect.x, shown.y - rect.y, shown.w, shown.h};
  *at = {shown.x, shown.y, shown.w, shown.h};
  return true;
}

SpriteCache::Raster Renderer::TurnedParticle(const DrawItem& d, int* side, bool made) {
  // One that grows or shrinks would need a turned raster for every size it
  // passes through; it is drawn turned from a raster of its size's step.
  if (!d.growing && std::abs(d.size.x) <= kLargestTurnedParticle && d.size.x == d.size.y)
    return sprites_.GetTurned(d.sprite, d.size.x, d.angle, d.color, side, d.symmetry, made);
  return {};
}

void Renderer::PlanParticleRasters(engine::Engine& engine) {
  ListParticleLooks(engine, looks_);
  warmJobs_.clear();
  warmNext_ = 0;
  for (size_t i = 0; i < looks_.size(); ++i) {
    const ParticleLook& look = looks_[i];
    // Effects alike (an exhaust on every car) need planning once.
    const auto same = [&](const ParticleLook& o) {
      return o.sprite == look.sprite && o.minPixels == look.minPixels && o.maxPixels == look.maxPixels &&
             o.growing == look.growing && o.palette == look.palette;
    };
    if (std::any_of(looks_.begin(), looks_.begin() + static_cast<long>(i), same)) continue;
    // A hair either side, so sizes at a range's very end land on a planned step.
    const float lo = look.minPixels * 0.995f, hi = look.maxPixels * 1.005f;
    if (!(hi > 0)) continue;
    DrawItem d;
    d.kind = DrawItem::Kind::Particle;
    d.sprite = look.sprite;
    d.symmetry = look.symmetry;
    // Every step up to the largest, for the sizes in between and those a
    // shrinking parent draws them at; sizes closer together than the steps
    // meet every step.
    d.growing = true;
    int last = 0;
    for (float p = SpriteCache::kSmallestStep;; p = std::min(p * 1.09f, hi)) {
      const int w = SpriteCache::StepWidth({p, p}, sprites_.Aspect(look.sprite));
      if (w != last) {
        d.size = {p, p};
        warmJobs_.push_back(d);
        last = w;
      }
      if (p >= hi) break;
    }
    if (look.growing || lo > kLargestTurnedParticle) continue;
    // A steady size: its turned rasters in every colour.
    d.growing = false;
    const float step = SpriteCache::kTurnedSizeStep;
    const int turns = SpriteCache::kTurnSteps / (SpriteCache::kTurnSteps % look.symmetry == 0 ? look.symmetry : 1);
    const long largest = std::lround(std::min(hi, kLargestTurnedParticle) / step);
    for (long k = std::max(1l, std::lround(lo / step)); k <= largest; ++k)
      for (const engine::Color& c : look.palette)
        for (int t = 0; t < turns; ++t) {
          d.size = {k * step, k * step};
          d.angle = t * 360.f / SpriteCache::kTurnSteps;
          d.color = c;
          warmJobs_.push_back(d);
        }
  }
}

void Renderer::PlanLaterPictures(engine::Engine& engine) {
  ListLaterPictures(engine, later_);
  laterNext_ = 0;
  // A picture shown at a tint now (a greyed button) is drawn from a raster
  // with it baked in: its plain one, for when the tint goes, is kept too.
  for (const DrawItem& d : items_)
    if (d.kind == DrawItem::Kind::Sprite && DrawsTinted(d, DrawnSize(d))) later_.push_back(d);
  // Only small pictures, the smallest first, to a sixteenth of the screen
  // each and a screen in all: larger ones (a dialog's panel, a
  // loading screen) are left to the frames that first show them, which hold
  // the screen while they are made; kept ahead, they would take much of the
  // cache for a picture that may never show.
  for (DrawItem& d : later_) {
    d.size = DrawnSize(d);
    d.preserveAspect = false;
  }
  std::stable_sort(later_.begin(), later_.end(), [](const DrawItem& a, const DrawItem& b) {
    return std::abs(a.size.x * a.size.y) < std::abs(b.size.x * b.size.y);
  });
  const float screen = gameArea_.x * gameArea_.y, largest = screen / 16;
  float total = 0;
  size_t planned = 0;
  for (DrawItem& d : later_) {
    const Vec2 size = d.size;
    const float pixels = std::abs(size.x * size.y);
    if (pixels > largest || total + pixels > screen) break;
    if (std::abs(size.x) < 1 || std::abs(size.y) < 1) continue;
    const auto same = [&d](const DrawItem& o) {
      return o.sprite == d.sprite && std::lround(std::abs(o.size.x)) == std::lround(std::abs(d.size.x)) &&
             std::lround(std::abs(o.size.y)) == std::lround(std::abs(d.size.y));
    };
    if (std::any_of(later_.begin(), later_.begin() + static_cast<long>(planned), same)) continue;
    later_[planned++] = d;
    total += pixels;
  }
  later_.resize(planned);
}

void Renderer::MakeLaterPictures(bool underCover) {
  // What is left of the frame's share under a loading screen; in the open
  // half of it, in half its time from now (the frame's drawing took the
  // rest): a screen's worth is made within the scene's first second at
  // 2732x2048, in frames that stay short.
  RasterWork& work = frameWork_;
  if (!underCover) {
    work.units = std::min(work.units, frameWorkUnits_ / 2);
    if (work.deadline)
      work.deadline = SDL_GetPerformanceCounter() + SDL_GetPerformanceFrequency() * kAheadMilliseconds / 2000;
  }
  for (; laterNext_ < later_.size() && work.Left(); ++laterNext_) {
    const DrawItem& d = later_[laterNext_];
    if (!sprites_.Prepare(d.sprite, d.size, work)) break;  // carried on in the next frame
    sprites_.KeepWhileSceneLasts(d.sprite, d.size);
  }
  workLastFrame_ = work.spent;
}

void Renderer::WarmParticleRasters(Uint64 milliseconds) {
  const Uint64 start = SDL_GetPerformanceCounter();
  const Uint64 budget = workByClock_ ? SDL_GetPerformanceFrequency() * milliseconds / 1000 : 0;
  // However slow the machine, all are made within kWarmFrames frames.
  const size_t least = warmNext_ + (warmJobs_.size() + kWarmFrames - 1) / kWarmFrames;
  int side = 0;
  for (; warmNext_ < warmJobs_.size() && (warmNext_ < least || SDL_GetPerformanceCounter() - start < budget);
       ++warmNext_) {
    const DrawItem& d = warmJobs_[warmNext_];
    if (!TurnedParticle(d, &side).texture) sprites_.GetStepped(d.sprite, d.size);
  }
}

bool Renderer::DrawsTinted(const DrawItem& d, Vec2 size) const {
  return sprites_.readable() && (d.color.r < 1 || d.color.g < 1 || d.color.b < 1 || d.color.a < 1) &&
         d.fill == engine::FillMethod::None && std::fmod(d.angle, 360.f) == 0.f &&
         std::abs(size.x * size.y) <= kLargestBakedTint;
}

void Renderer::DrawSprite(const DrawItem& d, Vec2 origin) {
  const Vec2 size = DrawnSize(d);
  if (std::fmod(d.angle, 360.f) != 0.f && d.fill == engine::FillMethod::None) {
    // A steady tilt has its own turned raster, copied unturned.
    const SpriteCache::Raster tilted = sprites_.FindTilted(d.sprite, size, d.angle);
    if (tilted.texture) {
      CopyCentred(tilted, d.center + origin, d.color);
      return;
    }
  }
  // In the software renderer a picture held at one tint (a greyed or
  // pressed button) is copied from a raster with the tint baked in.
  if (DrawsTinted(d, size)) {
    const SpriteCache::Raster tinted = sprites_.FindTinted(d.sprite, size, d.color);
    if (tinted.texture && !tinted.uniform) {
      DrawItem plain = d;
      plain.color = {};
      DrawTextured(tinted, plain, origin, size);
      return;
    }
  }
  SDL_Rect part, at;
  SpriteCache::Raster r;
  if (VisiblePart(d, size, origin, &part, &at)) r = sprites_.FindPart(d.sprite, size, part);
  if (r.texture && !r.uniform) {
    // Only what is on the screen of a picture larger than it.
    if (r.content.w <= 0) return;
    const SDL_Rect dst{at.x + r.content.x, at.y + r.content.y, r.content.w, r.content.h};
    SetTextureTint(r.texture, d.color);
    SetBlend(r, d.color);
    const SDL_Rect from = r.InTexture(r.content);
    SDL_RenderCopy(renderer_, r.texture, &from, &dst);
    return;
  }
  if (!r.texture) r = found_[drawing_].texture ? found_[drawing_] : sprites_.Find(d.sprite, size);
  if (r.uniform) {
    // A picture of one colour is a filled rectangle of it.
    DrawItem plain = d;
    const SDL_Color c = r.uniformColor;
    plain.color = {d.color.r * c.r / 255.f, d.color.g * c.g / 255.f, d.color.b * c.b / 255.f, d.color.a};
    plain.size = size;
    DrawTextured(white_, plain, origin);
    return;
  }
  if (!r.exact && r.texture && !sprites_.IsPlaceholder(r.texture) && std::fmod(d.angle, 360.f) == 0.f &&
      d.fill == engine::FillMethod::None && std::abs(size.x * size.y) >= kScaledByHand) {
    // A pulse or a tween between the sizes it has rasters of: re-scaled by
    // hand to the drawn size and copied as it is.
    if (SDL_Texture* t = ScaledByHand(d.sprite, r, size)) {
      DrawTextured({t, true, r.opaque}, d, origin, {std::abs(size.x), std::abs(size.y)});
      return;
    }
  }
  // A placeholder fills the whole rectangle.
  DrawTextured(r, d, origin, sprites_.IsPlaceholder(r.texture) ? d.size : size);
}

SDL_Texture* Renderer::ScaledByHand(const std::string& sprite, const SpriteCache::Raster& raster, Vec2 size) {
  if (!sprites_.readable()) return nullptr;
  SDL_Texture* from = raster.texture;
  Uint32 format = 0;
  int access = 0, tw = 0, th = 0;
  if (SDL_QueryTexture(from, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
      !FourBytesAPixel(format))
    return nullptr;
  const SDL_Point whole = raster.Size();
  const SDL_Rect held = raster.cropped ? raster.held : SDL_Rect{0, 0, tw, th};
  const int w = std::clamp(static_cast<int>(std::lround(std::abs(size.x))), 1, SpriteCache::kMaxSide);
  const int h = std::clamp(static_cast<int>(std::lround(std::abs(size.y))), 1, SpriteCache::kMaxSide);
  const bool flipX = size.x < 0, flipY = size.y < 0;
  Resized& e = resized_[sprite];
  e.lastFrame = frame_;
  // A raster made since may sit where an old one was: then it is scaled again.
  if (e.texture && e.from == from && e.made == sprites_.rasterisations() && e.width == w && e.height == h &&
      e.flipX == flipX && e.flipY == flipY)
    return e.texture;
  if (e.texture && (e.width != w || e.height != h || e.format != format)) {
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
  }
  if (!e.texture) {
    e.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!e.texture) return nullptr;
    e.width = w, e.height = h, e.format = format;
  }
  void* source = nullptr;
  void* target = nullptr;
  int sourcePitch = 0, targetPitch = 0;
  // Locking the picture reads it; SDL draws what was queued with it first.
  if (SDL_LockTexture(from, nullptr, &source, &sourcePitch) != 0) return nullptr;
  if (SDL_LockTexture(e.texture, nullptr, &target, &targetPitch) == 0) {
    ScaleNearest(static_cast<const uint32_t*>(source), whole.x, whole.y, held, sourcePitch / 4,
                 static_cast<uint32_t*>(target), w, h, targetPitch / 4, flipX, flipY, columns_);
    SDL_UnlockTexture(e.texture);
    e.from = from, e.flipX = flipX, e.flipY = flipY, e.made = sprites_.rasterisations();
  }
  SDL_UnlockTexture(from);
  return e.from == from ? e.texture : nullptr;
}

void Renderer::CopyCentred(const SpriteCache::Raster& r, Vec2 center, engine::Color color) {
  const SDL_Point whole = r.Size();
  const int tw = whole.x, th = whole.y;
  const SDL_Rect src = r.content.w > 0 ? r.content : SDL_Rect{0, 0, tw, th};
  const SDL_Rect dst{static_cast<int>(std::lround(center.x - tw / 2.f)) + src.x,
                     static_cast<int>(std::lround(center.y - th / 2.f)) + src.y, src.w, src.h};
  CopyVisible(r, src, dst, color);
}

void Renderer::DrawParticle(const DrawItem& d, Vec2 origin) {
  int side = 0;
  // One wholly off the screen costs nothing (a turned picture reaches half
  // its diagonal from its centre).
  const Vec2 c = d.center + origin;
  const float reach = std::abs(d.size.x) * 0.75f;
  if (c.x + reach < origin.x || c.y + reach < origin.y || c.x - reach > origin.x + gameArea_.x ||
      c.y - reach > origin.y + gameArea_.y)
    return;
  // Turned rasters are made ahead for the sizes and colours the scene's
  // effects have; any other is drawn turned from a raster of its step.
  // Frames drawn one at a time make none ahead, only what they draw.
  const SpriteCache::Raster turned = TurnedParticle(d, &side, /*made=*/!oneFrameAtATime_);
  if (!turned.texture || sprites_.IsPlaceholder(turned.texture)) {
    DrawTextured(turned.texture ? turned.texture : sprites_.GetStepped(d.sprite, d.size), d, origin);
    return;
  }
  // Only the part that is not clear is copied: a strip of confetti fills a
  // fifth of its square, and a faded copy costs every pixel it spans.
  const SDL_Rect src = turned.cropped        ? SDL_Rect{0, 0, turned.content.w, turned.content.h}
                       : turned.content.w > 0 ? turned.content
                                              : SDL_Rect{0, 0, side, side};
  const SDL_Rect at = turned.content.w > 0 ? turned.content : src;
  const SDL_Rect dst{static_cast<int>(std::lround(c.x - side / 2.f)) + at.x,
                     static_cast<int>(std::lround(c.y - side / 2.f)) + at.y, src.w, src.h};
  // A baked colour leaves only the fade to apply.
  SetTextureTint(turned.texture, turned.exact ? engine::Color{1, 1, 1, d.color.a} : d.color);
  SDL_RenderCopy(renderer_, turned.texture, &src, &dst);
}

void Renderer::DrawTextured(SDL_Texture* texture, const DrawItem& d, Vec2 origin) {
  DrawTextured({texture, false}, d, origin, d.size);
}

void Renderer::SetBlend(const SpriteCache::Raster& r, engine::Color color) {
  // An opaque picture at full alpha covers what is under it exactly as a
  // blend would, at well under half the cost of one.
  SDL_SetTextureBlendMode(r.texture, r.opaque && color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void Renderer::DrawTextured(const SpriteCache::Raster& raster, const DrawItem& d, Vec2 origin, Vec2 size) {
  SDL_Texture* texture = raster.texture;
  const bool exact = raster.exact;
  if (!texture) return;
  if (d.fill == engine::FillMethod::Radial360) {
    DrawRadial(texture, d, origin, size);
    return;
  }
  const bool flipX = size.x < 0, flipY = size.y < 0;
  const float w = std::abs(size.x), h = std::abs(size.y);
  const Vec2 c = d.center + origin;
  // The part of the picture shown (u across, 0..1) and where it lands.
  float u0 = 0, u1 = 1, x0 = -w / 2, x1 = w / 2;
  if (d.fill == engine::FillMethod::Horizontal && d.fillAmount < 1) {
    const float f = std::max(d.fillAmount, 0.f);
    const bool fromTextureLeft = d.fillOrigin != engine::FillOrigin::Right;
    // A mirrored picture shows its left edge on the right.
    const bool fromScreenLeft = fromTextureLeft != flipX;
    if (fromTextureLeft) u1 = f;
    else u0 = 1 - f;
    if (fromScreenLeft) x1 = x0 + w * f;
    else x0 = x1 - w * f;
    if (texture == white_) u0 = 0, u1 = 1;
  }
  const bool turned = std::fmod(d.angle, 360.f) != 0.f;
  if (texture == white_ && !turned && d.color.a < 1 && (x1 - x0) * h >= kLargestBlendedFill) {
    // A large see-through rectangle (a dialog's dimming) is copied from
    // a strip of its colour, which blends at a fraction of a filled one's cost.
    DrawTranslucentRect(d.color, c.x + x0, c.y - h / 2, x1 - x0, h);
    return;
  }
  if (texture == white_ && !turned) {
    // Plain rectangles need no texture at all.
    const SDL_FRect r{c.x + x0, c.y - h / 2, x1 - x0, h};
    SDL_SetRenderDrawColor(renderer_, Byte(d.color.r), Byte(d.color.g), Byte(d.color.b), Byte(d.color.a));
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  SetBlend(raster, d.color);
  if (exact && !turned && !flipX && !flipY) {
    // The raster is the drawn size: a plain copy to whole pixels, which the
    // software renderer does many times faster than a scaled one; only the
    // part that is not clear is copied.
    const SDL_Point whole = raster.Size();
    const int tw = whole.x, th = whole.y;
    const int cutFrom = static_cast<int>(std::lround(u0 * tw)), cutTo = static_cast<int>(std::lround(u1 * tw));
    SDL_Rect src{cutFrom, 0, cutTo - cutFrom, th};
    if (raster.content.w > 0 && !SDL_IntersectRect(&src, &raster.content, &src)) return;
    if (src.w <= 0 || src.h <= 0) return;
    const int left = static_cast<int>(std::lround(c.x - w / 2));
    const SDL_Rect dst{left + src.x, static_cast<int>(std::lround(c.y - h / 2)) + src.y, src.w, src.h};
    CopyVisible(raster, src, dst, d.color);
    return;
  }
  if (exact) {
    // Turned or mirrored at its own size: the renderer's turned copy, which
    // needs no scaling pass.
    const SDL_Point whole = raster.Size();
    const int tw = whole.x, th = whole.y;
    const int cutFrom = static_cast<int>(std::lround(u0 * tw)), cutTo = static_cast<int>(std::lround(u1 * tw));
    if (cutTo <= cutFrom) return;
    SDL_Rect part{cutFrom, 0, cutTo - cutFrom, th};
    SDL_FRect dst{c.x + x0, c.y - h / 2, x1 - x0, h};
    if (raster.cropped) {
      // Only the part the texture holds, where it lies in the rectangle.
      SDL_Rect kept;
      if (!SDL_IntersectRect(&part, &raster.held, &kept)) return;
      const float sx = dst.w / static_cast<float>(part.w), sy = dst.h / static_cast<float>(part.h);
      const int left = flipX ? part.x + part.w - kept.x - kept.w : kept.x - part.x;
      const int top = flipY ? part.y + part.h - kept.y - kept.h : kept.y - part.y;
      dst = {dst.x + left * sx, dst.y + top * sy, kept.w * sx, kept.h * sy};
      part = raster.InTexture(kept);
    }
    // Turns about the whole rectangle's centre, also when only a strip is drawn.
    const SDL_FPoint pivot{c.x - dst.x, c.y - dst.y};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SetTextureTint(texture, d.color);
    SDL_RenderCopyExF(renderer_, texture, &part, &dst, d.angle, &pivot, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  // Anything scaled goes as two textured triangles: the software renderer's
  // own scaled copies make a new surface for every draw.
  const float r = d.angle * engine::kDegToRad;
  const float cs = std::cos(r), sn = std::sin(r);
  const SDL_Color color{Byte(d.color.r), Byte(d.color.g), Byte(d.color.b), Byte(d.color.a)};
  float ul = flipX ? 1 - u0 : u0, ur = flipX ? 1 - u1 : u1;
  float vt = flipY ? 1.f : 0.f, vb = flipY ? 0.f : 1.f;
  float top = -h / 2, bottom = h / 2;
  if (raster.cropped) {
    // Only the part of the rectangle whose picture the texture holds: the
    // same corners' coordinates moved in to it, and the coordinates the
    // texture's own.
    const SDL_Point whole = raster.Size();
    const SDL_Rect& held = raster.held;
    // Coordinates c0..c1 at positions p0..p1, cut to lo..hi.
    const auto cut = [](float& c0, float& c1, float& p0, float& p1, float lo, float hi) {
      const float a = std::clamp(c0, lo, hi), b = std::clamp(c1, lo, hi);
      if (c0 == c1 || a == b) return false;
      const float q0 = p0 + (a - c0) / (c1 - c0) * (p1 - p0), q1 = p0 + (b - c0) / (c1 - c0) * (p1 - p0);
      c0 = a, c1 = b, p0 = q0, p1 = q1;
      return true;
    };
    if (!cut(ul, ur, x0, x1, held.x / static_cast<float>(whole.x), (held.x + held.w) / static_cast<float>(whole.x)) ||
        !cut(vt, vb, top, bottom, held.y / static_cast<float>(whole.y),
             (held.y + held.h) / static_cast<float>(whole.y)))
      return;
    const auto texU = [&](float u) { return (u * whole.x - held.x) / held.w; };
    const auto texV = [&](float v) { return (v * whole.y - held.y) / held.h; };
    ul = texU(ul), ur = texU(ur), vt = texV(vt), vb = texV(vb);
  }
  const Vec2 corners[4] = {{x0, top}, {x1, top}, {x1, bottom}, {x0, bottom}};
  const float us[4] = {ul, ur, ur, ul}, vs[4] = {vt, vt, vb, vb};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    // Turned clockwise on the screen (y down) about the rectangle's centre.
    const Vec2 p = corners[i];
    v[i] = {{c.x + p.x * cs - p.y * sn, c.y + p.x * sn + p.y * cs}, color, {us[i], vs[i]}};
  }
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  SetTextureTint(texture, {});
  SDL_RenderGeometry(renderer_, texture, v, 4, kQuad, 6);
}

void Renderer::DrawTranslucentRect(engine::Color color, float x, float y, float w, float h) {
  // The pixels the renderer's own fill covers: its corner and size cut to
  // whole pixels.
  const int left = static_cast<int>(x), top = static_cast<int>(y);
  const int width = std::max(static_cast<int>(w), 1), height = std::max(static_cast<int>(h), 1);
  // The colour in the pixels and the alpha as the whole strip's: the
  // renderer blends a picture without an alpha channel at one alpha fastest.
  const Uint32 rgba = Uint32{Byte(color.r)} << 16 | Uint32{Byte(color.g)} << 8 | Uint32{Byte(color.b)};
  if (!strip_ || stripWidth_ < width) {
    if (strip_) SDL_DestroyTexture(strip_);
    strip_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, kStripRows);
    if (!strip_) return;
    SDL_SetTextureBlendMode(strip_, SDL_BLENDMODE_BLEND);
    stripWidth_ = width;
    stripColor_ = ~rgba;
  }
  if (stripColor_ != rgba) {
    std::vector<Uint32> pixels(static_cast<size_t>(stripWidth_) * kStripRows, rgba);
    SDL_UpdateTexture(strip_, nullptr, pixels.data(), stripWidth_ * 4);
    stripColor_ = rgba;
  }
  SDL_SetTextureColorMod(strip_, 255, 255, 255);
  SDL_SetTextureAlphaMod(strip_, Byte(color.a));
  // Only what later opaque pictures leave to see (a dialog's panel).
  VisiblePieces({left, top, width, height}, pieces_);
  for (const SDL_Rect& piece : pieces_)
    for (int row = 0; row < piece.h; row += kStripRows) {
      const SDL_Rect src{0, 0, piece.w, std::min(kStripRows, piece.h - row)};
      const SDL_Rect dst{piece.x, piece.y + row, src.w, src.h};
      SDL_RenderCopy(renderer_, strip_, &src, &dst);
    }
}

void Renderer::DrawRadial(SDL_Texture* texture, const DrawItem& d, Vec2 origin, Vec2 size) {
  const std::vector<Vec2> fan = RadialFillFan(d.fillAmount, d.fillClockwise);
  if (fan.size() < 3) return;
  const float r = d.angle * engine::kDegToRad;
  const float cs = std::cos(r), sn = std::sin(r);
  const Vec2 c = d.center + origin;
  const SDL_Color color{Byte(d.color.r), Byte(d.color.g), Byte(d.color.b), Byte(d.color.a)};
  std::vector<SDL_Vertex> v;
  v.reserve(fan.size());
  for (const Vec2 p : fan) {
    // The unit square is y up; the screen is y down.
    const Vec2 local{p.x * size.x / 2, -p.y * size.y / 2};
    v.push_back({{c.x + local.x * cs - local.y * sn, c.y + local.x * sn + local.y * cs},
                 color,
                 {(p.x + 1) / 2, (1 - p.y) / 2}});
  }
  std::vector<int> indices;
  for (size_t i = 1; i + 1 < v.size(); ++i) indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
  // The colour rides on the vertices.
  SetTextureTint(texture, {});
  SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void Renderer::DrawText(const DrawItem& d, Vec2 origin) {
  const int h = engine::HorizontalOf(d.alignment), v = engine::VerticalOf(d.alignment);
  const float boxW = std::abs(d.size.x), boxH = std::abs(d.size.y);
  const TextCache::Label* label = texts_.Get(d.text, d.fontPixels, boxW, h);
  if (!label) return;
  const float scale = d.fontPixels / static_cast<float>(label->fontPixels);
  const float w = label->width * scale, th = label->height * scale;
  const Vec2 c = d.center + origin;
  const float x = h < 0 ? c.x - boxW / 2 : h > 0 ? c.x + boxW / 2 - w : c.x - w / 2;
  const float y = v > 0 ? c.y - boxH / 2 : v < 0 ? c.y + boxH / 2 - th : c.y - th / 2;
  const SDL_FRect dst{x, y, w, th};
  const SDL_FPoint pivot{c.x - x, c.y - y};
  SetTextureTint(label->texture, d.color);
  SDL_RenderCopyExF(renderer_, label->texture, nullptr, &dst, d.angle, &pivot, SDL_FLIP_NONE);
}

void Renderer::DrawPaint(const engine::PaintSurface& surface, const DrawItem& d, Vec2 origin) {
  // Upright and unmirrored, the surface is kept at the size it is drawn and
  // re-scaled only when its pixels change: a plain copy each frame instead of
  // a scaled one.
  const bool upright = std::fmod(d.angle, 360.f) == 0.f && d.size.x > 0 && d.size.y > 0;
  const int w = upright ? std::clamp(static_cast<int>(std::lround(d.size.x)), 1, SpriteCache::kMaxSide) : 0;
  const int h = upright ? std::clamp(static_cast<int>(std::lround(d.size.y)), 1, SpriteCache::kMaxSide) : 0;
  SDL_Texture* texture = PaintTexture(surface, w, h);
  if (!texture) return;
  DrawTextured({texture, upright}, d, origin, d.size);
}

SDL_Texture* Renderer::PaintTexture(const engine::PaintSurface& surface, int width, int height) {
  const engine::Texture& pixels = surface.texture();
  if (width <= 0 || height <= 0) width = pixels.width(), height = pixels.height();
  PaintEntry& e = paint_[{surface.Slot(), surface.Generation()}];
  e.lastFrame = frame_;
  if (!e.texture || e.width != width || e.height != height) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.width = width;
    e.height = height;
    e.version = 0;
  }
  // Uploaded only when the pixels changed since the last upload.
  if (e.version != pixels.version()) {
    if (width == pixels.width() && height == pixels.height()) {
      SDL_UpdateTexture(e.texture, nullptr, pixels.Bytes(), pixels.width() * 4);
    } else {
      // Nearest pixel, sampled at each drawn pixel's centre as the scaled
      // draw did.
      scaled_.resize(static_cast<size_t>(width) * height);
      ScaleNearest(reinterpret_cast<const uint32_t*>(pixels.Bytes()), pixels.width(), pixels.height(),
                   {0, 0, pixels.width(), pixels.height()}, pixels.width(), scaled_.data(), width, height, width, false,
                   false, columns_);
      SDL_UpdateTexture(e.texture, nullptr, scaled_.data(), width * 4);
    }
    e.version = pixels.version();
  }
  return e.texture;
}

void Renderer::DropUnusedPaint() {
  const auto drop = [this](auto& textures) {
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.lastFrame + 60 < frame_) {
        SDL_DestroyTexture(it->second.texture);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  };
  drop(paint_);
  drop(resized_);
}

SDL_Surface* Renderer::ReadGameArea(const Viewport& viewport, std::string* error) const {
  const SDL_Rect area{static_cast<int>(viewport.gameOrigin.x), static_cast<int>(viewport.gameOrigin.y),
                      static_cast<int>(viewport.gameSize.x), static_cast<int>(viewport.gameSize.y)};
  if (area.w <= 0 || area.h <= 0) {
    if (error) *error = "the game area is empty";
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (s && SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0) return s;
  if (error) *error = SDL_GetError();
  if (s) SDL_FreeSurface(s);
  return nullptr;
}

}  // namespace app

#include "app/sprite_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/asset_paths.h"
#include "engine/log.h"

namespace app {

// The SVG with its root's size set to width x height and its view box
// stretched to fill it; empty when the root has no view box to stretch.
std::string SvgStretchedTo(const std::string& svg, int width, int height) {
  const size_t open = svg.find("<svg");
  if (open == std::string::npos) return {};
  const size_t close = svg.find('>', open);
  if (close == std::string::npos) return {};
  std::string tag = svg.substr(open, close - open);
  if (tag.find("viewBox") == std::string::npos) return {};
  for (const char* name : {" width=\"", " height=\"", " preserveAspectRatio=\""}) {
    const size_t at = tag.find(name);
    if (at == std::string::npos) continue;
    const size_t valueEnd = tag.find('"', at + std::strlen(name));
    if (valueEnd == std::string::npos) return {};
    tag.erase(at, valueEnd + 1 - at);
  }
  tag += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" preserveAspectRatio=\"none\"";
  return svg.substr(0, open) + tag + svg.substr(close);
}

namespace {

bool FullyOpaque(SDL_Surface* s) {
  if (!s->format->Amask) return true;
  if (SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & s->format->Amask) != s->format->Amask) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

// Multiplies every pixel's colour by `rgb` (0xRRGGBB), as a colour mod would.
void Tint(SDL_Surface* s, uint32_t rgb) {
  if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return;
  const SDL_PixelFormat* f = s->format;
  const uint32_t tr = rgb >> 16 & 0xFF, tg = rgb >> 8 & 0xFF, tb = rgb & 0xFF;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], f, &r, &g, &b, &a);
      row[x] = SDL_MapRGBA(f, static_cast<Uint8>(r * tr / 255), static_cast<Uint8>(g * tg / 255),
                           static_cast<Uint8>(b * tb / 255), a);
    }
  }
  SDL_UnlockSurface(s);
}

}  // namespace

std::string SvgTurnedTo(const std::string& svg, int side, float degrees) {
  const size_t open = svg.find("<svg");
  if (open == std::string::npos) return {};
  const size_t close = svg.find('>', open);
  const size_t end = svg.rfind("</svg>");
  if (close == std::string::npos || end == std::string::npos || end < close) return {};
  const std::string tag = svg.substr(open, close - open);
  const size_t box = tag.find("viewBox=\"");
  if (box == std::string::npos) return {};
  float v[4] = {};
  if (std::sscanf(tag.c_str() + box + 9, "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &v[0], &v[1], &v[2], &v[3]) != 4 || v[2] <= 0 ||
      v[3] <= 0)
    return {};
  // The square that holds the picture at any turn, about its centre.
  const float cx = v[0] + v[2] / 2, cy = v[1] + v[3] / 2, d = std::hypot(v[2], v[3]);
  char head[256];
  std::snprintf(head, sizeof head,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"%g %g %g %g\">"
                "<g transform=\"rotate(%g %g %g)\">",
                side, side, cx - d / 2, cy - d / 2, d, d, degrees, cx, cy);
  return svg.substr(0, open) + head + svg.substr(close + 1, end - close - 1) + "</g></svg>";
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path spritesFolder, size_t byteBudget)
    : renderer_(renderer), folder_(std::move(spritesFolder)), budget_(byteBudget) {
  // Magenta, which no picture of the game uses, so a gap is plain to see.
  const Uint32 magenta[4] = {0xFFFF00FF, 0xFF800080, 0xFF800080, 0xFFFF00FF};
  if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint32*>(magenta), 2, 2, 32, 8,
                                                          SDL_PIXELFORMAT_ARGB8888)) {
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
  }
}

SpriteCache::~SpriteCache() {
  Clear();
  if (placeholder_) SDL_DestroyTexture(placeholder_);
}

void SpriteCache::Clear() {
  for (auto& [key, e] : textures_) SDL_DestroyTexture(e.texture);
  textures_.clear();
  bytes_ = 0;
}

void SpriteCache::Forget(const std::string& file) {
  // Baked tints are named after the file and a '#'.
  const std::string tinted = std::string(file).append(1, '#');
  for (const std::string* name : {&file, &tinted}) {
    auto it = textures_.lower_bound(Key{*name, std::numeric_limits<int>::min(), std::numeric_limits<int>::min()});
    while (it != textures_.end() && (name == &file ? std::get<0>(it->first) == file
                                                   : std::get<0>(it->first).starts_with(tinted))) {
      bytes_ -= it->second.bytes;
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    }
  }
}

int SpriteCache::BucketWidth(engine::Vec2 pixels, float aspect) {
  const float w = std::max(std::abs(pixels.x), std::abs(pixels.y) * (aspect > 0 ? aspect : 1.f));
  const int bucket = static_cast<int>(std::ceil(std::max(w, 1.f) / kBucket)) * kBucket;
  return std::clamp(bucket, kBucket, kMaxSide);
}

const SpriteCache::Source& SpriteCache::Load(const std::string& file) {
  auto it = sources_.find(file);
  if (it != sources_.end()) return it->second;
  Source src;
  if (IsSafeAssetName(file)) {
    std::ifstream in(folder_ / file, std::ios::binary);
    std::ostringstream text;
    if (in && (text << in.rdbuf())) src.svg = text.str();
  }
  if (auto size = SvgIntrinsicSize(src.svg)) src.aspect = size->x / size->y;
  return sources_.emplace(file, std::move(src)).first->second;
}

float SpriteCache::Aspect(const std::string& file) { return Load(file).aspect; }

void SpriteCache::NextFrame() {
  ++frame_;
  // Pictures of a scene left behind go once the budget needs their room.
  if (bytes_ > budget_) Evict();
  // Sizes nobody asks for any more are forgotten now and then.
  if (frame_ % 64 == 0)
    std::erase_if(waiting_, [this](const auto& w) { return w.second.lastFrame + 2 < frame_; });
}

bool SpriteCache::IsOpaque(const std::string& file) const {
  const auto it = opaque_.find(file);
  return it != opaque_.end() && it->second;
}

size_t SpriteCache::BudgetFor(int width, int height) {
  constexpr size_t kScreens = 3;
  return kScreens * static_cast<size_t>(std::max(width, 1)) * static_cast<size_t>(std::max(height, 1)) * 4;
}

void SpriteCache::SetBudget(size_t bytes) {
  budget_ = bytes;
  Evict();
}

SpriteCache::Raster SpriteCache::Find(const std::string& file, engine::Vec2 pixels) {
  const Source& src = Load(file);
  const int width = std::clamp(static_cast<int>(std::lround(std::abs(pixels.x))), 1, kMaxSide);
  const int height = std::clamp(static_cast<int>(std::lround(std::abs(pixels.y))), 1, kMaxSide);
  const Key key{file, width, height};
  ++clock_;
  if (auto it = textures_.find(key); it != textures_.end()) {
    Touch(it->second);
    return {it->second.texture, true};
  }
  if (failed_.count(file)) return {placeholder_, false};

  // The nearest raster of the same picture stands in while the size moves.
  Entry* nearest = nullptr;
  int nearestGap = 0;
  for (auto it = textures_.lower_bound(Key{file, 0, 0}); it != textures_.end() && std::get<0>(it->first) == file;
       ++it) {
    if (std::get<2>(it->first) <= 0) continue;  // bucketed or turned
    const int w = std::get<1>(it->first);
    // Smaller rasters look soft when stretched, so larger ones win a tie.
    const int gap = w >= width ? w - width : 2 * (width - w);
    if (!nearest || gap < nearestGap) {
      nearest = &it->second;
      nearestGap = gap;
    }
  }
  if (nearest) {
    Waiting& w = waiting_[key];
    w.frames = w.lastFrame + 1 == frame_ ? w.frames + 1 : w.lastFrame == frame_ ? w.frames : 1;
    w.lastFrame = frame_;
    // A slow pulse or tween holds each size a few frames; it gets a new
    // raster at most every kRasterGapFrames, the one it settles at last.
    const auto last = lastExact_.find(file);
    const bool recent = last != lastExact_.end() && last->second + kRasterGapFrames > frame_;
    if (w.frames < kSettleFrames || recent) {
      Touch(*nearest);
      return {nearest->texture, false};
    }
  }
  waiting_.erase(key);
  lastExact_[file] = frame_;
  SDL_Texture* texture = Rasterise(file, src, width, height, key);
  return {texture, texture != placeholder_};
}

SpriteCache::Raster SpriteCache::GetTurned(const std::string& file, float pixels, float degrees, engine::Color tint,
                                           int* side) {
  const Source& src = Load(file);
  // Steps too fine to see on something this small and this quick.
  const int step = std::clamp(static_cast<int>(std::lround(std::abs(pixels) / kTurnedSizeStep)), 1,
                              kMaxSide / kTurnedSizeStep);
  float turn = std::fmod(degrees, 360.f);
  if (turn < 0) turn += 360.f;
  const int angleIndex = static_cast<int>(std::lround(turn / (360.f / kTurnSteps))) % kTurnSteps;
  *side = static_cast<int>(std::ceil(step * kTurnedSizeStep * std::sqrt(2.f)));
  // The colour is baked in for the few colours of a palette: a tinted copy
  // costs the software renderer over twice a plain one.
  const auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  const uint32_t rgb = byte(tint.r) << 16 | byte(tint.g) << 8 | byte(tint.b);
  std::string name = file;
  bool baked = false;
  if (rgb != 0xFFFFFF) {
    std::set<uint32_t>& tints = tintsOf_[file];
    if (tints.count(rgb) || tints.size() < kMaxBakedTints) {
      tints.insert(rgb);
      char hex[8];
      std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(rgb));
      name += hex;
      baked = true;
    }
  }
  const Key key{name, step, -1 - angleIndex};
  ++clock_;
  if (auto it = textures_.find(key); it != textures_.end()) {
    Touch(it->second);
    return {it->second.texture, baked};
  }
  if (failed_.count(file)) return {placeholder_, false};
  const std::string turned = SvgTurnedTo(src.svg, *side, angleIndex * (360.f / kTurnSteps));
  if (turned.empty()) return {};  // drawn the usual way
  Source rotated{turned, 1.f};
  SDL_Texture* texture = Rasterise(file, rotated, *side, *side, key, /*stretch=*/false, baked ? rgb : 0xFFFFFF);
  return {texture, baked && texture != placeholder_};
}

SDL_Texture* SpriteCache::GetBucketed(const std::string& file, engine::Vec2 pixels) {
  const Source& src = Load(file);
  const int width = BucketWidth(pixels, src.aspect);
  const Key key{file, width, 0};
  ++clock_;
  if (auto it = textures_.find(key); it != textures_.end()) {
    Touch(it->second);
    return it->second.texture;
  }
  if (failed_.count(file)) return placeholder_;
  return Rasterise(file, src, width, 0, key);
}

SDL_Texture* SpriteCache::Rasterise(const std::string& file, const Source& src, int width, int height,
                                    const Key& key, bool stretch, uint32_t tint) {
  SDL_Texture* texture = nullptr;
  std::string why = "it is not a plain name inside the sprites folder";
  if (IsSafeAssetName(file)) why = "it cannot be read from " + (folder_ / file).string();
  if (!src.svg.empty()) {
    // With a height the picture is stretched to exactly width x height; the
    // rasteriser itself only scales evenly.
    const std::string sized = height > 0 && stretch ? SvgStretchedTo(src.svg, width, height) : std::string();
    const std::string& text = sized.empty() ? src.svg : sized;
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    // Height 0: the rasteriser keeps the picture's own aspect.
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, sized.empty() ? 0 : height) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (surface && height > 0 && stretch) opaque_[file] = FullyOpaque(surface);
    if (surface && tint != 0xFFFFFF) Tint(surface, tint);
    if (surface) {
      // Room first, so the old pictures are gone before the new one is copied.
      bytes_ += static_cast<size_t>(surface->w) * surface->h * 4;
      Evict();
      bytes_ -= static_cast<size_t>(surface->w) * surface->h * 4;
      texture = SDL_CreateTextureFromSurface(renderer_, surface);
      SDL_FreeSurface(surface);
    }
    if (!texture) why = std::string("it does not draw: ") + SDL_GetError();
  }
  if (!texture) {
    failed_.insert(file);
    engine::Log::Line("Sprite " + file + " shows as a magenta placeholder: " + why);
    return placeholder_;
  }
  ++rasterisations_;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  const size_t bytes = static_cast<size_t>(w) * h * 4;
  textures_[key] = {texture, bytes, clock_, frame_};
  bytes_ += bytes;
  Evict();
  return texture;
}

void SpriteCache::Touch(Entry& e) {
  e.lastUse = clock_;
  e.lastFrame = frame_;
}

void SpriteCache::Evict() {
  // What the last two seconds drew stays, over the budget if need be: a
  // scene that needs more than the budget costs memory, never rasterising the
  // same pictures again and again (confetti turns through its rasters).
  while (bytes_ > budget_) {
    auto oldest = textures_.end();
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
      if (it->second.lastFrame + kKeepFrames >= frame_) continue;
      if (oldest == textures_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    if (oldest == textures_.end()) return;
    bytes_ -= oldest->second.bytes;
    SDL_DestroyTexture(oldest->second.texture);
    textures_.erase(oldest);
  }
}

}  // namespace app

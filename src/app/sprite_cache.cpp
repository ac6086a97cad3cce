#include "app/sprite_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/asset_paths.h"
#include "engine/log.h"

namespace app {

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

SDL_Texture* SpriteCache::Get(const std::string& file, engine::Vec2 pixels) {
  const Source& src = Load(file);
  const int width = BucketWidth(pixels, src.aspect);
  const auto key = std::pair{file, width};
  ++clock_;
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.lastUse = clock_;
    return it->second.texture;
  }
  if (failed_.count(file)) return placeholder_;

  SDL_Texture* texture = nullptr;
  std::string why = "it is not a plain name inside the sprites folder";
  if (IsSafeAssetName(file)) why = "it cannot be read from " + (folder_ / file).string();
  if (!src.svg.empty()) {
    SDL_RWops* rw = SDL_RWFromConstMem(src.svg.data(), static_cast<int>(src.svg.size()));
    // Height 0: the rasteriser keeps the picture's own aspect.
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (surface) {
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
  textures_[key] = {texture, bytes, clock_};
  bytes_ += bytes;
  Evict();
  return texture;
}

void SpriteCache::Evict() {
  // The texture just made is the newest, so it is never the one dropped.
  while (bytes_ > budget_ && textures_.size() > 1) {
    auto oldest = std::min_element(textures_.begin(), textures_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    bytes_ -= oldest->second.bytes;
    SDL_DestroyTexture(oldest->second.texture);
    textures_.erase(oldest);
  }
}

}  // namespace app

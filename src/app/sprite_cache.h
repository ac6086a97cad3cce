#pragma once
// Sprites as textures, rasterised from their SVG at the size they are drawn.
// Sizes are bucketed (the raster's width is rounded up to a multiple of 32
// pixels), so a pulsing tool does not rasterise again every frame, and the
// cache is held under a byte budget, dropping the least recently used. A
// missing or unreadable sprite draws as a magenta placeholder and is logged
// once.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/math.h"

namespace app {

class SpriteCache {
 public:
  static constexpr int kBucket = 32;
  static constexpr int kMaxSide = 4096;

  SpriteCache(SDL_Renderer* renderer, std::filesystem::path spritesFolder, size_t byteBudget = size_t{256} << 20);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // A texture fit for drawing `file` over `pixels` (absolute size). Never null
  // while the renderer works: the placeholder stands in for a bad file.
  SDL_Texture* Get(const std::string& file, engine::Vec2 pixels);
  // The picture's width / height; 1 when unknown.
  float Aspect(const std::string& file);
  bool IsPlaceholder(SDL_Texture* texture) const { return texture == placeholder_; }

  // The raster width used for a picture of this aspect drawn at `pixels`.
  static int BucketWidth(engine::Vec2 pixels, float aspect);

  size_t bytes() const { return bytes_; }
  size_t rasterisations() const { return rasterisations_; }
  size_t size() const { return textures_.size(); }
  void Clear();

 private:
  struct Source {
    std::string svg;  // the file's text; empty when unreadable
    float aspect = 1;
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    size_t bytes = 0;
    uint64_t lastUse = 0;
  };
  const Source& Load(const std::string& file);
  void Evict();

  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  size_t budget_;
  size_t bytes_ = 0;
  size_t rasterisations_ = 0;
  uint64_t clock_ = 0;
  SDL_Texture* placeholder_ = nullptr;
  std::map<std::string, Source> sources_;
  std::map<std::pair<std::string, int>, Entry> textures_;
  std::set<std::string> failed_;  // logged already
};

}  // namespace app

#pragma once
// Labels as textures: the UI font opened per pixel size (sizes above 24 px are
// rounded to a multiple of 4 and the texture is scaled the rest of the way),
// each label rendered once in white and tinted when drawn, the least recently
// used dropped beyond a fixed count. Without the font, labels are skipped and
// that is logged once.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace app {

class TextCache {
 public:
  static constexpr size_t kMaxLabels = 256;

  TextCache(SDL_Renderer* renderer, std::string fontPath);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Label {
    SDL_Texture* texture = nullptr;
    int width = 0;   // pixels at the rendered size
    int height = 0;
    int fontPixels = 0;  // the size it was rendered at
  };
  // Null when there is no font or the text cannot be rendered. `wrapPixels`
  // > 0 breaks lines to that width (at the requested size); `align` (-1, 0, 1)
  // lines up the broken lines left, centred or right.
  const Label* Get(const std::string& text, float fontPixels, float wrapPixels, int align = 0);

  static int BucketSize(float fontPixels);
  size_t size() const { return labels_.size(); }
  // Labels rendered since the start.
  size_t rendered() const { return rendered_; }
  // Bytes of the labels' textures kept.
  size_t bytes() const { return bytes_; }
  // Starts a frame.
  void NextFrame() { frameStart_ = clock_; }
  // Lets go of every label not drawn since the last NextFrame(), and of the
  // font sizes none of those kept was rendered at.
  void KeepOnlyThisFrame();

 private:
  TTF_Font* Font(int pixels);

  SDL_Renderer* renderer_;
  std::string fontPath_;
  bool fontMissing_ = false;
  std::map<int, TTF_Font*> fonts_;
  struct Entry {
    Label label;
    uint64_t lastUse = 0;
  };
  std::map<std::tuple<std::string, int, int, int>, Entry> labels_;
  uint64_t clock_ = 0;
  size_t rendered_ = 0;
  uint64_t frameStart_ = 0;
  size_t bytes_ = 0;
};

}  // namespace app

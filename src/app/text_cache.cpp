/*
 * Turns text into textures and keeps them under the text, rounded font size, wrap width and
 * alignment. Get looks there first; only on a miss does it open the font, render, upload and, at
 * the limit, drop an old label. A counter raised by one per Get dates the entries, and both ways
 * of dropping them go by it.
 */
#include "app/text_cache.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/log.h"

namespace app {

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {}

TextCache::~TextCache() {
  for (auto& [key, e] : labels_) SDL_DestroyTexture(e.label.texture);
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

int TextCache::BucketSize(float fontPixels) {
  const int px = std::clamp(static_cast<int>(std::lround(fontPixels)), 4, 512);
  // Rounds up: 25 gives 28 / 4 * 4 = 28, and 29 gives 32 / 4 * 4 = 32.
  return px <= 24 ? px : (px + 3) / 4 * 4;
}

TTF_Font* TextCache::Font(int pixels) {
  // One failed open ends the search for good, whatever the size; labels already kept are still
  // found by Get.
  if (fontMissing_) return nullptr;
  if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixels);
  if (!font) {
    fontMissing_ = true;
    engine::Log::Line("Text: no labels are drawn, the font " + fontPath_ + " does not open: " + TTF_GetError());
    return nullptr;
  }
  fonts_[pixels] = font;
  return font;
}

const TextCache::Label* TextCache::Get(const std::string& text, float fontPixels, float wrapPixels, int align) {
  const int size = BucketSize(fontPixels);
  // The wrap width is in requested pixels but the text is rendered at the bucket size: at 30 px,
  // bucket 32, a width of 300 becomes about 320. A tiny width stays at least 1, since 0 means no
  // wrapping.
  const float toBucket = size / std::max(fontPixels, 1.f);
  const int wrap = wrapPixels > 0 ? std::max(1, static_cast<int>(wrapPixels * toBucket)) : 0;
  // Alignment has no effect on unwrapped text, so it is 0 there and one texture serves every
  // `align`.
  const auto key = std::tuple{text, size, wrap, wrap > 0 ? align : 0};
  ++clock_;
  if (auto it = labels_.find(key); it != labels_.end()) {
    it->second.lastUse = clock_;
    return &it->second.label;
  }
  TTF_Font* font = Font(size);
  if (!font) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  if (wrap > 0)
    TTF_SetFontWrappedAlign(font, align < 0 ? TTF_WRAPPED_ALIGN_LEFT
                                  : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Surface* surface = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrap))
                                  : TTF_RenderUTF8_Blended(font, text.c_str(), white);
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  const int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Dropping waits until the new texture exists, so a failed render costs no kept label.
  if (labels_.size() >= kMaxLabels) {
    auto oldest = std::min_element(labels_.begin(), labels_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    bytes_ -= static_cast<size_t>(oldest->second.label.width) * oldest->second.label.height * 4;
    SDL_DestroyTexture(oldest->second.label.texture);
    labels_.erase(oldest);
  }
  ++rendered_;
  Entry& e = labels_[key];
  e.label = {texture, w, h, size};
  e.lastUse = clock_;
  bytes_ += static_cast<size_t>(w) * h * 4;
  // Map elements stay put when others come or go, so the pointer holds until this very entry is
  // dropped.
  return &e.label;
}

void TextCache::KeepOnlyThisFrame() {
  std::set<int> sizes;
  for (auto it = labels_.begin(); it != labels_.end();) {
    // Get raises the clock before stamping: with 40 at the frame's start, its first label gets 41,
    // hence the strict comparison.
    if (it->second.lastUse > frameStart_) {
      sizes.insert(it->second.label.fontPixels);
      ++it;
      continue;
    }
    bytes_ -= static_cast<size_t>(it->second.label.width) * it->second.label.height * 4;
    SDL_DestroyTexture(it->second.label.texture);
    it = labels_.erase(it);
  }
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    if (sizes.count(it->first)) {
      ++it;
      continue;
    }
    TTF_CloseFont(it->second);
    it = fonts_.erase(it);
  }
}

}  // namespace app

#pragma once
// A picture in memory: RGBA, 8 bits a channel, rows from the top, as image
// files and the renderer's upload expect. Every change bumps `version()`, so the
// renderer re-uploads a texture only when its version differs from the one it
// uploaded last (key the cache by the texture's identity and this number).
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
};
static_assert(sizeof(Rgba8) == 4);

class Texture {
 public:
  Texture() = default;
  // Negative sizes read as 0.
  Texture(int width, int height, Rgba8 fill = {});

  // Pixels in row order, top row first. A byte count that is not
  // width * height * 4 gives an empty texture, with a log line.
  static Texture FromPixels(int width, int height, std::span<const Rgba8> pixels);
  static Texture FromBytes(int width, int height, std::span<const uint8_t> rgba);

  Texture(const Texture& other);
  Texture(Texture&& other) noexcept;
  // Assignment leaves a version above both the old one and the source's, so a
  // renderer that cached this texture sees the change.
  Texture& operator=(const Texture& other);
  Texture& operator=(Texture&& other) noexcept;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return words_.empty(); }
  size_t PixelCount() const { return words_.size(); }
  bool SameSize(const Texture& o) const { return width_ == o.width_ && height_ == o.height_; }
  uint64_t version() const { return version_; }

  // Outside the picture: transparent black, and writes are dropped.
  Rgba8 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgba8 c);
  void Fill(Rgba8 c);
  // Takes the other's size and pixels.
  void CopyFrom(const Texture& other);
  // This picture resampled to another size, nearest pixel.
  Texture ResizedNearest(int width, int height) const;

  // One 32-bit word per pixel, holding the bytes r, g, b, a in memory order.
  std::span<const uint32_t> Words() const { return words_; }
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(words_.data()); }
  size_t ByteCount() const { return words_.size() * 4; }
  // For writers that touch many pixels at once: bumps the version on the call,
  // so take it once per batch, right before writing.
  std::span<uint32_t> MutableWords();

  static uint32_t Pack(Rgba8 c) { return std::bit_cast<uint32_t>(c); }
  static Rgba8 Unpack(uint32_t w) { return std::bit_cast<Rgba8>(w); }

 private:
  void Touch() { ++version_; }

  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> words_;
  uint64_t version_ = 1;
};

// Pixels of `a` equal to the pixel of `b` at the same place, in one pass over
// both; nullopt when the sizes differ.
std::optional<size_t> CountEqualPixels(const Texture& a, const Texture& b);

}  // namespace engine

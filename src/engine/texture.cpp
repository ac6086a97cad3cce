/*
 * Stores a picture as one 32-bit word per pixel and keeps its size, words and version in step. An
 * empty picture is always 0x0 with no words, which the constructor and both moves maintain.
 * Operations that change an existing texture raise its version through Touch or, when assigned or
 * copied into, by going above both versions involved. The comparison at the end works on the raw
 * words.
 */
#include "engine/texture.h"

#include <algorithm>
#include <string>

#include "engine/log.h"

namespace engine {

namespace {
int NonNegative(int v) { return v < 0 ? 0 : v; }
}  // namespace

Texture::Texture(int width, int height, Rgba8 fill)
    : width_(NonNegative(width)), height_(NonNegative(height)) {
  // One zero side makes both zero: 5x0 becomes 0x0, so the size never claims a side that has no
  // pixels.
  if (width_ == 0 || height_ == 0) {
    width_ = height_ = 0;
    return;
  }
  // Each side is widened before multiplying, since the product of two large ints could overflow.
  words_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Pack(fill));
}

Texture Texture::FromPixels(int width, int height, std::span<const Rgba8> pixels) {
  // Rgba8 is exactly four bytes, so pixels can be read as bytes, and FromBytes does the length
  // check for both.
  return FromBytes(width, height,
                   std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * 4));
}

Texture Texture::FromBytes(int width, int height, std::span<const uint8_t> rgba) {
  Texture t(width, height);
  // Compared with the size after clamping, so 0x0 with no bytes passes and gives an empty texture
  // without a log line.
  if (rgba.size() != t.ByteCount()) {
    Log::Line("Texture: " + std::to_string(rgba.size()) + " bytes do not make a " + std::to_string(width) + "x" +
              std::to_string(height) + " picture; the texture stays empty");
    return Texture();
  }
  // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!rgba.empty()) std::memcpy(t.words_.data(), rgba.data(), rgba.size());
  return t;
}

// A copy starts with the source's version; only assignment to an existing texture moves past it.
Texture::Texture(const Texture& other)
    : width_(other.width_), height_(other.height_), words_(other.words_), version_(other.version_) {}

Texture::Texture(Texture&& other) noexcept
    : width_(other.width_), height_(other.height_), words_(std::move(other.words_)), version_(other.version_) {
  // Moving the words out would leave the old size behind, so the source is reset to 0x0 and its
  // version bumped.
  other.width_ = other.height_ = 0;
  other.words_.clear();
  other.Touch();
}

Texture& Texture::operator=(const Texture& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

Texture& Texture::operator=(Texture&& other) noexcept {
  if (this == &other) return *this;
  width_ = other.width_;
  height_ = other.height_;
  words_ = std::move(other.words_);
  // One above the higher of the two: versions 3 and 7 give 8. Taking over the source's number
  // could repeat one already seen for this texture.
  version_ = std::max(version_, other.version_) + 1;
  other.width_ = other.height_ = 0;
  other.words_.clear();
  other.Touch();
  return *this;
}

Rgba8 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return Unpack(words_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]);
}

void Texture::SetPixel(int x, int y, Rgba8 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Rows lie one after another: in a picture 4 wide, x 1 and y 2 is word 2 * 4 + 1 = 9.
  words_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = Pack(c);
  Touch();
}

void Texture::Fill(Rgba8 c) {
  std::fill(words_.begin(), words_.end(), Pack(c));
  Touch();
}

void Texture::CopyFrom(const Texture& other) {
  if (this == &other) return;
  width_ = other.width_;
  height_ = other.height_;
  words_ = other.words_;
  version_ = std::max(version_, other.version_) + 1;
}

Texture Texture::ResizedNearest(int width, int height) const {
  Texture out(width, height);
  // An empty source still gives the requested size, filled with transparent black.
  if (out.empty() || empty()) return out;
  // The source pixel under each target pixel's centre.
  auto source = [](int i, int from, int to) {
    // Centre (i + 0.5) * from / to in whole numbers. From 4 to 2, targets 0 and 1 read 4/4 = 1 and
    // 12/4 = 3. The result stays below `from`, and 64 bits keep the product from overflowing.
    return static_cast<size_t>((2 * static_cast<int64_t>(i) + 1) * from / (2 * static_cast<int64_t>(to)));
  };
  // The column mapping is the same for every row, so it is worked out once.
  std::vector<size_t> sourceColumn(static_cast<size_t>(out.width_));
  for (int x = 0; x < out.width_; ++x) sourceColumn[static_cast<size_t>(x)] = source(x, width_, out.width_);
  for (int y = 0; y < out.height_; ++y) {
    const size_t sy = source(y, height_, out.height_);
    const uint32_t* src = words_.data() + sy * static_cast<size_t>(width_);
    uint32_t* dst = out.words_.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width_);
    for (int x = 0; x < out.width_; ++x) dst[x] = src[sourceColumn[static_cast<size_t>(x)]];
  }
  return out;
}

std::span<uint32_t> Texture::MutableWords() {
  // The version moves before the caller writes. Later writes through a span kept from an earlier
  // call do not change it again.
  Touch();
  return words_;
}

std::optional<size_t> CountEqualPixels(const Texture& a, const Texture& b) {
  // nullopt sets a size mismatch apart from a true count of 0, which two empty textures give.
  if (!a.SameSize(b)) return std::nullopt;
  const uint32_t* pa = a.Words().data();
  const uint32_t* pb = b.Words().data();
  const size_t n = a.PixelCount();
  // Most blocks of a nearly finished picture are already equal: memcmp clears
  // those at memory speed, and only blocks with a difference are counted word
  // by word (a loop the compiler turns into vector compares).
  constexpr size_t kBlock = 256;
  size_t equal = 0;
  for (size_t start = 0; start < n; start += kBlock) {
    // The last block may be short: 600 pixels split into 256, 256 and 88.
    const size_t len = std::min(kBlock, n - start);
    if (std::memcmp(pa + start, pb + start, len * 4) == 0) {
      equal += len;
      continue;
    }
    // 32-bit lanes: four words per vector compare, and a block cannot overflow them.
    uint32_t same = 0;
    for (size_t i = start; i < start + len; ++i) same += pa[i] == pb[i] ? 1u : 0u;
    equal += same;
  }
  return equal;
}

}  // namespace engine

#include "app/sprite_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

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

std::string SvgBandOf(const std::string& stretched, int height, int top, int rows) {
  if (top == 0 && rows == height) return stretched;
  const size_t open = stretched.find("<svg");
  const size_t close = open == std::string::npos ? open : stretched.find('>', open);
  if (close == std::string::npos) return {};
  std::string tag = stretched.substr(open, close - open);
  const size_t box = tag.find("viewBox=\"");
  const size_t tall = tag.find(" height=\"");
  if (box == std::string::npos || tall == std::string::npos || height <= 0) return {};
  float v[4] = {};
  if (std::sscanf(tag.c_str() + box + 9, "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &v[0], &v[1], &v[2], &v[3]) != 4) return {};
  // The same scale as the whole picture's, moved up by `top` rows.
  const double perRow = static_cast<double>(v[3]) / height;
  char value[128];
  std::snprintf(value, sizeof value, "%.9g %.9g %.9g %.9g", v[0], v[1] + top * perRow, v[2], rows * perRow);
  const size_t boxEnd = tag.find('"', box + 9);
  tag.replace(box + 9, boxEnd - box - 9, value);
  const size_t at = tag.find(" height=\"") + 9;
  tag.replace(at, tag.find('"', at) - at, std::to_string(rows));
  return stretched.substr(0, open) + tag + stretched.substr(close);
}

namespace {

// The largest rectangle under a histogram of `w` column heights whose bottom
// is row `y`, if larger than `best`: the columns in a stack of rising heights.
void LargestUnder(const int* heights, int w, int y, std::vector<int>& stack, SDL_Rect* best) {
  stack.clear();
  for (int x = 0; x <= w; ++x) {
    const int h = x < w ? heights[x] : 0;
    while (!stack.empty() && heights[stack.back()] >= h) {
      const int height = heights[stack.back()];
      stack.pop_back();
      const int left = stack.empty() ? 0 : stack.back() + 1;
      if (height * (x - left) > best->w * best->h) *best = {left, y - height + 1, x - left, height};
    }
    stack.push_back(x);
  }
}

// Blocks of this many pixels a side make up the solid rectangle: it is found
// at a sixteenth of the pixels' cost, a few pixels inside the largest one.
constexpr int kSolidBlock = 4;

}  // namespace

void SpriteCache::Scan::Begin(const SDL_Surface* s, int smallestSolid) {
  rows = 0;
  all = true;
  same = s->format->BytesPerPixel == 4;
  corner = 0;
  left = s->w, right = -1, top = s->h, bottom = -1;
  findSolid = s->w * s->h >= smallestSolid && s->w >= kSolidBlock && s->h >= kSolidBlock;
  // Per column of whole blocks: whether the block row being read is opaque so
  // far, and how many opaque blocks end at it.
  whole.assign(findSolid ? static_cast<size_t>(s->w / kSolidBlock) : 0, 1);
  heights.assign(whole.size(), 0);
  blocks = {0, 0, 0, 0};
}

void SpriteCache::Scan::Read(const SDL_Surface* s, int to) {
  if (!s->format->Amask || to <= rows || SDL_LockSurface(const_cast<SDL_Surface*>(s)) != 0) return;
  const Uint32 amask = s->format->Amask;
  const int columns = static_cast<int>(whole.size());
  if (rows == 0 && s->w > 0) corner = *static_cast<const Uint32*>(s->pixels);
  for (int y = rows; y < to; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    int first = -1, last = -1;
    int* blockOpaque = whole.data();
    for (int x = 0; x < s->w; ++x) {
      const Uint32 a = row[x] & amask;
      if (a != amask) {
        all = false;
        if (findSolid && x < columns * kSolidBlock) blockOpaque[x / kSolidBlock] = 0;
      }
      if (row[x] != corner) same = false;
      if (a) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (findSolid && y % kSolidBlock == kSolidBlock - 1) {
      int* h = heights.data();
      for (int c = 0; c < columns; ++c) {
        h[c] = blockOpaque[c] ? h[c] + 1 : 0;
        blockOpaque[c] = 1;
      }
      LargestUnder(h, columns, y / kSolidBlock, stack, &blocks);
    }
    if (first < 0) continue;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  rows = to;
  SDL_UnlockSurface(const_cast<SDL_Surface*>(s));
}

// Whether every pixel is opaque, the smallest rectangle that holds every
// pixel that is not clear (empty for a clear picture), and for a picture of
// at least `smallestSolid` pixels the largest rectangle of whole blocks of
// opaque pixels; whether every pixel is the same.
SpriteCache::Scan::Result SpriteCache::Scan::Of(const SDL_Surface* s, int smallestSolid) const {
  Result r;
  r.content = {0, 0, s->w, s->h};
  if (!s->format->Amask) {
    r.opaque = true;
    if (s->w * s->h >= smallestSolid) r.solid = r.content;
    return r;
  }
  if (rows < s->h) return r;
  r.opaque = all;
  r.uniform = all && same;
  r.content = right < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{left, top, right - left + 1, bottom - top + 1};
  r.solid = all ? r.content
                : SDL_Rect{blocks.x * kSolidBlock, blocks.y * kSolidBlock, blocks.w * kSolidBlock, blocks.h * kSolidBlock};
  if (r.solid.w * r.solid.h < smallestSolid) r.solid = {0, 0, 0, 0};
  return r;
}

namespace {

// The root tag of `svg` and where the picture inside it lies, with its view box.
struct SvgParts {
  size_t open = 0, close = 0, end = 0;
  float box[4] = {};
};

bool SplitSvg(const std::string& svg, SvgParts* p) {
  p->open = svg.find("<svg");
  if (p->open == std::string::npos) return false;
  p->close = svg.find('>', p->open);
  p->end = svg.rfind("</svg>");
  if (p->close == std::string::npos || p->end == std::string::npos || p->end < p->close) return false;
  const std::string tag = svg.substr(p->open, p->close - p->open);
  const size_t box = tag.find("viewBox=\"");
  if (box == std::string::npos) return false;
  float* v = p->box;
  return std::sscanf(tag.c_str() + box + 9, "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &v[0], &v[1], &v[2], &v[3]) == 4 &&
         v[2] > 0 && v[3] > 0;
}


// Multiplies every pixel's colour by `rgb` (0xRRGGBB) and its alpha by
// `alpha`, as a colour and alpha mod would.
void Tint(SDL_Surface* s, uint32_t rgb, uint32_t alpha) {
  if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return;
  const SDL_PixelFormat* f = s->format;
  const uint32_t tr = rgb >> 16 & 0xFF, tg = rgb >> 8 & 0xFF, tb = rgb & 0xFF;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], f, &r, &g, &b, &a);
      row[x] = SDL_MapRGBA(f, static_cast<Uint8>(r * tr / 255), static_cast<Uint8>(g * tg / 255),
                           static_cast<Uint8>(b * tb / 255), static_cast<Uint8>(a * alpha / 255));
    }
  }
  SDL_UnlockSurface(s);
}

}  // namespace

std::string SvgTurnedTo(const std::string& svg, int side, float degrees) {
  SvgParts p;
  if (!SplitSvg(svg, &p)) return {};
  // The square that holds the picture at any turn, about its centre.
  const float* v = p.box;
  const float cx = v[0] + v[2] / 2, cy = v[1] + v[3] / 2, d = std::hypot(v[2], v[3]);
  char head[256];
  std::snprintf(head, sizeof head,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"%g %g %g %g\">"
                "<g transform=\"rotate(%g %g %g)\">",
                side, side, cx - d / 2, cy - d / 2, d, d, degrees, cx, cy);
  return svg.substr(0, p.open) + head + svg.substr(p.close + 1, p.end - p.close - 1) + "</g></svg>";
}

std::string SvgPartOf(const std::string& svg, int width, int height, SDL_Rect part) {
  SvgParts p;
  if (!SplitSvg(svg, &p) || width <= 0 || height <= 0 || part.w <= 0 || part.h <= 0) return {};
  std::string tag = svg.substr(p.open, p.close - p.open);
  for (const char* name : {" width=\"", " height=\"", " preserveAspectRatio=\"", " viewBox=\""}) {
    const size_t at = tag.find(name);
    if (at == std::string::npos) continue;
    const size_t valueEnd = tag.find('"', at + std::strlen(name));
    if (valueEnd == std::string::npos) return {};
    tag.erase(at, valueEnd + 1 - at);
  }
  // The same scale as the whole picture's, its view box moved to the part.
  const float* v = p.box;
  const double sx = v[2] / width, sy = v[3] / height;
  char sized[256];
  std::snprintf(sized, sizeof sized, " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\" preserveAspectRatio=\"none\"",
                part.w, part.h, v[0] + part.x * sx, v[1] + part.y * sy, part.w * sx, part.h * sy);
  return svg.substr(0, p.open) + tag + sized + svg.substr(p.close);
}

std::string SvgTiltedTo(const std::string& svg, int width, int height, float degrees, int* boxWidth, int* boxHeight) {
  SvgParts p;
  if (!SplitSvg(svg, &p) || width == 0 || height == 0) return {};
  const float r = degrees * engine::kDegToRad;
  const float c = std::abs(std::cos(r)), sn = std::abs(std::sin(r));
  const float w = static_cast<float>(std::abs(width)), h = static_cast<float>(std::abs(height));
  // The turned rectangle's bounds, kept to the parity of the picture's own
  // size so it lands on the same pixel grid about the same centre.
  const auto side = [](float extent, int parity) {
    int n = static_cast<int>(std::ceil(extent - 1e-3f));
    if ((n - parity) % 2 != 0) ++n;
    return n;
  };
  *boxWidth = side(w * c + h * sn, std::abs(width) % 2);
  *boxHeight = side(w * sn + h * c, std::abs(height) % 2);
  const float* v = p.box;
  char transform[240];
  std::snprintf(transform, sizeof transform, "translate(%g %g) rotate(%g) scale(%g %g) translate(%g %g)",
                *boxWidth / 2.f, *boxHeight / 2.f, degrees, width / v[2], height / v[3], -(v[0] + v[2] / 2),
                -(v[1] + v[3] / 2));
  char head[512];
  std::snprintf(head, sizeof head,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">"
                "<g transform=\"%s\">",
                *boxWidth, *boxHeight, *boxWidth, *boxHeight, transform);
  return svg.substr(0, p.open) + head + svg.substr(p.close + 1, p.end - p.close - 1) + "</g></svg>";
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path spritesFolder, size_t byteBudget)
    : renderer_(renderer), folder_(std::move(spritesFolder)), budget_(byteBudget) {
  // The software renderer's streaming textures lock onto their own pixels.
  SDL_RendererInfo info;
  readable_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
  DropJobs();
  for (auto& [key, e] : textures_) SDL_DestroyTexture(e.texture);
  textures_.clear();
  bytes_ = 0;
  partKey_.clear();
  moving_.clear();
}

void SpriteCache::Forget(const std::string& file) {
  // Baked tints are named after the file and a '#', tilts an '@', parts a '['.
  const std::string tinted = std::string(file).append(1, '#'), tilted = std::string(file).append(1, '@'),
                    parted = std::string(file).append(1, '[');
  for (auto it = jobs_.lower_bound(Key{file, std::numeric_limits<int>::min(), std::numeric_limits<int>::min()}); it != jobs_.end() && std::get<0>(it->first) == file;) {
    Free(it->second);
    it = jobs_.erase(it);
  }
  for (const std::string* name : {&file, &tinted, &tilted, &parted}) {
    auto it = textures_.lower_bound(Key{*name, std::numeric_limits<int>::min(), std::numeric_limits<int>::min()});
    while (it != textures_.end() &&
           (name == &file ? std::get<0>(it->first) == file : std::get<0>(it->first).starts_with(*name))) {
      bytes_ -= it->second.bytes;
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    }
  }
}

int SpriteCache::StepWidth(engine::Vec2 pixels, float aspect) {
  const float w = std::max(std::abs(pixels.x), std::abs(pixels.y) * (aspect > 0 ? aspect : 1.f));
  // The first step at least as wide; a size off a step by float error alone
  // stays on it.
  const float octaves = std::log2(std::max(w, 1.f) / kSmallestStep);
  const int step = std::max(0, static_cast<int>(std::ceil(octaves * kStepsPerOctave - 1e-3f)));
  const double width = std::round(kSmallestStep * std::exp2(static_cast<double>(step) / kStepsPerOctave));
  return std::clamp(static_cast<int>(width), kSmallestStep, kMaxSide);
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
  running_ = RasterWork{kRunningUnits};
  // A size a running picture left before it was made is not made.
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if (it->second.running && it->second.lastFrame + 2 < frame_) {
      Free(it->second);
      it = jobs_.erase(it);
    } else {
      ++it;
    }
  }
  // Pictures of a scene left behind go once the budget needs their room.
  if (bytes_ > budget_) Evict();
  // Sizes nobody asks for any more are forgotten now and then.
  if (frame_ % 64 == 0)
    std::erase_if(waiting_, [this](const auto& w) { return w.second.lastFrame + 2 < frame_; });
}

void SpriteCache::KeepWhole(const std::string& file) {
  if (wholeFiles_.insert(file).second) Forget(file);
}

void SpriteCache::Hold(const std::string& file) {
  for (auto it = textures_.lower_bound(Key{file, std::numeric_limits<int>::min(), std::numeric_limits<int>::min()});
       it != textures_.end() && std::get<0>(it->first).starts_with(file); ++it)
    it->second.heldFrame = frame_;
}

bool SpriteCache::IsOpaque(const std::string& file) const {
  const auto it = opaque_.find(file);
  return it != opaque_.end() && it->second;
}

size_t SpriteCache::BudgetFor(int width, int height) {
  const size_t screen = static_cast<size_t>(std::max(width, 1)) * static_cast<size_t>(std::max(height, 1)) * 4;
  // A background up to a third wider than the screen, the scene's pictures
  // and those it makes ahead to show later, and its particles' rasters,
  // which with only their parts that are not clear take up to a screen and
  // a half more at any size (they are drawn at sizes that grow with the
  // screen); never less than a small phone's.
  return std::max(screen * 11 / 4, size_t{4} << 20);
}

SpriteCache::Bytes SpriteCache::BytesByKind() const {
  Bytes b;
  for (const auto& [key, e] : textures_) {
    const std::string& name = std::get<0>(key);
    if (std::get<2>(key) <= 0) b.particles += e.bytes;
    else if (name.find('@') != std::string::npos) b.tilted += e.bytes;
    else if (name.find('[') != std::string::npos) b.parts += e.bytes;
    else if (name.find('#') != std::string::npos) b.tinted += e.bytes;
    else b.whole += e.bytes;
  }
  return b;
}

void SpriteCache::KeepOnlyThisFrame() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.lastFrame == frame_) {
      ++it;
      continue;
    }
    bytes_ -= it->second.bytes;
    SDL_DestroyTexture(it->second.texture);
    it = textures_.erase(it);
  }
  waiting_.clear();
  DropJobs();
  partKey_.clear();
  moving_.clear();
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
    return RasterOf(it->second, true);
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
  // A slow pulse or tween holds each size a few frames; it gets a new raster
  // at most every kRasterGapFrames, the one it settles at last.
  if (nearest && !Settled(key, file, lastExact_)) {
    Touch(*nearest);
    return RasterOf(*nearest, false);
  }
  if (nearest && !settling_) {
    // A picture that settled at a new size (a zoom's end) is made a step a
    // frame, its nearest raster standing in until it is there: a running
    // scene never spends a long frame on one, nor on many that settle at once.
    Touch(*nearest);
    const Raster standIn = RasterOf(*nearest, false);
    // Prepare makes it the usual way where it cannot be cut into bands.
    settling_ = true;
    const bool made = Prepare(file, pixels, running_);
    settling_ = false;
    if (!made) {
      if (auto job = jobs_.find(key); job != jobs_.end()) {
        job->second.running = true;
        job->second.lastFrame = frame_;
      }
      return standIn;
    }
    DropOtherSizes(file);
    if (auto it = textures_.find(key); it != textures_.end()) return RasterOf(it->second, true);
    return failed_.count(file) ? Raster{placeholder_, false} : standIn;
  }
  waiting_.erase(key);
  lastExact_[file] = frame_;
  // A picture begun band by band is made whole now that it is drawn.
  if (auto job = jobs_.find(key); job != jobs_.end()) {
    Free(job->second);
    jobs_.erase(job);
  }
  DropOtherSizes(file);
  return Rasterise(file, src, width, height, key);
}

void SpriteCache::DropOtherSizes(const std::string& file) {
  // Sizes of a picture that grew or shrank (a zoom, a tween) and are drawn
  // no more: the new size takes their place rather than sit beside them.
  // Sizes drawn in this frame or the last (the same picture drawn at two
  // sizes at once) stay.
  for (auto it = textures_.lower_bound(Key{file, 0, 0}); it != textures_.end() && std::get<0>(it->first) == file;) {
    if (std::get<2>(it->first) <= 0 || it->second.forScene || it->second.lastFrame + 1 >= frame_) {
      ++it;
      continue;
    }
    bytes_ -= it->second.bytes;
    SDL_DestroyTexture(it->second.texture);
    it = textures_.erase(it);
  }
}

bool SpriteCache::Settled(const Key& key, const std::string& file, const LastMade& made) {
  Waiting& w = waiting_[key];
  w.frames = w.lastFrame + 1 == frame_ ? w.frames + 1 : w.lastFrame == frame_ ? w.frames : 1;
  w.lastFrame = frame_;
  const auto last = made.find(file);
  const bool recent = last != made.end() && last->second + kRasterGapFrames > frame_;
  return w.frames >= kSettleFrames && !recent;
}

SpriteCache::Raster SpriteCache::FindTilted(const std::string& file, engine::Vec2 pixels, float degrees) {
  const Source& src = Load(file);
  if (src.svg.empty() || failed_.count(file)) return {};
  float turn = std::fmod(degrees, 360.f);
  if (turn < 0) turn += 360.f;
  const int steps = static_cast<int>(std::lround(360.f / kTiltStep));
  const int index = static_cast<int>(std::lround(turn / kTiltStep)) % steps;
  const auto side = [](float v) {
    return static_cast<int>(std::copysign(std::clamp(static_cast<int>(std::lround(std::abs(v))), 1, kMaxSide), v));
  };
  const int width = side(pixels.x), height = side(pixels.y);
  const Key key{file + '@' + std::to_string(index), width, height};
  ++clock_;
  if (auto it = textures_.find(key); it != textures_.end()) {
    Touch(it->second);
    return RasterOf(it->second, true);
  }
  // A tilt that held is made within the frame's share for settled sizes,
  // a large one band by band, while it is drawn turned the usual way.
  if (!Settled(key, file, lastTilted_) || !running_.Left()) return {};
  int boxWidth = 0, boxHeight = 0;
  const std::string text = SvgTiltedTo(src.svg, width, height, index * kTiltStep, &boxWidth, &boxHeight);
  if (text.empty() || boxWidth > kMaxSide || boxHeight > kMaxSide) return {};
  const size_t pixelsMade = static_cast<size_t>(boxWidth) * boxHeight;
  if (pixelsMade > kBandPixels) {
    auto job = jobs_.find(key);
    if (job == jobs_.end()) job = jobs_.emplace(key, Job{text, boxWidth, boxHeight}).first;
    Job& j = job->second;
    j.running = true;
    j.lastFrame = frame_;
    bool cut = true;
    while (cut && j.rows < j.height && running_.Left()) {
      const int before = j.rows;
      cut = AddBand(j);
      running_.Spend(kRasterUnits + static_cast<size_t>(j.rows - before) * j.width);
    }
    if (cut && (j.rows < j.height || !running_.Left())) return {};
    Raster r;
    if (cut && FinishJob(file, key, j, /*stretchedWhole=*/false, running_, &r) == PartState::Pending) return {};
    Free(j);
    jobs_.erase(job);
    waiting_.erase(key);
    lastTilted_[file] = frame_;
    // One that cannot be cut into bands is made the usual way.
    if (cut) return r.texture == placeholder_ ? Raster{} : r;
  }
  waiting_.erase(key);
  lastTilted_[file] = frame_;
  running_.Spend(kRasterUnits + pixelsMade);
  const Raster r = Rasterise(file, Source{text, 1.f}, boxWidth, boxHeight, key, /*stretch=*/false);
  return r.texture == placeholder_ ? Raster{} : r;
}

SpriteCache::Raster SpriteCache::FindTinted(const std::string& file, engine::Vec2 pixels, engine::Color tint) {
  const Source& src = Load(file);
  if (src.svg.empty() || failed_.count(file)) return {};
  const int width = std::clamp(static_cast<int>(std::lround(std::abs(pixels.x))), 1, kMaxSide);
  const int height = std::clamp(static_cast<int>(std::lround(std::abs(pixels.y))), 1, kMaxSide);
  const auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  const uint32_t rgb = byte(tint.r) << 16 | byte(tint.g) << 8 | byte(tint.b), alpha = byte(tint.a);
  char name[16];
  std::snprintf(name, sizeof name, "#%06X%02X", static_cast<unsigned>(rgb), static_cast<unsigned>(alpha));
  const Key key{file + name, width, height};
  ++clock_;
  if (auto it = textures_.find(key); it != textures_.end()) {
    Touch(it->second);
    return RasterOf(it->second, true);
  }
  // A tint on its way (a fade) gets none; a held one gets one, for a few
  // colours a picture.
  std::set<uint32_t>& tints = tintsOf_[file];
  const uint32_t rgba = rgb << 8 | alpha;
  // Held ones are made within the frame's share for settled sizes: a row
  // of buttons greyed at once is baked over a few frames, drawn tinted meanwhile.
  if ((!tints.count(rgba) && tints.size() >= kMaxBakedTints) || !Settled(key, file, lastTinted_) ||
      !running_.Left())
    return {};
  running_.Spend(kRasterUnits + static_cast<size_t>(width) * height);
  tints.insert(rgba);
  waiting_.erase(key);
  lastTinted_[file] = frame_;
  const Raster r = Rasterise(file, src, width, height, key, /*stretch=*/true, rgb, alpha);
  return r.texture == placeholder_ ? Raster{} : r;
}

SpriteCache::Raster SpriteCache::FindPart(const std::string& file, engine::Vec2 pixels, SDL_Rect part) {
  const Source& src = Load(file);
  if (src.svg.empty() || failed_.count(file) || moving_.count(file)) return {};
  const int width = std::max(1, static_cast<int>(std::lround(std::abs(pixels.x))));
  const int height = std::max(1, static_cast<int>(std::lround(std::abs(pixels.y))));
  if (part.w <= 0 || part.h <= 0 || part.w > kMaxSide || part.h > kMaxSide) return {};
  const Key key{PartName(file, part), width, height};
  ++clock_;
  if (auto it = textures_.find(key); it != textures_.end()) {
    Touch(it->second);
    partKey_[file] = key;
    return RasterOf(it->second, true);
  }
  // Another part of it a moment ago: it moves, or its size does.
  if (const auto last = partKey_.find(file); last != partKey_.end() && last->second != key) {
    moving_.insert(file);
    return {};
  }
  const std::string text = SvgPartOf(src.svg, width, height, part);
  if (text.empty()) return {};
  partKey_[file] = key;
  // One begun band by band is made whole now that it is drawn.
  if (auto job = jobs_.find(key); job != jobs_.end()) {
    Free(job->second);
    jobs_.erase(job);
  }
  // In the same bands as one made over several frames, so it has the same
  // pixels however it was made.
  SDL_Surface* surface = Stored(key, src, part.w, part.h);
  Job j{text, part.w, part.h};
  if (!surface && static_cast<size_t>(part.w) * part.h > kBandPixels) {
    while (j.rows < j.height && AddBand(j)) {
    }
    if (j.rows == j.height) surface = std::exchange(j.surface, nullptr);
    Free(j);
    Store(key, src, surface);
  }
  if (!surface) {
    surface = LoadSvg(text, part.w, part.h);
    Store(key, src, surface);
  }
  const bool scanned = j.rows == j.height && surface && surface->h == j.height;
  const Raster r = Finish(file, true, surface, key, /*stretchedWhole=*/false, 0xFFFFFF, 0xFF, scanned ? &j.scan : nullptr);
  if (r.texture == placeholder_) return {};
  // The part is all that shows: opaque, it hides what lies under it.
  opaque_[file] = r.opaque;
  return r;
}

std::string SpriteCache::PartName(const std::string& file, SDL_Rect part) {
  char name[96];
  std::snprintf(name, sizeof name, "[%d,%d,%d,%d", part.x, part.y, part.w, part.h);
  return file + name;
}

SpriteCache::PartState SpriteCache::PreparePart(const std::string& file, engine::Vec2 pixels, SDL_Rect part,
                                                RasterWork& work) {
  const Source& src = Load(file);
  if (src.svg.empty() || failed_.count(file) || moving_.count(file)) return PartState::Whole;
  if (part.w <= 0 || part.h <= 0 || part.w > kMaxSide || part.h > kMaxSide) return PartState::Whole;
  const int width = std::max(1, static_cast<int>(std::lround(std::abs(pixels.x))));
  const int height = std::max(1, static_cast<int>(std::lround(std::abs(pixels.y))));
  const Key key{PartName(file, part), width, height};
  if (auto it = textures_.find(key); it != textures_.end()) {
    Touch(it->second);
    partKey_[file] = key;
    return PartState::Ready;
  }
  if (const auto last = partKey_.find(file); last != partKey_.end() && last->second != key) {
    moving_.insert(file);
    return PartState::Whole;
  }
  if (!work.Left()) return PartState::Pending;
  auto job = jobs_.find(key);
  if (job == jobs_.end()) {
    std::string sized = SvgPartOf(src.svg, width, height, part);
    if (sized.empty()) return PartState::Whole;
    if (SDL_Surface* stored = Stored(key, src, part.w, part.h)) {
      partKey_[file] = key;
      ++clock_;
      const Raster r = Finish(file, true, stored, key, /*stretchedWhole=*/false, 0xFFFFFF);
      if (r.texture != placeholder_) opaque_[file] = r.opaque;
      work.Spend(kRasterUnits);
      return PartState::Ready;
    }
    job = jobs_.emplace(key, Job{std::move(sized), part.w, part.h}).first;
    partKey_[file] = key;
  }
  Job& j = job->second;
  while (j.rows < j.height && work.Left()) {
    const int before = j.rows;
    if (!AddBand(j)) {
      Free(j);
      jobs_.erase(job);
      moving_.insert(file);
      return PartState::Whole;
    }
    work.Spend(kRasterUnits + static_cast<size_t>(j.rows - before) * j.width);
  }
  if (j.rows < j.height || !work.Left()) return PartState::Pending;
  if (!j.texture) Store(key, src, j.surface);
  ++clock_;
  Raster r;
  if (FinishJob(file, key, j, /*stretchedWhole=*/false, work, &r) == PartState::Pending) return PartState::Pending;
  jobs_.erase(job);
  // The part is all that shows: opaque, it hides what lies under it.
  if (r.texture != placeholder_) opaque_[file] = r.opaque;
  return PartState::Ready;
}

SpriteCache::Raster SpriteCache::GetTurned(const std::string& file, float pixels, float degrees, engine::Color tint,
                                           int* side, int symmetry, bool made) {
  const Source& src = Load(file);
  // Steps too fine to see on something this small and this quick.
  const int step = std::clamp(static_cast<int>(std::lround(std::abs(pixels) / kTurnedSizeStep)), 1,
                              kMaxSide / kTurnedSizeStep);
  float turn = std::fmod(degrees, 360.f);
  if (turn < 0) turn += 360.f;
  // Turns a symmetry apart draw the same.
  const int turns = symmetry > 1 && kTurnSteps % symmetry == 0 ? kTurnSteps / symmetry : kTurnSteps;
  const int angleIndex = static_cast<int>(std::lround(turn / (360.f / kTurnSteps))) % turns;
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
    return RasterOf(it->second, baked);
  }
  if (made) return {};
  if (failed_.count(file)) return {placeholder_, false};
  const std::string turned = SvgTurnedTo(src.svg, *side, angleIndex * (360.f / kTurnSteps));
  if (turned.empty()) return {};  // drawn the usual way
  Source rotated{turned, 1.f};
  Raster r = Rasterise(file, rotated, *side, *side, key, /*stretch=*/false, baked ? rgb : 0xFFFFFF);
  KeepForScene(key);
  r.exact = baked && r.texture != placeholder_;
  return r;
}

SDL_Texture* SpriteCache::GetStepped(const std::string& file, engine::Vec2 pixels) {
  const Source& src = Load(file);
  const int width = StepWidth(pixels, src.aspect);
  const Key key{file, width, 0};
  ++clock_;
  if (auto it = textures_.find(key); it != textures_.end()) {
    Touch(it->second);
    return it->second.texture;
  }
  if (failed_.count(file)) return placeholder_;
  SDL_Texture* texture = Rasterise(file, src, width, 0, key).texture;
  KeepForScene(key);
  return texture;
}

void SpriteCache::KeepForScene(const Key& key) {
  ++particleRasterisations_;
  if (auto it = textures_.find(key); it != textures_.end()) it->second.forScene = true;
}

SpriteCache::Raster SpriteCache::Rasterise(const std::string& file, const Source& src, int width, int height,
                                           const Key& key, bool stretch, uint32_t tint, uint32_t alpha) {
  // Only plain pictures stretched to a size are stored.
  const bool plain = height > 0 && stretch && tint == 0xFFFFFF && alpha == 0xFF;
  SDL_Surface* surface = plain ? Stored(key, src, width, height) : nullptr;
  if (!surface && !src.svg.empty()) {
    // With a height the picture is stretched to exactly width x height; the
    // rasteriser itself only scales evenly.
    const std::string sized = height > 0 && stretch ? SvgStretchedTo(src.svg, width, height) : std::string();
    if (!sized.empty() && static_cast<size_t>(width) * height > kBandPixels) {
      // In the same bands as one made over several frames, so it has the
      // same pixels however it was made.
      Job j{sized, width, height};
      while (j.rows < height && AddBand(j)) {
      }
      if (j.rows == height) {
        if (plain) Store(key, src, j.surface);
        return Finish(file, true, std::exchange(j.surface, nullptr), key, stretch, tint, alpha, &j.scan);
      }
      Free(j);
    }
    // Height 0: the rasteriser keeps the picture's own aspect.
    if (!surface) surface = LoadSvg(sized.empty() ? src.svg : sized, width, sized.empty() ? 0 : height);
    if (plain && !sized.empty()) Store(key, src, surface);
  }
  return Finish(file, !src.svg.empty(), surface, key, height > 0 && stretch, tint, alpha);
}

SpriteCache::Key SpriteCache::ExactKey(const std::string& file, engine::Vec2 pixels) {
  return {file, std::clamp(static_cast<int>(std::lround(std::abs(pixels.x))), 1, kMaxSide),
          std::clamp(static_cast<int>(std::lround(std::abs(pixels.y))), 1, kMaxSide)};
}

void SpriteCache::KeepWhileSceneLasts(const std::string& file, engine::Vec2 pixels) {
  if (auto it = textures_.find(ExactKey(file, pixels)); it != textures_.end()) it->second.forScene = true;
}

bool SpriteCache::HasRaster(const std::string& file, engine::Vec2 pixels) const {
  return textures_.count(ExactKey(file, pixels)) > 0;
}

bool SpriteCache::HasExactRaster(const std::string& file) const {
  for (auto it = textures_.lower_bound(Key{file, 0, 0}); it != textures_.end() && std::get<0>(it->first) == file; ++it)
    if (std::get<2>(it->first) > 0) return true;
  return false;
}

bool SpriteCache::Prepare(const std::string& file, engine::Vec2 pixels, RasterWork& work) {
  const Source& src = Load(file);
  const int width = std::clamp(static_cast<int>(std::lround(std::abs(pixels.x))), 1, kMaxSide);
  const int height = std::clamp(static_cast<int>(std::lround(std::abs(pixels.y))), 1, kMaxSide);
  const Key key{file, width, height};
  if (auto it = textures_.find(key); it != textures_.end()) {
    Touch(it->second);
    return true;
  }
  if (failed_.count(file)) return true;
  if (!work.Left()) return false;
  auto job = jobs_.find(key);
  if (job == jobs_.end()) {
    const std::string sized = src.svg.empty() ? std::string() : SvgStretchedTo(src.svg, width, height);
    if (sized.empty()) {
      // Nothing to cut into bands: made whole, or its placeholder logged.
      Find(file, pixels);
      work.Spend(kRasterUnits);
      return true;
    }
    if (SDL_Surface* stored = Stored(key, src, width, height)) {
      lastExact_[file] = frame_;
      waiting_.erase(key);
      ++clock_;
      Finish(file, true, stored, key, /*stretchedWhole=*/true, 0xFFFFFF);
      work.Spend(kRasterUnits);
      return true;
    }
    job = jobs_.emplace(key, Job{sized, width, height}).first;
  }
  Job& j = job->second;
  while (j.rows < height && work.Left()) {
    const int before = j.rows;
    if (!AddBand(j)) {
      // Made whole instead, the usual way, which says why it cannot be.
      Free(j);
      jobs_.erase(job);
      Find(file, pixels);
      work.Spend(kRasterUnits);
      return true;
    }
    work.Spend(kRasterUnits + static_cast<size_t>(j.rows - before) * width);
  }
  if (j.rows < height || !work.Left()) return false;
  // The copy without alpha into its texture: a pass over its pixels, a few
  // bands a frame.
  if (!j.texture) Store(key, src, j.surface);
  ++clock_;
  Raster made;
  if (FinishJob(file, key, j, /*stretchedWhole=*/true, work, &made) == PartState::Pending) return false;
  jobs_.erase(job);
  lastExact_[file] = frame_;
  waiting_.erase(key);
  return true;
}

bool SpriteCache::AddBand(Job& j) {
  const int bandRows = std::max(1, static_cast<int>(kBandPixels / static_cast<size_t>(j.width)));
  const int rows = std::min(bandRows, j.height - j.rows);
  SDL_Surface* band = LoadSvg(SvgBandOf(j.sized, j.height, j.rows, rows), j.width, rows);
  if (band && !j.surface) j.surface = SDL_CreateRGBSurfaceWithFormat(0, j.width, j.height, 32, band->format->format);
  const bool fits = band && j.surface && band->format->format == j.surface->format->format && band->w == j.width &&
                    band->h == rows;
  if (fits)
    for (int y = 0; y < rows; ++y)
      std::memcpy(static_cast<Uint8*>(j.surface->pixels) + static_cast<size_t>(j.rows + y) * j.surface->pitch,
                  static_cast<const Uint8*>(band->pixels) + static_cast<size_t>(y) * band->pitch,
                  static_cast<size_t>(j.width) * 4);
  if (band) SDL_FreeSurface(band);
  if (!fits) return false;
  if (j.rows == 0) j.scan.Begin(j.surface, kSmallestSolid);
  j.rows += rows;
  j.scan.Read(j.surface, j.rows);
  return true;
}

SDL_Surface* SpriteCache::LoadSvg(const std::string& text, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  return surface;
}

void SpriteCache::UseStore(std::filesystem::path folder) { store_ = std::make_unique<RasterStore>(std::move(folder)); }

void SpriteCache::SaveStore() {
  if (store_ && store_->open()) store_->Save();
}

SDL_Surface* SpriteCache::Stored(const Key& key, const Source& src, int width, int height) {
  if (!store_ || !store_->open() || src.svg.empty()) return nullptr;
  return store_->Load(std::get<0>(key), std::get<1>(key), std::get<2>(key), width, height,
                      RasterStore::Hash(src.svg.data(), src.svg.size()));
}

void SpriteCache::Store(const Key& key, const Source& src, const SDL_Surface* surface) {
  if (store_ && store_->open() && surface && !src.svg.empty())
    store_->Keep(std::get<0>(key), std::get<1>(key), std::get<2>(key),
                  RasterStore::Hash(src.svg.data(), src.svg.size()), surface);
}

void SpriteCache::DropJobs() {
  for (auto& [key, j] : jobs_) Free(j);
  jobs_.clear();
}

void SpriteCache::Free(Job& j) {
  if (j.surface) SDL_FreeSurface(std::exchange(j.surface, nullptr));
  if (j.texture) SDL_DestroyTexture(std::exchange(j.texture, nullptr));
}

SpriteCache::Raster SpriteCache::Finish(const std::string& file, bool readable, SDL_Surface* surface, const Key& key,
                                        bool stretchedWhole, uint32_t tint, uint32_t alpha, const Scan* scan) {
  SDL_Texture* texture = nullptr;
  SDL_Rect kept{0, 0, 0, 0};
  SDL_Point whole{0, 0};
  SDL_Color color{0, 0, 0, 0};
  Scan::Result looks;
  std::string why = "it is not a plain name inside the sprites folder";
  if (IsSafeAssetName(file)) why = "it cannot be read from " + (folder_ / file).string();
  if (readable) {
    if (surface && !scan) {
      Scan whole;
      whole.Begin(surface, kSmallestSolid);
      whole.Read(surface, surface->h);
      looks = whole.Of(surface, kSmallestSolid);
    } else if (surface) {
      looks = scan->Of(surface, kSmallestSolid);
    }
    if (surface && stretchedWhole && alpha == 0xFF) opaque_[file] = looks.opaque;
    if (surface && (tint != 0xFFFFFF || alpha != 0xFF)) Tint(surface, tint, alpha);
    // A baked alpha needs the alpha channel, and leaves no pixel opaque.
    looks.opaque = looks.opaque && alpha == 0xFF;
    if (alpha != 0xFF) looks.solid = {0, 0, 0, 0};
    looks.uniform = looks.uniform && looks.opaque;
    if (surface && looks.uniform) {
      // One colour all over: a single pixel of it is all there is to keep.
      SDL_GetRGBA(*static_cast<const Uint32*>(surface->pixels), surface->format, &color.r, &color.g, &color.b,
                  &color.a);
      if (SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGB888)) {
        *static_cast<Uint32*>(dot->pixels) = SDL_MapRGB(dot->format, color.r, color.g, color.b);
        SDL_FreeSurface(surface);
        surface = dot;
        looks.solid = {0, 0, 1, 1};
        looks.content = {0, 0, 1, 1};
      } else {
        looks.uniform = false;
      }
    }
    if (surface && looks.opaque && surface->format->format != SDL_PIXELFORMAT_RGB888) {
      // Without an alpha channel an unblended copy onto the screen is a plain
      // copy of rows.
      if (SDL_Surface* plain = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0)) {
        SDL_FreeSurface(surface);
        surface = plain;
      }
    }
    // A raster keeps only its part that is not clear (a strip of confetti
    // fills a fifth of its square, the bed's blanket a third of its
    // rectangle); a turned particle's, copied unscaled, without the clear
    // pixel round it.
    const SDL_Rect held = surface && std::get<2>(key) != 0 && !keepWhole_ && !wholeFiles_.count(file)
                              ? HeldPart(looks.content, surface->w, surface->h, std::get<2>(key) < 0)
                              : SDL_Rect{0, 0, 0, 0};
    if (held.w > 0) {
      SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, held.w, held.h, 32, surface->format->format);
      SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
      if (part && SDL_BlitSurface(surface, &held, part, nullptr) == 0) {
        whole = {surface->w, surface->h};
        kept = held;
        SDL_FreeSurface(surface);
        surface = part;
      } else if (part) {
        SDL_FreeSurface(part);
      }
    }
    if (surface) {
      // Room first, so the old pictures are gone before the new one is copied.
      bytes_ += static_cast<size_t>(surface->w) * surface->h * 4;
      Evict();
      bytes_ -= static_cast<size_t>(surface->w) * surface->h * 4;
      texture = readable_ ? SDL_CreateTexture(renderer_, surface->format->format, SDL_TEXTUREACCESS_STREAMING,
                                              surface->w, surface->h)
                          : SDL_CreateTextureFromSurface(renderer_, surface);
      if (texture && readable_ && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
      }
      SDL_FreeSurface(surface);
    }
    if (!texture) why = std::string("it does not draw: ") + SDL_GetError();
  } else if (surface) {
    SDL_FreeSurface(surface);
  }
  if (!texture) {
    failed_.insert(file);
    engine::Log::Line("Sprite " + file + " shows as a magenta placeholder: " + why);
    return {placeholder_, false};
  }
  return Keep(key, texture, looks, color, kept, whole);
}

SDL_Rect SpriteCache::HeldPart(const SDL_Rect& content, int width, int height, bool tight) {
  if (content.w <= 0 || content.h <= 0) return {0, 0, 0, 0};
  const int margin = tight ? 0 : 1;
  const int left = std::max(0, content.x - margin), top = std::max(0, content.y - margin);
  const int right = std::min(width, content.x + content.w + margin);
  const int bottom = std::min(height, content.y + content.h + margin);
  if (right - left >= width && bottom - top >= height) return {0, 0, 0, 0};
  return {left, top, right - left, bottom - top};
}

SpriteCache::Raster SpriteCache::Keep(const Key& key, SDL_Texture* texture, const Scan::Result& looks, SDL_Color color,
                                      SDL_Rect held, SDL_Point whole) {
  ++rasterisations_;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  const size_t bytes = static_cast<size_t>(w) * h * 4;
  Entry& e = textures_[key] = {texture,      bytes,         clock_, frame_, looks.opaque, looks.content,
                               looks.solid, looks.uniform, color,  false,  held.w > 0};
  e.held = held;
  e.whole = whole;
  bytes_ += bytes;
  const Raster r = RasterOf(e, true);
  Evict();
  return r;
}

SpriteCache::PartState SpriteCache::FinishJob(const std::string& file, const Key& key, Job& j, bool stretchedWhole,
                                              RasterWork& work, Raster* made) {
  const size_t pixels = static_cast<size_t>(j.width) * j.height;
  const Scan::Result looks = j.scan.Of(j.surface, kSmallestSolid);
  const auto atOnce = [&] {
    if (j.texture) SDL_DestroyTexture(std::exchange(j.texture, nullptr));
    *made = Finish(file, true, std::exchange(j.surface, nullptr), key, stretchedWhole, 0xFFFFFF, 0xFF, &j.scan);
    work.Spend(pixels / 4);
    return PartState::Ready;
  };
  // A picture of a few bands, or of one colour (kept as one pixel), is
  // finished at once.
  if (!j.texture && (pixels <= 4 * kBandPixels || looks.uniform)) return atOnce();
  const Uint32 format = looks.opaque ? static_cast<Uint32>(SDL_PIXELFORMAT_RGB888) : j.surface->format->format;
  // Only its part that is not clear goes into the texture, as Finish keeps it.
  const SDL_Rect held = keepWhole_ || wholeFiles_.count(file) ? SDL_Rect{0, 0, 0, 0}
                                                                : HeldPart(looks.content, j.width, j.height, false);
  const SDL_Rect kept = held.w > 0 ? held : SDL_Rect{0, 0, j.width, j.height};
  const size_t keptPixels = static_cast<size_t>(kept.w) * kept.h;
  if (!j.texture) {
    // Room first, as Finish makes it.
    bytes_ += keptPixels * 4;
    Evict();
    bytes_ -= keptPixels * 4;
    j.texture = SDL_CreateTexture(renderer_, format,
                                  readable_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, kept.w, kept.h);
    if (!j.texture) return atOnce();
    j.copied = kept.y;
    work.Spend(kRasterUnits);
  }
  // Its rows go into the texture a few bands at a time, without their alpha
  // where it is opaque, as Finish copies them.
  const int stepRows = std::max(1, static_cast<int>(4 * kBandPixels / static_cast<size_t>(kept.w)));
  const Uint32 from = j.surface->format->format;
  const int end = kept.y + kept.h;
  while (j.copied < end && work.Left()) {
    const int rows = std::min(stepRows, end - j.copied);
    const SDL_Rect rect{0, j.copied - kept.y, kept.w, rows};
    const void* source = static_cast<const Uint8*>(j.surface->pixels) +
                         static_cast<size_t>(j.copied) * j.surface->pitch + static_cast<size_t>(kept.x) * 4;
    bool copied = false;
    void* target = nullptr;
    int pitch = 0;
    if (readable_ && SDL_LockTexture(j.texture, &rect, &target, &pitch) == 0) {
      copied = SDL_ConvertPixels(kept.w, rows, from, source, j.surface->pitch, format, target, pitch) == 0;
      SDL_UnlockTexture(j.texture);
    } else if (!readable_ && format == from) {
      copied = SDL_UpdateTexture(j.texture, &rect, source, j.surface->pitch) == 0;
    } else if (!readable_) {
      rowsCopy_.resize(keptPixels);
      copied = SDL_ConvertPixels(kept.w, rows, from, source, j.surface->pitch, format, rowsCopy_.data(),
                                 kept.w * 4) == 0 &&
               SDL_UpdateTexture(j.texture, &rect, rowsCopy_.data(), kept.w * 4) == 0;
    }
    if (!copied) return atOnce();
    j.copied += rows;
    work.Spend(static_cast<size_t>(rows) * kept.w / 4);
  }
  if (j.copied < end) return PartState::Pending;
  SDL_FreeSurface(std::exchange(j.surface, nullptr));
  if (stretchedWhole) opaque_[file] = looks.opaque;
  *made = Keep(key, std::exchange(j.texture, nullptr), looks, {0, 0, 0, 0}, held, {j.width, j.height});
  return PartState::Ready;
}

void SpriteCache::Touch(Entry& e) {
  e.lastUse = clock_;
  e.lastFrame = frame_;
}

void SpriteCache::Evict() {
  // Only what this frame and the last drew stays over the budget: a frame
  // that needs more than the budget costs memory, never rasterising its own
  // pictures again within the frame. The rest goes least recently used
  // first, a particle's rasters last: made ahead for the scene's effects,
  // one dropped would be rasterised again while the scene runs.
  while (bytes_ > budget_) {
    auto oldest = textures_.end();
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
      const Entry& e = it->second;
      if (std::max(e.lastFrame, e.heldFrame) + kKeepFrames >= frame_) continue;
      const Entry* o = oldest == textures_.end() ? nullptr : &oldest->second;
      if (!o || std::pair(e.forScene, e.lastUse) < std::pair(o->forScene, o->lastUse)) oldest = it;
    }
    if (oldest == textures_.end()) return;
    bytes_ -= oldest->second.bytes;
    SDL_DestroyTexture(oldest->second.texture);
    textures_.erase(oldest);
  }
}

}  // namespace app

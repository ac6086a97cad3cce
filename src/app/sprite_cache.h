#pragma once
// Sprites as textures, rasterised from their SVG at the size they are drawn,
// to the pixel, so the software renderer copies them without scaling (its
// scaled copies cost many times a plain one). A sprite whose size keeps
// changing (a pulse, a tween) is drawn scaled from the raster of it nearest in
// size until it has held one size for a few frames; particles, which come in
// many sizes at once, use rasters whose width is rounded up to a multiple of
// 32 pixels. The cache is held under a byte budget, dropping the least
// recently used. A missing or unreadable sprite draws as a magenta
// placeholder and is logged once.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/raster_store.h"
#include "engine/math.h"

namespace app {

// The SVG with its root's size set to width x height and its picture stretched
// to fill it; empty when it cannot be (no view box on the root).
std::string SvgStretchedTo(const std::string& svg, int width, int height);
// The part `part` (pixels from the top-left) of the SVG stretched to width x
// height, as an SVG of the part's size; empty without a view box.
std::string SvgPartOf(const std::string& svg, int width, int height, SDL_Rect part);
// The SVG turned by `degrees` clockwise about its centre in a square `side`
// pixels across that holds it at any turn; empty without a view box.
std::string SvgTurnedTo(const std::string& svg, int side, float degrees);
// The SVG stretched to width x height (negative: mirrored along that axis)
// and turned by `degrees` clockwise about its centre, in the smallest
// rectangle that holds it, whose size goes to boxWidth x boxHeight; empty
// without a view box.
std::string SvgTiltedTo(const std::string& svg, int width, int height, float degrees, int* boxWidth, int* boxHeight);

// The rows `top` to `top + rows` of a picture stretched to its whole
// `height` (SvgStretchedTo's output), as a picture `rows` pixels tall;
// empty without a view box.
std::string SvgBandOf(const std::string& stretched, int height, int top, int rows);

// What a frame may still spend making pictures, counted in pixels
// rasterised (the same on every machine), and the moment it stops at the
// latest (SDL's performance counter; 0: no such moment).
struct RasterWork {
  size_t units = 0;
  Uint64 deadline = 0;
  size_t spent = 0;
  bool Left() const { return units > 0 && (deadline == 0 || SDL_GetPerformanceCounter() < deadline); }
  void Spend(size_t u) {
    spent += u;
    units = u >= units ? 0 : units - u;
  }
};

class SpriteCache {
 public:
  // Rasters for many sizes are kSmallestStep pixels wide and up, in
  // kStepsPerOctave steps an octave.
  static constexpr int kSmallestStep = 8;
  static constexpr int kStepsPerOctave = 4;
  static constexpr int kMaxSide = 4096;
  // Frames a new size must hold before it gets its own raster: a quarter of
  // a second, longer than a pulse or a wiggle lingers at its peak.
  static constexpr int kSettleFrames = 15;
  // Frames between two new sizes of one picture.
  static constexpr uint64_t kRasterGapFrames = 30;
  static constexpr int kTurnSteps = 24;
  static constexpr int kTurnedSizeStep = 4;
  static constexpr size_t kMaxBakedTints = 16;
  // Frames after the one that drew it a picture is kept for whatever the
  // budget says: the next frame draws much what this one did.
  static constexpr uint64_t kKeepFrames = 1;
  // A picture is made in bands of rows of about this many pixels, so a
  // large one can be spread over frames.
  static constexpr size_t kBandPixels = size_t{1} << 18;
  // The work of one raster besides its pixels (reading its text, the
  // texture), in pixels.
  static constexpr size_t kRasterUnits = size_t{1} << 14;
  // What a frame spends at most making the sizes pictures settled at
  // while a scene runs: one step (a band, or its copy into the texture).
  static constexpr size_t kRunningUnits = kBandPixels / 2;

  // Steps of a steady turn that gets its own turned raster: a tilt this
  // close to the drawn one moves no edge by a fifth of a pixel on a picture
  // a screen across.
  static constexpr float kTiltStep = 0.05f;

  struct Raster {
    SDL_Texture* texture = nullptr;
    bool exact = false;   // the texture is exactly the size asked for
    bool opaque = false;  // every pixel of the texture is opaque: it may be copied unblended
    // The part of the texture that has any pixel that is not clear; a copy
    // of that part alone draws the same.
    SDL_Rect content{0, 0, 0, 0};
    // The largest rectangle of the texture whose pixels are all opaque (none
    // for pictures under kSmallestSolid pixels): copied unblended it shows
    // the same, and it hides whatever was drawn under it.
    SDL_Rect solid{0, 0, 0, 0};
    // Every pixel is this one opaque colour (a plain panel or fade layer):
    // the texture is a single pixel of it, to be drawn as a filled rectangle.
    bool uniform = false;
    SDL_Color uniformColor{0, 0, 0, 0};
    // The texture holds only the part `held` of the whole raster, which is
    // `whole` pixels: `content` (a turned particle's), or `content` with a
    // clear pixel round it, so a scaled or turned copy blends its edge with
    // the same clear pixels as the whole raster's. Rectangles of the raster
    // are in the whole raster's pixels; InTexture gives the texture's.
    bool cropped = false;
    SDL_Rect held{0, 0, 0, 0};
    SDL_Point whole{0, 0};
    SDL_Rect InTexture(SDL_Rect r) const {
      if (cropped) r.x -= held.x, r.y -= held.y;
      return r;
    }
    // The whole raster's size.
    SDL_Point Size() const {
      SDL_Point size = whole;
      if (!cropped) SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y);
      return size;
    }
  };
  static constexpr int kSmallestSolid = 96 * 96;

  SpriteCache(SDL_Renderer* renderer, std::filesystem::path spritesFolder, size_t byteBudget = size_t{256} << 20);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // A texture fit for drawing `file` over `pixels` (absolute size), exactly
  // that size when it can be. Never null while the renderer works: the
  // placeholder stands in for a bad file.
  Raster Find(const std::string& file, engine::Vec2 pixels);
  SDL_Texture* Get(const std::string& file, engine::Vec2 pixels) { return Find(file, pixels).texture; }
  // Makes the raster Find(file, pixels) draws at that exact size, a band of
  // rows at a time while `work` lasts, carrying on where the last call
  // stopped. True once it is made (or cannot be: its placeholder stands in).
  bool Prepare(const std::string& file, engine::Vec2 pixels, RasterWork& work);
  // The same for FindPart(file, pixels, part): Ready once it is made,
  // Pending while `work` ran out, Whole when the picture is drawn whole
  // (it moves, or its part cannot be cut), which Prepare then makes.
  enum class PartState { Ready, Pending, Whole };
  PartState PreparePart(const std::string& file, engine::Vec2 pixels, SDL_Rect part, RasterWork& work);
  // Keeps the raster Prepare(file, pixels) made as a particle's is: the
  // budget drops it only after the other pictures. A picture made ahead, to
  // be drawn later.
  void KeepWhileSceneLasts(const std::string& file, engine::Vec2 pixels);
  // Whether `file` has a raster stretched to exactly `pixels`.
  bool HasRaster(const std::string& file, engine::Vec2 pixels) const;
  // Whether `file` has a raster stretched to some size, which Find draws
  // from while its size moves.
  bool HasExactRaster(const std::string& file) const;
  // Pictures begun by Prepare and not finished.
  size_t unfinished() const { return jobs_.size(); }
  // The same from rasters a step wide (StepWidth), for things drawn at many
  // sizes, drawn scaled down; the budget drops these last.
  SDL_Texture* GetStepped(const std::string& file, engine::Vec2 pixels);
  // A small picture `pixels` wide turned by `degrees` clockwise, as a
  // square raster `side` pixels across to copy unscaled around its centre.
  // Sizes and turns come in steps, so a shower of confetti needs a few dozen
  // small rasters and no turned copies. The tint's colour is baked into the
  // raster (`exact` true: only its alpha is left to apply) for up to
  // kMaxBakedTints colours a picture. A picture that looks the same turned
  // by a `symmetry`th of a full turn needs that many times fewer turns. The
  // budget drops these last. Null when the picture cannot be turned.
  // `made`: only one made before, none made now (null when there is none).
  Raster GetTurned(const std::string& file, float pixels, float degrees, engine::Color tint, int* side,
                   int symmetry = 1, bool made = false);
  // A picture `pixels` big (negative along a mirrored axis) turned by
  // `degrees` clockwise, as a raster of its turned bounding box to copy
  // unturned around its centre. Only a turn and size held for kSettleFrames
  // frames gets one (at most one new one every kRasterGapFrames a picture);
  // until then, and when the picture cannot be turned, the texture is null and
  // the picture is drawn the usual way.
  Raster FindTilted(const std::string& file, engine::Vec2 pixels, float degrees);
  // `file` at `pixels` with `tint` (colour and alpha) baked in, to copy
  // untinted: a tinted copy costs the software renderer several times a
  // plain one (a greyed button). Only a tint and size held for kSettleFrames
  // frames gets one, for up to kMaxBakedTints tints a picture; until then
  // the texture is null and the picture is drawn tinted.
  Raster FindTinted(const std::string& file, engine::Vec2 pixels, engine::Color tint);
  // Only `part` (pixels from the top-left) of `file` drawn at `pixels`: the
  // part of a picture larger than the screen (a wide background) that is on
  // it, as a raster of that part alone, so its pixels are neither kept nor
  // rasterised past the screen's edges. The texture is null for a picture
  // that moves or changes size (its part was another one a moment ago): it
  // is drawn whole the usual way from then on, until the scene changes.
  Raster FindPart(const std::string& file, engine::Vec2 pixels, SDL_Rect part);
  // True once a raster of `file` stretched to its rectangle (or of the part
  // of it on the screen) has shown every pixel opaque: drawn over the whole
  // screen, it hides all drawn before it.
  bool IsOpaque(const std::string& file) const;
  // Starts a frame: sizes asked for in two frames in a row count as held.
  void NextFrame();
  // Keeps every raster of `file` (its sizes, parts, tilts and tints) past
  // the budget in this frame and the next, as if drawn: a picture the frame
  // has but does not draw (hidden under an opaque one, or under a loading
  // screen) is not dropped only to be rasterised again when it shows.
  void Hold(const std::string& file);
  // Bytes of rasters kept; pictures drawn in this frame or the last stay
  // even past it.
  void SetBudget(size_t bytes);
  size_t budget() const { return budget_; }
  // The budget in bytes for a screen this many pixels: a background a
  // little wider than the screen and the scene's pictures, which are
  // rasterised at the size they are drawn, so they grow with the screen.
  static size_t BudgetFor(int width, int height);
  // The picture's width / height; 1 when unknown.
  float Aspect(const std::string& file);
  bool IsPlaceholder(SDL_Texture* texture) const { return texture == placeholder_; }
  // With the software renderer rasters are kept where SDL_LockTexture reads
  // them: a picture can be re-scaled by hand.
  bool readable() const { return readable_; }
  // Keeps every raster whole, its clear pixels too, as it was rasterised
  // (to compare with one that keeps only its part that is not clear).
  void SetKeepWhole(bool whole) { keepWhole_ = whole; }
  // Keeps the rasters of `file` whole from now on (it is drawn as a fan of
  // triangles, which reads the texture across the whole rectangle); those
  // made before are let go.
  void KeepWhole(const std::string& file);

  // The raster width used for a picture of this aspect drawn at `pixels`
  // by GetStepped: the first step at least as wide.
  static int StepWidth(engine::Vec2 pixels, float aspect);

  // Bytes of the rasters kept (their textures' pixels).
  size_t bytes() const { return bytes_; }
  // The same by what they are drawn as.
  struct Bytes {
    size_t whole = 0;      // pictures at the size they are drawn
    size_t parts = 0;      // the parts on the screen of larger ones
    size_t particles = 0;  // turned and stepped rasters of particles
    size_t tinted = 0;
    size_t tilted = 0;
  };
  Bytes BytesByKind() const;
  size_t rasterisations() const { return rasterisations_; }
  // Those of them made for particles (GetTurned, GetStepped).
  size_t particleRasterisations() const { return particleRasterisations_; }
  size_t size() const { return textures_.size(); }
  void Clear();
  // Lets go of every raster not drawn since the last NextFrame(), those kept
  // for the scene included.
  void KeepOnlyThisFrame();
  // Lets go of every raster of `file` (its sizes, turns and baked tints).
  void Forget(const std::string& file);
  // Keeps the pictures of the first frame in `folder` for the next run and
  // reads them from there instead of rasterising, until SaveStore.
  void UseStore(std::filesystem::path folder);
  // The same with a store opened already (its prefetch perhaps under way).
  void UseStore(std::unique_ptr<RasterStore> store) { store_ = std::move(store); }
  // Once the first frame is shown: writes its pictures, and stores no more.
  void SaveStore();

 private:
  struct Source {
    std::string svg;  // the file's text; empty when unreadable
    float aspect = 1;
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    size_t bytes = 0;
    uint64_t lastUse = 0;
    uint64_t lastFrame = 0;
    bool opaque = false;
    SDL_Rect content{0, 0, 0, 0};
    SDL_Rect solid{0, 0, 0, 0};
    bool uniform = false;
    SDL_Color uniformColor{0, 0, 0, 0};
    bool forScene = false;  // a particle's or made ahead: the budget drops it after the rest
    bool cropped = false;
    uint64_t heldFrame = 0;  // the last frame Hold kept it
    SDL_Rect held{0, 0, 0, 0};  // as the Raster's
    SDL_Point whole{0, 0};
  };
  // A raster's file and size; stepped rasters have a height of 0, turned
  // ones -1 - their turn step. Tilted ones are named after the file, an '@'
  // and their tilt step, with their drawn size (negative where mirrored).
  using Key = std::tuple<std::string, int, int>;
  struct Waiting {
    uint64_t lastFrame = 0;
    int frames = 0;
  };
  // The key of `file` stretched to `pixels`.
  static Key ExactKey(const std::string& file, engine::Vec2 pixels);
  const Source& Load(const std::string& file);
  Raster Rasterise(const std::string& file, const Source& src, int width, int height, const Key& key,
                   bool stretch = true, uint32_t tint = 0xFFFFFF, uint32_t alpha = 0xFF);
  static SDL_Surface* LoadSvg(const std::string& text, int width, int height);
  // What Coverage finds of a picture, read a band of rows at a time as
  // they are made, top to bottom, so no frame reads a whole large picture.
  struct Scan {
    int rows = 0;  // read so far
    bool all = true, same = true;
    uint32_t corner = 0;
    int left = 0, right = -1, top = 0, bottom = -1;
    std::vector<int> whole, heights, stack;
    SDL_Rect blocks{0, 0, 0, 0};
    bool findSolid = false;
    void Begin(const SDL_Surface* s, int smallestSolid);
    void Read(const SDL_Surface* s, int to);  // rows [rows, to)
    struct Result {
      bool opaque = false, uniform = false;
      SDL_Rect content{0, 0, 0, 0}, solid{0, 0, 0, 0};
    };
    Result Of(const SDL_Surface* s, int smallestSolid) const;
  };
  struct Job;
  // Rasterises the job's next band into its surface, and reads its coverage;
  // false when it does not draw.
  static bool AddBand(Job& j);
  // The rasterised surface (taken; null when it did not draw) as the cache's
  // texture for `key`; `readable`: the file's text was there. `scan`: its
  // coverage read already (all its rows).
  Raster Finish(const std::string& file, bool readable, SDL_Surface* surface, const Key& key, bool stretchedWhole,
                uint32_t tint, uint32_t alpha = 0xFF, const Scan* scan = nullptr);
  // A job whose rows are all made, carried on within `work`: its texture
  // made, then its rows copied into it a few bands at a time. Ready once the
  // raster is in the cache (its placeholder, should it fail), Pending while
  // `work` ran out.
  PartState FinishJob(const std::string& file, const Key& key, Job& j, bool stretchedWhole, RasterWork& work,
                      Raster* made);
  // A texture just filled as the cache's raster for `key`.
  // `held`: the part of the raster (`whole` pixels) the texture holds when
  // it holds only a part.
  Raster Keep(const Key& key, SDL_Texture* texture, const Scan::Result& looks, SDL_Color color,
              SDL_Rect held = {0, 0, 0, 0}, SDL_Point whole = {0, 0});
  // The part of a raster `width` x `height` whose pixels outside `content`
  // are clear that its texture keeps: `content` with a clear pixel round it
  // (exactly `content` with `tight`); empty when that saves no pixel.
  static SDL_Rect HeldPart(const SDL_Rect& content, int width, int height, bool tight);
  void DropJobs();
  // The stored raster of `key` (a surface of width x height), if the store has it.
  SDL_Surface* Stored(const Key& key, const Source& src, int width, int height);
  // A raster of `key` just made from `src`, for the store.
  void Store(const Key& key, const Source& src, const SDL_Surface* surface);
  void Touch(Entry& e);
  Raster RasterOf(const Entry& e, bool exact) const {
    return {e.texture, exact, e.opaque, e.content, e.solid, e.uniform, e.uniformColor, e.cropped, e.held, e.whole};
  }
  // Counts one more frame of `key` asked for and not made; true once it has
  // been asked for kSettleFrames frames in a row and `file` made no new
  // raster in the last kRasterGapFrames.
  using LastMade = std::map<std::string, uint64_t, std::less<>>;
  bool Settled(const Key& key, const std::string& file, const LastMade& made);
  void Evict();
  // A particle's raster just made: the budget drops it after the others.
  void KeepForScene(const Key& key);
  // The name of the part `part` of `file`, for its key.
  static std::string PartName(const std::string& file, SDL_Rect part);
  // Lets go of the exact sizes of `file` drawn in neither this frame nor the last.
  void DropOtherSizes(const std::string& file);

  SDL_Renderer* renderer_;
  std::unique_ptr<RasterStore> store_;
  std::filesystem::path folder_;
  size_t budget_;
  size_t bytes_ = 0;
  size_t rasterisations_ = 0;
  size_t particleRasterisations_ = 0;
  uint64_t clock_ = 0;
  SDL_Texture* placeholder_ = nullptr;
  bool readable_ = false;
  bool keepWhole_ = false;
  std::set<std::string, std::less<>> wholeFiles_;  // KeepWhole's
  std::map<std::string, Source> sources_;
  uint64_t frame_ = 0;
  std::map<Key, Entry> textures_;
  std::map<Key, Waiting> waiting_;
  // A picture made band by band: its stretched text and the rows done.
  struct Job {
    std::string sized;
    int width = 0, height = 0;
    SDL_Surface* surface = nullptr;
    int rows = 0;
    Scan scan;
    // Once every row is made: the texture and the rows copied into it.
    SDL_Texture* texture = nullptr;
    int copied = 0;
    // Made for a size a running scene settled at, a step a frame (Find).
    bool running = false;
    uint64_t lastFrame = 0;
  };
  std::map<Key, Job> jobs_;  // exact sizes asked for but not made yet
  static void Free(Job& j);
  std::vector<uint32_t> rowsCopy_;  // rows on their way into a texture
  RasterWork running_;  // what this frame may still spend on settled sizes
  bool settling_ = false;  // making one of them
  LastMade lastExact_;   // frame of each picture's newest exact raster
  LastMade lastTilted_;  // and of its newest tilted one
  LastMade lastTinted_;  // and tinted one
  std::map<std::string, Key, std::less<>> partKey_;  // each picture's newest part
  std::set<std::string, std::less<>> moving_;  // pictures drawn whole, for they move
  std::set<std::string> failed_;    // logged already
  std::map<std::string, bool, std::less<>> opaque_;
  std::map<std::string, std::set<uint32_t>, std::less<>> tintsOf_;  // baked colours by picture (0xRRGGBB, or 0xRRGGBBAA for tinted)
};

}  // namespace app

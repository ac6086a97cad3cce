#pragma once
// Draws the engine's object tree with an SDL renderer: the game area of the
// viewport (the bars around it in the outline colour), images with their
// colour, alpha, turn, mirror, horizontal and radial fill, labels, particles
// and paint surfaces, in draw order.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/draw_list.h"
#include "app/sprite_cache.h"
#include "app/text_cache.h"
#include "app/viewport.h"
#include "engine/engine.h"

namespace app {

class Renderer {
 public:
  // Not owned. `assetsFolder` holds sprites/; `fontPath` the UI font.
  Renderer(SDL_Renderer* renderer, const std::filesystem::path& assetsFolder, std::string fontPath);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the whole target and draws the frame into the viewport's game
  // area; false when it drew nothing, so the screen keeps the last frame
  // (see catchingUp()).
  bool Draw(engine::Engine& engine, const Viewport& viewport);
  // Pictures a frame shows for the first time (a new scene, a loading
  // screen, a dialog) are made first, at most kFrameWorkUnits of them a
  // frame, and nothing is drawn until all are there: no frame of a switch is
  // long and nothing shows half drawn. While this holds, the game waits
  // too, so a scene starts where it was built.
  bool catchingUp() const { return holding_; }
  // Pixels' worth of pictures made in the last Draw (SpriteCache::Prepare's units).
  size_t workLastFrame() const { return workLastFrame_; }
  static constexpr size_t kFrameWorkUnits = size_t{1} << 19;
  void SetFrameWork(size_t units) { frameWorkUnits_ = units; }
  // A picture that keeps failing holds the screen no longer than this.
  static constexpr int kMostHeldFrames = 600;
  // Draws prepared items with their game pixels offset by `origin`.
  void DrawItems(const std::vector<DrawItem>& items, engine::Vec2 origin);

  // The game area of what was drawn last, as a new RGBA surface (caller frees);
  // null on failure with SDL's error in `error`.
  SDL_Surface* ReadGameArea(const Viewport& viewport, std::string* error) const;

  // Frames drawn each on its own, seconds apart (headless pictures): a
  // picture's rasters go as soon as the frame has drawn it for the last time,
  // so a frame holds little more than its largest picture at once.
  void SetOneFrameAtATime(bool on) { oneFrameAtATime_ = on; }
  // Off: a frame's share of picture making is counted in pixels only, never
  // cut short by the clock, so the same frames make the same pictures on a
  // fast machine and a loaded one (tests).
  void SetWorkByClock(bool on) { workByClock_ = on; }

  SpriteCache& sprites() { return sprites_; }
  TextCache& texts() { return texts_; }
  size_t itemsLastFrame() const { return items_.size(); }
  // Opaque rectangles of the last frame that hid what was drawn under them.
  size_t occludersLastFrame() const { return occluders_.size(); }

 private:
  size_t FirstVisible(const std::vector<DrawItem>& items) const;
  RasterWork FrameWork() const;
  // True when this frame's new pictures are not all made yet (it makes
  // some of them); the frame is then not drawn.
  bool HoldForPictures(const engine::Scene* scene, size_t first);
  // Makes the pictures and labels of items [from, to) within `work`; true
  // when all of them are there.
  // `firstSizeOnly`: a picture with a raster at any size needs no other.
  bool Prepare(const std::vector<DrawItem>& items, size_t from, size_t to, RasterWork& work,
               bool firstSizeOnly = false);
  // The opaque rectangles the items from `first` on draw (the largest few),
  // and the rasters found for them on the way.
  void FindOccluders(const std::vector<DrawItem>& items, size_t first, engine::Vec2 origin);
  // Whether an opaque rectangle drawn later hides the whole of the item.
  bool Hidden(const DrawItem& d, engine::Vec2 origin) const;
  // `dst` less the opaque rectangles drawn later than the item being drawn.
  void VisiblePieces(const SDL_Rect& dst, std::vector<SDL_Rect>& out);
  // Copies `src` of the raster to `dst`, the same size: only what later
  // opaque pictures leave to see, and its solid part unblended.
  void CopyVisible(const SpriteCache::Raster& raster, const SDL_Rect& src, const SDL_Rect& dst, engine::Color color);
  // An opaque picture that hides the whole game area.
  bool CoversGameArea(const DrawItem& d) const;
  // A sprite's size on the screen (fitted when it keeps its aspect).
  engine::Vec2 DrawnSize(const DrawItem& d);
  // The part of a sprite drawn upright at `size` that is on the screen, in
  // the raster's pixels, and where that part lands (`at`); false when the
  // sprite is not upright or all of it or none of it shows.
  bool VisiblePart(const DrawItem& d, engine::Vec2 size, engine::Vec2 origin, SDL_Rect* part, SDL_Rect* at) const;
  // A small square particle's turned raster; none for the others (`made`:
  // only one made before).
  SpriteCache::Raster TurnedParticle(const DrawItem& d, int* side, bool made = false);
  // The rasters of every look of the scene's particles, to make ahead.
  void PlanParticleRasters(engine::Engine& engine);
  // Makes the next of them within this many milliseconds.
  void WarmParticleRasters(Uint64 milliseconds);
  // Pictures the scene can show later (ListLaterPictures), to make ahead,
  // and the making of the next of them within a frame's share (all of it
  // under a loading screen).
  void PlanLaterPictures(engine::Engine& engine);
  void MakeLaterPictures(bool underCover);
  void DrawOne(const DrawItem& d, engine::Vec2 origin);
  // Whether the sprite is drawn from a raster with its tint baked in.
  bool DrawsTinted(const DrawItem& d, engine::Vec2 size) const;
  void DrawSprite(const DrawItem& d, engine::Vec2 origin);
  // `from` re-scaled by hand to `size` (negative: mirrored) in a texture of
  // the picture's own, kept while it is drawn; null where the renderer's
  // rasters cannot be read.
  SDL_Texture* ScaledByHand(const std::string& sprite, const SpriteCache::Raster& from, engine::Vec2 size);
  void DrawParticle(const DrawItem& d, engine::Vec2 origin);
  void DrawTextured(SDL_Texture* texture, const DrawItem& d, engine::Vec2 origin);
  // `size` is the picture's drawn size (negative where mirrored); the
  // raster's `exact` says the texture is exactly that many pixels.
  void DrawTextured(const SpriteCache::Raster& raster, const DrawItem& d, engine::Vec2 origin, engine::Vec2 size);
  // The raster unscaled and unturned, its centre at `center`.
  void CopyCentred(const SpriteCache::Raster& raster, engine::Vec2 center, engine::Color color);
  void SetBlend(const SpriteCache::Raster& raster, engine::Color color);
  void DrawTranslucentRect(engine::Color color, float x, float y, float w, float h);
  void DrawRadial(SDL_Texture* texture, const DrawItem& d, engine::Vec2 origin, engine::Vec2 size);
  void DrawText(const DrawItem& d, engine::Vec2 origin);
  void DrawPaint(const engine::PaintSurface& surface, const DrawItem& d, engine::Vec2 origin);
  // The surface's pixels as a texture `width` x `height` (its own size when 0).
  SDL_Texture* PaintTexture(const engine::PaintSurface& surface, int width, int height);
  // Lets go of paint and re-scaled textures not drawn for a second.
  void DropUnusedPaint();

  SDL_Renderer* renderer_;
  SpriteCache sprites_;
  TextCache texts_;
  SDL_Texture* white_ = nullptr;
  std::vector<DrawItem> items_;
  // An opaque rectangle on the screen and the item that draws it: what the
  // items before it draw there is never seen.
  struct Occluder {
    SDL_Rect rect;
    size_t item;
  };
  std::vector<Occluder> occluders_;
  std::vector<SpriteCache::Raster> found_;  // by item: the raster found ahead, if any
  size_t drawing_ = 0;                      // the item being drawn
  std::vector<SDL_Rect> pieces_, scratch_, rest_;
  engine::Vec2 gameArea_;  // of the frame being drawn; none until the first
  engine::Vec2 gameOrigin_;  // where it lies in the window
  struct PaintEntry {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0, height = 0;
    uint64_t lastFrame = 0;
  };
  // Keyed by the surface's handle slot and generation, so a new surface in a
  // reused slot never shows the old one's pixels.
  std::map<std::pair<uint32_t, uint32_t>, PaintEntry> paint_;
  // Each picture drawn at a size it has no raster of, re-scaled by hand.
  struct Resized {
    SDL_Texture* texture = nullptr;
    SDL_Texture* from = nullptr;  // compared, never read
    size_t made = 0;              // rasters made before it was scaled
    int width = 0, height = 0;
    Uint32 format = 0;
    bool flipX = false, flipY = false;
    uint64_t lastFrame = 0;
  };
  std::map<std::string, Resized, std::less<>> resized_;
  // Rows of one see-through colour, copied down a large see-through rectangle.
  static constexpr int kStripRows = 64;
  SDL_Texture* strip_ = nullptr;
  int stripWidth_ = 0;
  Uint32 stripColor_ = 0;
  std::vector<uint32_t> scaled_;  // a paint surface re-scaled to its drawn size
  std::vector<int> columns_;
  uint64_t frame_ = 0;
  const engine::Scene* scene_ = nullptr;  // drawn last; compared, never read
  std::string sceneName_;
  bool oneFrameAtATime_ = false;
  bool workByClock_ = true;
  bool shownAny_ = false;  // a frame has been drawn whole
  // Frames drawn of the current scene; its particles' looks are planned
  // again at this one.
  static constexpr uint64_t kReplanFrame = 30;
  uint64_t sceneFrames_ = 0;
  std::vector<ParticleLook> looks_;
  std::vector<DrawItem> warmJobs_;
  size_t warmNext_ = 0;
  std::vector<DrawItem> later_;
  size_t laterNext_ = 0;
  bool holding_ = false;
  int heldFrames_ = 0;
  size_t workLastFrame_ = 0;
  RasterWork frameWork_;  // what the frame being drawn may still spend making pictures
  size_t frameWorkUnits_ = kFrameWorkUnits;
  std::unordered_map<std::string_view, size_t> lastUse_;  // item index of each picture's last draw
};

// The colour and alpha the next draws of `texture` are multiplied by.
void SetTextureTint(SDL_Texture* texture, engine::Color color);

}  // namespace app

#include "app/display.h"

#include <SDL_image.h>

#include "app/asset_paths.h"
#include "app/start_marks.h"

namespace app {
namespace {

bool SavePng(SDL_Surface* surface, const std::filesystem::path& path, std::string* error) {
  if (IMG_SavePNG(surface, path.string().c_str()) == 0) return true;
  if (error) *error = "cannot save " + path.string() + ": " + IMG_GetError();
  return false;
}

}  // namespace

Display::~Display() {
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  StartMark("display-gone");
}

bool Display::OpenWindow(const Options& o, const std::filesystem::path& assets, std::string* error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Ambulance Crew", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                             flags);
  if (!window_) {
    *error = std::string("the window does not open: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  StartMark("sdl-window");
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (sdlRenderer_) {
    vsync_ = true;
  } else {
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdlRenderer_) {
    *error = std::string("no renderer for the window: ") + SDL_GetError();
    return false;
  }
  StartMark("sdl-renderer");
  renderer_ = std::make_unique<Renderer>(sdlRenderer_, assets, kFontPath);
  return true;
}

bool Display::OpenOffscreen(int width, int height, const std::filesystem::path& assets, std::string* error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // RGBA, the order a PNG is written in, so a picture is saved from here
  // without a copy.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface_) sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdlRenderer_) {
    *error = std::string("no software renderer: ") + SDL_GetError();
    return false;
  }
  renderer_ = std::make_unique<Renderer>(sdlRenderer_, assets, kFontPath);
  // Only pictures are drawn here, each frame on its own.
  renderer_->SetOneFrameAtATime(true);
  return true;
}

Viewport Display::CurrentViewport(engine::Vec2 headlessSize) const {
  if (!window_) return FitViewport(headlessSize, headlessSize);
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
  return FitViewport({static_cast<float>(w), static_cast<float>(h)}, {static_cast<float>(pw), static_cast<float>(ph)});
}

bool Display::Shoot(engine::Engine& engine, const Viewport& v, const std::filesystem::path& path, std::string* error) {
  // A picture shows the whole frame: a switch's pictures are all made first.
  while (!renderer_->Draw(engine, v)) {
  }
  bool ok = false;
  if (surface_ && !window_) {
    SDL_RenderFlush(sdlRenderer_);
    ok = SavePng(surface_, path, error);
    // Headless runs draw only their pictures, seconds apart: the next
    // picture rasterises again rather than keep every scene's.
    renderer_->sprites().Clear();
  } else if (SDL_Surface* s = renderer_->ReadGameArea(v, error)) {
    ok = SavePng(s, path, error);
    SDL_FreeSurface(s);
  }
  return ok;
}

}  // namespace app

#pragma once
// Where frames are drawn: the window, or a surface in memory for pictures.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/renderer.h"
#include "app/viewport.h"
#include "engine/engine.h"

namespace app {

class Display {
 public:
  Display() = default;
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool OpenWindow(const Options& o, const std::filesystem::path& assets, std::string* error);
  bool OpenOffscreen(int width, int height, const std::filesystem::path& assets, std::string* error);

  bool isOpen() const { return renderer_ != nullptr; }
  SDL_Window* window() const { return window_; }
  Renderer& renderer() { return *renderer_; }
  bool vsync() const { return vsync_; }

  // The window's game area now; headless, the picture's size.
  Viewport CurrentViewport(engine::Vec2 headlessSize) const;
  void Present() { SDL_RenderPresent(sdlRenderer_); }
  // Draws the frame and saves it as a PNG.
  bool Shoot(engine::Engine& engine, const Viewport& v, const std::filesystem::path& path, std::string* error);

 private:
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  bool vsync_ = false;
};

}  // namespace app

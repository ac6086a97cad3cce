#include "app/lost_display.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstring>
#include <utility>

namespace app {
namespace {

// Xlib's own types, by shape only: a handler takes the display and returns int.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

std::function<void()>& LastWords() {
  static std::function<void()> words;
  return words;
}

SetIoErrorHandler g_set = nullptr;
IoErrorHandler g_previous = nullptr;
bool g_installed = false;

int OnLostDisplay(void* display) {
  RunLostDisplayLastWords();
  // Xlib's own handler says so and exits; without one, Xlib exits itself.
  if (g_previous) return g_previous(display);
  return 0;
}

SetIoErrorHandler FindSetter() {
  // The library SDL opened, never a second copy of it.
  for (const char* name : {"libX11.so.6", "libX11.so"}) {
    if (void* lib = ::dlopen(name, RTLD_LAZY | RTLD_NOLOAD)) {
      void* sym = ::dlsym(lib, "XSetIOErrorHandler");
      ::dlclose(lib);
      if (sym) return reinterpret_cast<SetIoErrorHandler>(sym);
    }
  }
  return nullptr;
}

}  // namespace

void RunLostDisplayLastWords() {
  std::function<void()> words = std::exchange(LastWords(), nullptr);
  if (words) words();
}

void WatchForLostDisplay(std::function<void()> lastWords) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  if (!g_installed) {
    g_set = FindSetter();
    if (!g_set) return;
    g_previous = g_set(&OnLostDisplay);
    g_installed = true;
  }
  LastWords() = std::move(lastWords);
}

void StopWatchingForLostDisplay() {
  LastWords() = nullptr;
  if (!g_installed) return;
  g_set(g_previous);
  g_installed = false;
  g_previous = nullptr;
}

}  // namespace app

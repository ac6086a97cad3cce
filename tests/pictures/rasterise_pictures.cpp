// Rasterises every picture of a sprites folder (or the named ones) the way
// the game does, through SDL2_image's SVG rasteriser, at the picture's own
// size. Run under valgrind by ctest, it is the check that no picture makes
// the rasteriser read memory it never wrote; alone, that every picture draws.
//
//   rasterise_pictures FOLDER [FILE.svg ...]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Under valgrind each picture's errors are counted, so the report names the
// pictures at fault; without the header the run only passes or fails whole.
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define AC_COUNT_ERRORS() VALGRIND_COUNT_ERRORS
#else
#define AC_COUNT_ERRORS() 0u
#endif

namespace {

bool Rasterise(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (!in || !(text << in.rdbuf())) {
    std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
    return false;
  }
  const std::string svg = text.str();
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, 0, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!surface) {
    std::fprintf(stderr, "%s: does not draw: %s\n", path.c_str(), SDL_GetError());
    return false;
  }
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER [FILE.svg ...]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::vector<std::filesystem::path> pictures;
  for (int i = 2; i < argc; ++i) pictures.push_back(folder / argv[i]);
  if (pictures.empty()) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      if (entry.path().extension() == ".svg") pictures.push_back(entry.path());
    if (ec) {
      std::fprintf(stderr, "%s: %s\n", folder.c_str(), ec.message().c_str());
      return 2;
    }
    std::sort(pictures.begin(), pictures.end());
  }
  int failed = 0;
  for (const auto& p : pictures) {
    const unsigned before = AC_COUNT_ERRORS();
    if (!Rasterise(p)) {
      ++failed;
    } else if (const unsigned errors = AC_COUNT_ERRORS() - before) {
      std::fprintf(stderr, "%s: %u memory errors while rasterising\n", p.filename().c_str(), errors);
      ++failed;
    }
  }
  std::printf("%zu pictures rasterised, %d failed\n", pictures.size() - failed, failed);
  return failed ? 1 : 0;
}

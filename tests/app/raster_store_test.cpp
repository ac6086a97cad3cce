// The first frame's pictures kept on disk between runs: read back they show
// the same pixels, and a file that does not match is never trusted.
#include "app/raster_store.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "app/sprite_cache.h"
#include "engine/log.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

constexpr int kW = 64, kH = 48;
// Clear corners, so the raster keeps its alpha and is no single colour.
constexpr const char* kPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 30"><circle cx="20" cy="15" r="12" fill="#3a7"/>)"
    R"(<rect x="14" y="10" width="12" height="8" fill="#f80" opacity="0.6"/></svg>)";
constexpr const char* kOtherPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 30"><circle cx="20" cy="15" r="12" fill="#37a"/>)"
    R"(<rect x="14" y="10" width="12" height="8" fill="#f80" opacity="0.6"/></svg>)";

std::vector<char> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void WriteAll(const std::filesystem::path& p, const std::vector<char>& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Drawn whole, made a band at a time, drawn as a part; and drawn whole from
// a store that read its files ahead on a thread of its own.
enum class How { Find, Prepare, Part, Prefetched };

class AppRasterStore : public ::testing::TestWithParam<How> {
 protected:
  AppRasterStore() {
    engine::Log::SetEchoToStderr(false);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    SetPicture(kPicture);
  }
  ~AppRasterStore() override {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    engine::Log::SetEchoToStderr(true);
  }
  void SetPicture(const char* svg) { std::ofstream(sprites.path() / "pic.svg", std::ios::trunc) << svg; }

  // One run: the picture drawn once the chosen way (with the store when
  // `stored`), its pixels, and the store written as after the first frame.
  std::vector<uint32_t> Run(bool stored, int width = kW, app::SpriteCache::Raster* drawn = nullptr) {
    app::SpriteCache cache(sdl, sprites.path());
    // Whole, to read every pixel of what was stored.
    cache.SetKeepWhole(true);
    if (stored && GetParam() == How::Prefetched) {
      auto ahead = std::make_unique<app::RasterStore>(store());
      ahead->Prefetch();
      cache.UseStore(std::move(ahead));
    } else if (stored) {
      cache.UseStore(store());
    }
    app::SpriteCache::Raster r;
    const engine::Vec2 size{static_cast<float>(width), static_cast<float>(kH)};
    if (GetParam() == How::Find || GetParam() == How::Prefetched) {
      r = cache.Find("pic.svg", size);
    } else if (GetParam() == How::Prepare) {
      app::RasterWork work{size_t{1} << 30};
      EXPECT_TRUE(cache.Prepare("pic.svg", size, work));
      r = cache.Find("pic.svg", size);
    } else {
      app::RasterWork work{size_t{1} << 30};
      EXPECT_EQ(cache.PreparePart("pic.svg", size, {0, 0, width, kH}, work), app::SpriteCache::PartState::Ready);
      r = cache.FindPart("pic.svg", size, {0, 0, width, kH});
    }
    if (drawn) *drawn = r;
    SDL_Texture* t = r.texture;
    EXPECT_NE(t, nullptr);
    EXPECT_FALSE(cache.IsPlaceholder(t));
    std::vector<uint32_t> pixels;
    void* p = nullptr;
    int pitch = 0, w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    if (t && SDL_LockTexture(t, nullptr, &p, &pitch) == 0) {
      for (int y = 0; y < h; ++y)
        pixels.insert(pixels.end(), static_cast<const uint32_t*>(p) + y * pitch / 4,
                      static_cast<const uint32_t*>(p) + y * pitch / 4 + w);
      SDL_UnlockTexture(t);
    }
    cache.SaveStore();
    return pixels;
  }
  std::filesystem::path store() const { return data.path() / "rasters"; }
  std::filesystem::path File(int width = kW) const {
    // Parts are stored under their part's name.
    const std::string name = GetParam() == How::Part ? "pic.svg[0,0," + std::to_string(width) + ",48" : "pic.svg";
    return app::RasterStore(store()).FileOf(name, width, kH);
  }
  size_t Files() const {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(store())) n += e.is_regular_file();
    return n;
  }

  TempDir sprites, data;
  SDL_Surface* surface;
  SDL_Renderer* sdl;
};

// The first run rasterises and writes the file; the next reads it, and shows
// exactly the pixels the picture rasterises to. A file whose pixels were
// changed and its checksum with them is what the next run shows: it is read,
// not made again.
TEST_P(AppRasterStore, AStoredRasterShowsTheSamePixelsAndIsRead) {
  const std::vector<uint32_t> rasterised = Run(false);
  ASSERT_EQ(rasterised.size(), size_t{kW} * kH);
  EXPECT_EQ(Run(true), rasterised);  // no file yet
  ASSERT_TRUE(std::filesystem::exists(File()));
  EXPECT_EQ(std::filesystem::file_size(File()), app::RasterStore::kHeaderBytes + size_t{kW} * kH * 4);
  EXPECT_EQ(Run(true), rasterised);

  std::vector<char> bytes = ReadAll(File());
  std::memset(bytes.data() + app::RasterStore::kHeaderBytes, 0xFF, 4);  // a clear corner made white
  const uint64_t sum = app::RasterStore::Hash(bytes.data() + app::RasterStore::kHeaderBytes,
                                              bytes.size() - app::RasterStore::kHeaderBytes);
  std::memcpy(bytes.data() + 48, &sum, 8);
  WriteAll(File(), bytes);
  const std::vector<uint32_t> shown = Run(true);
  ASSERT_EQ(shown.size(), rasterised.size());
  EXPECT_NE(shown.front(), rasterised.front());
  EXPECT_TRUE(std::equal(shown.begin() + 1, shown.end(), rasterised.begin() + 1));
}

// A first frame at another size keeps only its own raster: the folder never
// grows with the sizes a window had.
TEST_P(AppRasterStore, OnlyTheLastFirstFramesRastersStay) {
  Run(true);
  std::ofstream(store() / "0123456789abcdef.raster.tmp42") << "left by a run that stopped";
  Run(true, kW + 10);
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_TRUE(std::filesystem::exists(File(kW + 10)));
  EXPECT_EQ(Files(), 1u);
}

// A damaged, short or stale file is ignored: the picture is rasterised, and
// the file is written again as a clean run writes it.
TEST_P(AppRasterStore, AFileThatDoesNotMatchIsRasterisedAndRewritten) {
  struct Case {
    const char* what;
    std::function<void(std::vector<char>&)> spoil;
    bool pictureChanged = false;
  };
  auto at = [](size_t offset, char value) { return [=](std::vector<char>& b) { b[offset] = value; }; };
  const std::vector<Case> cases = {
      {"empty", [](std::vector<char>& b) { b.clear(); }},
      {"cut in its header", [](std::vector<char>& b) { b.resize(20); }},
      {"cut in its pixels", [](std::vector<char>& b) { b.resize(b.size() - 5); }},
      {"longer than its pixels", [](std::vector<char>& b) { b.push_back(0); }},
      {"wrong magic", at(0, 'X')},
      {"wrong version", at(8, 9)},
      {"wrong width", at(12, kW + 1)},
      {"wrong height", at(16, kH - 1)},
      {"unknown pixel format", at(20, 0x55)},
      {"a huge length", at(47, 0x7F)},
      {"checksum mismatch", at(app::RasterStore::kHeaderBytes + 200, 0x13)},
      {"picture changed", [](std::vector<char>&) {}, true},
  };
  SetPicture(kPicture);
  Run(true);
  const std::vector<char> clean = ReadAll(File());
  SetPicture(kOtherPicture);
  const std::vector<uint32_t> other = Run(false);
  Run(true);
  const std::vector<char> cleanOther = ReadAll(File());
  SetPicture(kPicture);
  const std::vector<uint32_t> rasterised = Run(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetPicture(kPicture);
    Run(true);
    std::vector<char> bytes = ReadAll(File());
    c.spoil(bytes);
    WriteAll(File(), bytes);
    if (c.pictureChanged) SetPicture(kOtherPicture);
    EXPECT_EQ(Run(true), c.pictureChanged ? other : rasterised);
    EXPECT_EQ(ReadAll(File()), c.pictureChanged ? cleanOther : clean);
  }
}

// A store that read its files ahead draws from what it read: the file may
// be gone by the time the frame asks for it, and is not made again.
using AppRasterStoreAhead = AppRasterStore;

TEST_P(AppRasterStoreAhead, ARasterReadAheadIsDrawnFromWhatWasRead) {
  Run(true);  // writes the file
  app::SpriteCache cache(sdl, sprites.path());
  auto ahead = std::make_unique<app::RasterStore>(store());
  ahead->Prefetch();
  app::RasterStore* kept = ahead.get();
  cache.UseStore(std::move(ahead));
  // Load waits for the reading; the file goes once it is read.
  EXPECT_EQ(kept->Load("other.svg", 1, 1, 1, 1, 0), nullptr);
  ASSERT_TRUE(std::filesystem::remove(File()));
  EXPECT_FALSE(cache.IsPlaceholder(cache.Get("pic.svg", {kW, kH})));
  cache.SaveStore();
  EXPECT_FALSE(std::filesystem::exists(File()));  // read, so not written again
}

INSTANTIATE_TEST_SUITE_P(Ahead, AppRasterStoreAhead, ::testing::Values(How::Prefetched));

bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// An opaque picture goes to disk as the cache draws it, without its alpha
// channel, so reading it back converts nothing; it shows the same pixels and
// the renderer sees it as before (opaque, solid where it was). A picture of
// one colour keeps its alpha on disk and is still kept as one pixel.
TEST_P(AppRasterStore, AnOpaquePictureIsStoredAsItIsDrawn) {
  struct Case {
    const char* what;
    const char* svg;
    int width;
    bool alpha;  // on disk
  };
  constexpr const char* kOpaque =
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 30"><rect width="40" height="30" fill="#3a7"/>)"
      R"(<circle cx="20" cy="15" r="8" fill="#f80"/></svg>)";
  constexpr const char* kOneColour =
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 30"><rect width="40" height="30" fill="#3a7"/></svg>)";
  // 200 x 48 is large enough to have a solid part, 64 x 48 is not.
  const Case cases[] = {
      {"opaque, large", kOpaque, 200, false},
      {"opaque, small", kOpaque, kW, false},
      {"one colour", kOneColour, 200, true},
      {"with clear parts", kPicture, 200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetPicture(c.svg);
    app::SpriteCache::Raster made, read;
    const std::vector<uint32_t> rasterised = Run(false, c.width, &made);
    Run(true, c.width);
    const std::vector<char> bytes = ReadAll(File(c.width));
    ASSERT_GE(bytes.size(), app::RasterStore::kHeaderBytes);
    Uint32 format = 0;
    std::memcpy(&format, bytes.data() + 20, 4);
    EXPECT_EQ(SDL_ISPIXELFORMAT_ALPHA(format), c.alpha) << SDL_GetPixelFormatName(format);
    EXPECT_EQ(Run(true, c.width, &read), rasterised);
    EXPECT_EQ(read.opaque, made.opaque);
    EXPECT_EQ(read.uniform, made.uniform);
    EXPECT_TRUE(Same(read.content, made.content));
    EXPECT_TRUE(Same(read.solid, made.solid));
    EXPECT_EQ(ReadAll(File(c.width)), bytes);  // read, not made and written again
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, AppRasterStore,
                         ::testing::Values(How::Find, How::Prepare, How::Part, How::Prefetched),
                         [](const auto& info) {
                           return std::string(info.param == How::Find         ? "Find"
                                              : info.param == How::Prepare    ? "Prepare"
                                              : info.param == How::Prefetched ? "Prefetched"
                                                                              : "Part");
                         });

}  // namespace

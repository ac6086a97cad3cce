#pragma once
// The first frame's pictures kept on disk from the last run, so the next
// start copies them instead of rasterising. Each raster is one small file
// named after its picture and size, with a header (magic, version, size,
// pixel format, the hash of the picture's text, length, checksum); a file
// that does not match in every field is ignored and made again. An opaque
// raster is kept as the cache draws it, without its alpha channel. Rasters are
// kept only until the first frame is shown, then written (each to a
// temporary file renamed into place), and every other file of the folder
// goes: it holds no more than one frame's pictures.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>
#ifndef AC_NO_THREADS
#include <thread>
#endif

namespace app {

class RasterStore {
 public:
  static constexpr uint32_t kVersion = 2;
  // Bytes of a file's header.
  static constexpr size_t kHeaderBytes = 64;

  // Off (nothing read, nothing written) when `folder` is empty.
  explicit RasterStore(std::filesystem::path folder);
  ~RasterStore();
  RasterStore(const RasterStore&) = delete;
  RasterStore& operator=(const RasterStore&) = delete;

  // The raster stored for `name` drawn at keyWidth x keyHeight, a surface of
  // width x height made from a picture whose text hashes to `source`; null
  // when there is none or it does not match. An opaque picture comes without
  // its alpha channel, as the cache draws it. The caller owns the surface;
  // its pixels are the file's own pages, mapped until Save or the store goes,
  // so it is used (copied into a texture) and freed before then.
  SDL_Surface* Load(const std::string& name, int keyWidth, int keyHeight, int width, int height, uint64_t source);
  // Reads the folder's rasters (the last run's first frame) on a thread of
  // their own: each file's pages mapped and its pixels checked against its
  // checksum, ready for Load. Started before the window opens, it runs
  // while the display starts; Load waits for it.
  void Prefetch();
  // A copy of a raster just made, written by Save.
  void Keep(const std::string& name, int keyWidth, int keyHeight, uint64_t source, const SDL_Surface* surface);
  // Writes what was kept, removes the folder's other rasters and stops:
  // neither Load nor Keep does anything after it.
  void Save();
  bool open() const { return open_; }

  // A fast 64-bit hash of the bytes.
  static uint64_t Hash(const void* data, size_t size, uint64_t seed = 0);
  // The file that holds `name` drawn at keyWidth x keyHeight.
  std::filesystem::path FileOf(const std::string& name, int keyWidth, int keyHeight) const;

 private:
  std::filesystem::path folder_;
  bool open_ = false;
  std::set<std::string> used_;  // file names read this run
  struct Kept {
    uint64_t nameHash = 0, source = 0;
    SDL_Surface* surface = nullptr;
  };
  std::map<std::string, Kept> kept_;  // by file name
  struct Mapped {
    void* data = nullptr;
    size_t size = 0;
  };
  std::vector<Mapped> mapped_;  // the files Load read
  void Unmap();
  struct Header;
  // A file mapped whole, its header, magic, version, size and checksum
  // checked; false (nothing mapped) when any of them is wrong.
  static bool MapChecked(const std::filesystem::path& path, Header* header, Mapped* mapped);
  struct Fetched;
  std::map<std::string, Fetched> fetched_;  // by file name, until Load takes it
  bool prefetched_ = false;
#ifndef AC_NO_THREADS
  std::thread prefetch_;
#endif
  // Waits for the prefetch to end; `drop`: lets go of what no Load took.
  void EndPrefetch(bool drop);
};

}  // namespace app

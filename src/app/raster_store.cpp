/*
 * Keeps pixel rasters on disk between runs, one file per name and key size, and hands them back as
 * SDL surfaces over memory-mapped file pages. Prefetch maps and checks files, on a thread unless
 * AC_NO_THREADS is set; Load joins that thread, then takes a fetched mapping or maps the file
 * itself. Keep collects copies in memory, and Save writes them and deletes the rasters whose names
 * were neither loaded nor kept. The thread fills fetched_ without a lock, so EndPrefetch must come
 * before other code touches that map. Surfaces from Load must be freed before Save or the
 * destructor, since both unmap their pixels.
 */
#include "app/raster_store.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

namespace app {
namespace {

constexpr char kMagic[8] = {'A', 'C', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr const char* kSuffix = ".raster";
constexpr int kMaxSide = 4096;

// At most this many files, of at most this many bytes in all, are read ahead.
constexpr size_t kMostPrefetched = 64;
constexpr uint64_t kMostPrefetchedBytes = uint64_t{96} << 20;

// Formats the rasteriser gives and the cache keeps: four bytes a pixel.
bool KnownFormat(uint32_t f) {
  return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_ABGR8888 || f == SDL_PIXELFORMAT_RGBA8888 ||
         f == SDL_PIXELFORMAT_BGRA8888 || f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_BGR888;
}

// The newline and 'x' keep the parts apart: "a" at 12x5 hashes "a\n12x5". The result names the
// file and is also stored in its header.
uint64_t NameHash(const std::string& name, int w, int h) {
  const std::string text = name + '\n' + std::to_string(w) + 'x' + std::to_string(h);
  return RasterStore::Hash(text.data(), text.size(), 0x9E3779B97F4A7C15ull);
}

// The surface's pixels as one run of rows, as they are on disk.
std::string Rows(const SDL_Surface* s) {
  // Copies row by row because a surface's pitch may exceed w * 4; the padding is dropped, so the
  // size is exactly w * h * 4, as MapChecked demands and Load's pitch assumes.
  std::string rows;
  rows.reserve(static_cast<size_t>(s->w) * s->h * 4);
  for (int y = 0; y < s->h; ++y)
    rows.append(static_cast<const char*>(s->pixels) + static_cast<size_t>(y) * s->pitch, static_cast<size_t>(s->w) * 4);
  return rows;
}

// Whether every pixel of `s` is opaque, and whether they are all one.
void Looks(const SDL_Surface* s, bool* opaque, bool* uniform) {
  const Uint32 amask = s->format->Amask;
  *opaque = true;
  *uniform = true;
  const Uint32 first = s->w > 0 && s->h > 0 ? *static_cast<const Uint32*>(s->pixels) : 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] & amask) != amask) *opaque = false;
      if (row[x] != first) *uniform = false;
    }
    // Once both answers are false no later pixel can change them.
    if (!*opaque && !*uniform) return;
  }
}

// A raster as the cache draws it from: an opaque picture of more than one
// colour without its alpha channel, so reading it back converts nothing.
// One of a single colour keeps its alpha, so the cache still sees one colour
// (and keeps one pixel of it). Takes `s`.
SDL_Surface* DrawnForm(SDL_Surface* s) {
  if (!s->format->Amask || SDL_LockSurface(s) != 0) return s;
  bool opaque = false, uniform = false;
  Looks(s, &opaque, &uniform);
  SDL_UnlockSurface(s);
  if (!opaque || uniform) return s;
  // RGB888 still takes four bytes a pixel in SDL, so Rows and the length in the header hold for it
  // too.
  SDL_Surface* plain = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
  if (!plain) return s;
  SDL_FreeSurface(s);
  return plain;
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

// Written to disk as raw bytes: 8 + 4 * 4 + 5 * 8 = 64, with no padding. A change of layout or
// meaning needs a new kVersion, or old files would be misread.
struct RasterStore::Header {
  char magic[8];
  uint32_t version, width, height, format;
  uint64_t nameHash, source, length, checksum, unused;
};

struct RasterStore::Fetched {
  Header header;
  Mapped mapped;
};

RasterStore::RasterStore(std::filesystem::path folder) : folder_(std::move(folder)) {
  if (folder_.empty()) return;
  std::error_code ec;
  // Creates only the last level of the path; if its parent does not exist the store stays off.
  std::filesystem::create_directory(folder_, ec);
  open_ = std::filesystem::is_directory(folder_, ec);
}

// The thread uses this object's members, so it is joined before anything is released. Surfaces
// still in kept_ were never saved and are dropped unwritten.
RasterStore::~RasterStore() {
  EndPrefetch(true);
  for (auto& [file, k] : kept_) SDL_FreeSurface(k.surface);
  Unmap();
}

void RasterStore::Prefetch() {
  if (!open_ || std::exchange(prefetched_, true)) return;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end && files.size() < kMostPrefetched;
       it.increment(ec))
    if (it->path().extension() == kSuffix) files.push_back(it->path());
  // The list is captured by value because the thread outlives this call.
  const auto read = [this, files] {
    uint64_t bytes = 0;
    for (const std::filesystem::path& file : files) {
      Fetched f;
      if (!MapChecked(file, &f.header, &f.mapped)) continue;
      bytes += f.mapped.size;
      fetched_[file.filename().string()] = f;
      if (bytes >= kMostPrefetchedBytes) break;
    }
  };
#ifdef AC_NO_THREADS
  read();
#else
  prefetch_ = std::thread(read);
#endif
}

void RasterStore::EndPrefetch(bool drop) {
#ifndef AC_NO_THREADS
  // A joined thread is no longer joinable, so every later Load passes straight through.
  if (prefetch_.joinable()) prefetch_.join();
#endif
  if (!drop) return;
  for (const auto& [file, f] : fetched_) munmap(f.mapped.data, f.mapped.size);
  fetched_.clear();
}

bool RasterStore::MapChecked(const std::filesystem::path& path, Header* header, Mapped* mapped) {
  static_assert(sizeof(Header) == kHeaderBytes);
  Fd in{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  struct stat st {};
  Header& h = *header;
  if (in.fd < 0 || fstat(in.fd, &st) != 0 || pread(in.fd, &h, sizeof h, 0) != static_cast<ssize_t>(sizeof h))
    return false;
  // Nothing may follow the pixels.
  const uint64_t length = static_cast<uint64_t>(h.width) * h.height * 4;
  // The sides are bounded and the length is computed in 64 bits, so it cannot overflow. A 100x50
  // raster needs length 20000 and a file of exactly 20064 bytes.
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion || h.width == 0 || h.height == 0 ||
      h.width > static_cast<uint32_t>(kMaxSide) || h.height > static_cast<uint32_t>(kMaxSide) || !KnownFormat(h.format) || h.length != length ||
      static_cast<uint64_t>(st.st_size) != sizeof h + length)
    return false;
  // The file's pages themselves, read in at once: no copy, nothing cleared.
  const size_t size = static_cast<size_t>(st.st_size);
  // A private mapping: writing to the surface's pixels changes memory, never the file. It also
  // stays valid after the descriptor closes on return.
  void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_POPULATE, in.fd, 0);
  if (data == MAP_FAILED) return false;
  // The pixels must be the ones written.
  if (Hash(static_cast<const Uint8*>(data) + sizeof h, length) != h.checksum) {
    munmap(data, size);
    return false;
  }
  *mapped = {data, size};
  return true;
}

void RasterStore::Unmap() {
  for (const Mapped& m : mapped_) munmap(m.data, m.size);
  mapped_.clear();
}

// Takes eight bytes at a time in the machine's byte order, then the rest singly: 20 bytes are two
// words and four single bytes. The results are stored in file names and headers, so changing the
// arithmetic makes existing files useless.
uint64_t RasterStore::Hash(const void* data, size_t size, uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = seed ^ (size * 0xFF51AFD7ED558CCDull);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x100000001B3ull;
    h ^= h >> 32;
  }
  for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

std::filesystem::path RasterStore::FileOf(const std::string& name, int keyWidth, int keyHeight) const {
  char file[32];
  // Sixteen hex digits, seven characters of suffix and the terminator make 24 bytes, within the
  // buffer.
  std::snprintf(file, sizeof file, "%016llx%s", static_cast<unsigned long long>(NameHash(name, keyWidth, keyHeight)),
                kSuffix);
  return folder_ / file;
}

SDL_Surface* RasterStore::Load(const std::string& name, int keyWidth, int keyHeight, int width, int height,
                               uint64_t source) {
  if (!open_ || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  EndPrefetch(false);
  const std::filesystem::path path = FileOf(name, keyWidth, keyHeight);
  const std::string file = path.filename().string();
  // Recorded before the lookup, so Save's sweep spares this name even when the load fails.
  used_.insert(file);
  Fetched f;
  if (auto it = fetched_.find(file); it != fetched_.end()) {
    f = it->second;
    // Ownership of the mapping moves to this call; left in the map, it would be unmapped a second
    // time by EndPrefetch.
    fetched_.erase(it);
  } else if (!MapChecked(path, &f.header, &f.mapped)) {
    return nullptr;
  }
  const Header& h = f.header;
  SDL_Surface* s = h.width == static_cast<uint32_t>(width) && h.height == static_cast<uint32_t>(height) &&
                           h.nameHash == NameHash(name, keyWidth, keyHeight) && h.source == source
                       ? SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Uint8*>(f.mapped.data) + sizeof h, width,
                                                            height, 32, width * 4, h.format)
                       : nullptr;
  if (!s) {
    munmap(f.mapped.data, f.mapped.size);
    return nullptr;
  }
  // SDL does not free pixels it was handed, so the mapping is kept here for Unmap to release.
  mapped_.push_back(f.mapped);
  return s;
}

void RasterStore::Keep(const std::string& name, int keyWidth, int keyHeight, uint64_t source,
                       const SDL_Surface* surface) {
  if (!open_ || !surface || surface->format->BytesPerPixel != 4 || !KnownFormat(surface->format->format)) return;
  const std::string file = FileOf(name, keyWidth, keyHeight).filename().string();
  SDL_Surface* copy = SDL_DuplicateSurface(const_cast<SDL_Surface*>(surface));
  if (!copy) return;
  // Reached only once the copy exists, so a failed duplicate leaves an earlier raster of the same
  // name in place.
  Kept& k = kept_[file];
  if (k.surface) SDL_FreeSurface(k.surface);
  k = {NameHash(name, keyWidth, keyHeight), source, copy};
  used_.insert(file);
}

void RasterStore::Save() {
  if (!open_) return;
  open_ = false;
  EndPrefetch(true);
  // From here on, pixels of surfaces given out by Load are gone.
  Unmap();
  for (auto& [file, k] : kept_) {
    // DrawnForm may free the surface it is given, so the entry gives up its pointer first.
    SDL_Surface* s = DrawnForm(std::exchange(k.surface, nullptr));
    const std::string pixels = Rows(s);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.width = static_cast<uint32_t>(s->w);
    h.height = static_cast<uint32_t>(s->h);
    h.format = s->format->format;
    h.nameHash = k.nameHash;
    h.source = k.source;
    h.length = pixels.size();
    h.checksum = Hash(pixels.data(), pixels.size());
    SDL_FreeSurface(s);
    const std::filesystem::path path = folder_ / file;
    // The process id keeps two running games from writing the same temporary file; being in the
    // same folder, it can be renamed over the old raster in one step.
    const std::filesystem::path temp = folder_ / (file + ".tmp" + std::to_string(getpid()));
    bool ok = false;
    if (std::FILE* out = std::fopen(temp.c_str(), "wb")) {
      ok = std::fwrite(&h, sizeof h, 1, out) == 1 && std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
      // fclose stands first so the file is closed even after a failed write, and an error while
      // flushing counts as failure.
      ok = std::fclose(out) == 0 && ok;
    }
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, path, ec);
    if (!ok || ec) std::filesystem::remove(temp, ec);
  }
  kept_.clear();
  // Only this frame's pictures stay; a temporary file a run left behind goes too.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (used_.count(name)) continue;
    // Searches the whole name, not just its end, so "x.raster.tmp12" is removed too; files without
    // the suffix in their name are left alone.
    if (name.find(kSuffix) == std::string::npos) continue;
    std::error_code rm;
    std::filesystem::remove(it->path(), rm);
  }
}

}  // namespace app

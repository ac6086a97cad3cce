/*
 * Finds how long WAV files play by reading their headers, and caches the results as shared clips.
 * Both convenience overloads wrap their source in a WavReader and hand it to one chunk walker, so
 * memory and disk follow the same rules. ClipLibrary sits on top: Get asks Length, which reads a
 * file the first time it is named, and a failure becomes a length of 0 with a log line.
 */
#include "engine/audio_clip.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/log.h"

namespace engine {
namespace {

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatExtensible = 0xFFFE;

// RIFF numbers are little-endian; putting them together byte by byte works on any host and at any
// alignment.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // Widening before the shift keeps a top byte of 0x80 or more out of the sign bit of an int.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

std::optional<WavInfo> Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

// Clip files are named by scene code, but a name that climbs out of the sounds
// folder is refused all the same.
bool IsSafeRelative(const std::string& file) {
  if (file.empty()) return false;
  const std::filesystem::path p(file);
  // On Windows a name like "C:x.wav" carries a drive without being absolute, hence the second
  // test.
  if (p.is_absolute() || p.has_root_name()) return false;
  // Any ".." part is refused, even in "a/../b.wav", which would end up inside the folder.
  return std::none_of(p.begin(), p.end(), [](const auto& part) { return part == ".."; });
}

}  // namespace

std::optional<WavInfo> ParseWavHeader(const WavReader& read, uint64_t fileSize, std::string* error) {
  std::array<uint8_t, 12> riff{};
  if (fileSize < riff.size() || read(0, riff.data(), riff.size()) != riff.size())
    return Fail(error, "too short for a RIFF header");
  if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
    return Fail(error, "not a RIFF/WAVE file");

  WavInfo info;
  bool haveFmt = false;
  bool haveData = false;
  uint64_t dataDeclared = 0;
  uint64_t dataPresent = 0;
  // The RIFF size field is often wrong in files written by streaming tools, so
  // the walk goes by the real file size.
  uint64_t at = 12;
  // Stops as soon as both chunks are known, so whatever follows them is not read. A short read
  // also ends the walk, and the checks below then report which chunk is absent.
  while (at + 8 <= fileSize && !(haveFmt && haveData)) {
    std::array<uint8_t, 8> head{};
    if (read(at, head.data(), head.size()) != head.size()) break;
    const uint64_t size = U32(head.data() + 4);
    const uint64_t body = at + 8;
    if (std::memcmp(head.data(), "fmt ", 4) == 0) {
      // 26 bytes reach just past the first two bytes of the extensible sub-format, the last field
      // needed; a plain 16-byte chunk fills only the front.
      std::array<uint8_t, 26> fmt{};
      if (size < 16) return Fail(error, "fmt chunk is too small");
      const size_t want = static_cast<size_t>(std::min<uint64_t>(size, fmt.size()));
      if (read(body, fmt.data(), want) != want) return Fail(error, "truncated fmt chunk");
      info.format = U16(fmt.data());
      info.channels = U16(fmt.data() + 2);
      // A rate of 2^31 or more turns negative here and is refused by the check after the walk.
      info.sampleRate = static_cast<int>(U32(fmt.data() + 4));
      info.blockAlign = U16(fmt.data() + 12);
      info.bitsPerSample = U16(fmt.data() + 14);
      // An extensible header keeps the real encoding in its sub-format, whose first two bytes hold
      // the ordinary format code.
      if (info.format == kFormatExtensible && want >= 26) info.format = U16(fmt.data() + 24);
      haveFmt = true;
    } else if (std::memcmp(head.data(), "data", 4) == 0) {
      dataDeclared = size;
      // The loop condition guarantees that body is not beyond fileSize, so the subtraction cannot
      // wrap.
      dataPresent = std::min<uint64_t>(size, fileSize - body);
      haveData = true;
    }
    // A chunk of 5 bytes at 12 has its body at 20 and the next chunk at 26, one pad byte included.
    // The 64-bit sum cannot overflow from a 32-bit size.
    at = body + size + (size & 1);
  }

  if (!haveFmt) return Fail(error, "no fmt chunk");
  if (!haveData) return Fail(error, "no data chunk");
  if (info.format != kFormatPcm && info.format != kFormatFloat)
    return Fail(error, "unsupported encoding " + std::to_string(info.format) + " (PCM or float only)");
  // The frame size and the rate are divisors below, so zero must not get past this point.
  if (info.channels <= 0 || info.sampleRate <= 0 || info.blockAlign <= 0)
    return Fail(error, "fmt chunk has no channels, rate or frame size");

  // A cut-off file still plays its whole frames, as the mixer does.
  info.truncated = dataPresent < dataDeclared;
  // Integer division drops a partial frame: 88202 bytes at 4 bytes a frame give 22050 frames, or
  // 0.5 s at 44100 Hz.
  info.frames = dataPresent / static_cast<uint64_t>(info.blockAlign);
  info.length = static_cast<float>(static_cast<double>(info.frames) / info.sampleRate);
  return info;
}

std::optional<WavInfo> ParseWavHeader(std::span<const uint8_t> bytes, std::string* error) {
  const WavReader read = [bytes](uint64_t offset, uint8_t* dst, size_t n) -> size_t {
    // Checked first so that the subtraction on the next line cannot wrap.
    if (offset >= bytes.size()) return 0;
    const size_t got = static_cast<size_t>(std::min<uint64_t>(n, bytes.size() - offset));
    std::memcpy(dst, bytes.data() + offset, got);
    return got;
  };
  return ParseWavHeader(read, bytes.size(), error);
}

std::optional<WavInfo> ReadWavFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot open the file");
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  if (end < 0) return Fail(error, "cannot tell the file's size");
  const WavReader read = [&in](uint64_t offset, uint8_t* dst, size_t n) -> size_t {
    // A read that ran past the end leaves the stream in a failed state, and without this the next
    // seek would fail too.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(dst), static_cast<std::streamsize>(n));
    return static_cast<size_t>(in.gcount());
  };
  return ParseWavHeader(read, static_cast<uint64_t>(end), error);
}

ClipLibrary::ClipLibrary(std::string soundsFolder) : folder_(std::move(soundsFolder)) {}

void ClipLibrary::SetSoundsFolder(std::string folder) {
  folder_ = std::move(folder);
  // Clips depend on the cached lengths, so both caches go together. Clips already handed out live
  // on with their old length, and the next Get makes a new object that differs by pointer.
  lengths_.clear();
  clips_.clear();
}

float ClipLibrary::Length(const std::string& file) {
  if (auto it = lengths_.find(file); it != lengths_.end()) return it->second;
  float length = 0;
  if (!IsSafeRelative(file)) {
    Log::Line("Audio: refusing the clip file '" + file + "': it must be a relative name inside the sounds folder");
  } else {
    const std::string path = (std::filesystem::path(folder_) / file).string();
    std::string why;
    if (auto info = ReadWavFile(path, &why)) {
      length = info->length;
      if (info->truncated)
        Log::Line("Audio: '" + path + "' is cut short; it plays the " + std::to_string(length) + " s that are there");
    } else {
      Log::Line("Audio: cannot read the length of '" + path + "': " + why);
    }
  }
  // Failures are cached as well, so a bad file is logged once, and a file that turns up later is
  // not noticed until the folder is set again.
  lengths_.emplace(file, length);
  return length;
}

ClipRef ClipLibrary::Get(const std::string& name, const std::string& file) {
  auto key = std::make_pair(name, file);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  // Two names for one file make two clips but share a single header read.
  ClipRef clip = Make(name, file, Length(file));
  clips_.emplace(std::move(key), clip);
  return clip;
}

ClipRef ClipLibrary::Make(std::string name, std::string file, float length) {
  // With 0 as the first argument, std::max turns NaN into 0 as well as negative lengths.
  return std::make_shared<const AudioClip>(AudioClip{std::move(name), std::move(file), std::max(0.f, length)});
}

}  // namespace engine

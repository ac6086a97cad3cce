#pragma once
// Sound clips. A clip is a name, a WAV file below the sounds folder and the
// file's length in seconds. The length is all a headless run needs to know when
// a sound ends, so only the file's RIFF header is read, never its samples; the
// SDL front end loads the samples itself from `file`.
//
// Clips are immutable and shared (ClipRef); the sound manager compares them by
// pointer, so one library hands out one clip per (name, file).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>

namespace engine {

struct AudioClip {
  std::string name;  // the sound manager's field name, e.g. "rubbingSound"
  std::string file;  // relative to the sounds folder, e.g. "rubbing_sound.wav"
  float length = 0;  // seconds; 0 when the file could not be read
};

using ClipRef = std::shared_ptr<const AudioClip>;

// What the header of a WAV file says.
struct WavInfo {
  int format = 0;  // 1 PCM, 3 IEEE float
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  int blockAlign = 0;     // bytes per frame (all channels)
  uint64_t frames = 0;    // whole frames present in the file
  float length = 0;       // seconds
  bool truncated = false; // the data chunk claims more bytes than the file has
};

// Reads `n` bytes at `offset` into `dst`; returns how many it could read.
using WavReader = std::function<size_t(uint64_t offset, uint8_t* dst, size_t n)>;

// Walks the RIFF chunks of a file of `fileSize` bytes. Chunks may come in any
// order and odd-sized chunks carry a pad byte. On failure returns nullopt and
// says why in `error`.
std::optional<WavInfo> ParseWavHeader(const WavReader& read, uint64_t fileSize, std::string* error);
std::optional<WavInfo> ParseWavHeader(std::span<const uint8_t> bytes, std::string* error);
std::optional<WavInfo> ReadWavFile(const std::string& path, std::string* error);

// Running from a build tree, the sounds sit in the source folder; the app may
// point the library elsewhere (next to the executable).
#ifdef AC_SOURCE_DIR
inline constexpr const char* kDefaultSoundsFolder = AC_SOURCE_DIR "/assets/sounds";
#else
inline constexpr const char* kDefaultSoundsFolder = "assets/sounds";
#endif

class ClipLibrary {
 public:
  explicit ClipLibrary(std::string soundsFolder = kDefaultSoundsFolder);

  // Where `file` names are looked up; changing it forgets every cached length.
  void SetSoundsFolder(std::string folder);
  const std::string& soundsFolder() const { return folder_; }

  // The clip `name` playing `file`, read once per file. A file that is missing
  // or not a readable WAV gives a clip of length 0 and a log line.
  ClipRef Get(const std::string& name, const std::string& file);
  // Length in seconds of `file` (cached); 0 if unreadable.
  float Length(const std::string& file);

  // A file the front end keeps loaded for the whole run once it has played
  // (the music, heard across scenes); any other clip's samples may be let go
  // at a scene change and are read again when it next plays.
  void KeepLoaded(const std::string& file) { kept_.insert(file); }
  bool keptLoaded(const std::string& file) const { return kept_.count(file) > 0; }

  // A clip whose length is known without a file (tests, generated sounds).
  static ClipRef Make(std::string name, std::string file, float length);

 private:
  std::string folder_;
  std::map<std::string, float> lengths_;
  std::map<std::pair<std::string, std::string>, ClipRef> clips_;
  std::set<std::string> kept_;
};

}  // namespace engine

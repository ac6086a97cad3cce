#pragma once
// Stored keys: named 32-bit integers that survive a restart. Every write is
// logged as a {"kind":"pref"} event so a play-through can be read back from
// the log.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  // Stores the whole new value and logs it. A key that is not valid UTF-8
  // cannot be written to the file, so it is refused with a log line.
  void SetInt(std::string_view key, int32_t value);
  // Returns once every key stored so far is as safe as the store can make it;
  // a store that writes in the background waits for its writes here.
  virtual void Flush() {}

 protected:
  virtual void Store(std::string_view key, int32_t value) = 0;
};

// Keys in memory only; tests and headless tools use it.
class MemoryPreferenceStore : public PreferenceStore {
 public:
  int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
  bool HasKey(std::string_view key) const override;

 protected:
  void Store(std::string_view key, int32_t value) override;

 private:
  std::map<std::string, int32_t, std::less<>> values_;
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace engine

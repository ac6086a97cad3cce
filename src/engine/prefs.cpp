/*
 * Wraps each store's writes in a key check and a log event, and implements the in-memory store.
 * SetInt is the non-virtual entry: it refuses a malformed key, hands a good one to the subclass's
 * Store, then logs it. Reads skip the check, as such a key is simply not found.
 */
#include "engine/prefs.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine {

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
  if (!IsValidUtf8(key)) {
    // The key itself is left out of the line: its bytes would break a JSON log.
    Log::Line("Preferences: a key of " + std::to_string(key.size()) +
              " bytes is not valid UTF-8; it was not stored");
    return;
  }
  Store(key, value);
  // Logged even when Store finds the value unchanged and writes nothing.
  Log::Event({{"kind", "pref"}, {"key", std::string(key)}, {"value", value}});
}

int32_t MemoryPreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void MemoryPreferenceStore::Store(std::string_view key, int32_t value) {
  values_.insert_or_assign(std::string(key), value);
}

bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) lo = 0xA0;  // overlong
      if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) lo = 0x90;  // overlong
      if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
      // A stray continuation byte, 0xC0 or 0xC1 (overlong only), or 0xF5 and up.
      return false;
    }
    // Guards the reads below: a final E2 82 has end - p = 2 and extra = 2, so it is refused.
    if (end - p <= extra) return false;
    if (p[1] < lo || p[1] > hi) return false;
    for (int i = 2; i <= extra; ++i)
      if (p[i] < 0x80 || p[i] > 0xBF) return false;
    p += extra + 1;
  }
  return true;
}

}  // namespace engine

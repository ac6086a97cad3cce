#pragma once
// Reading the stored-keys file: a flat JSON object of names and 32-bit
// integers. A whole file is read exactly; a damaged one (cut off, a stray
// byte, a number past a double, a name that is not valid text) still gives
// every entry whose name and value can be read, so one bad byte costs that
// entry, not a child's whole progress.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct StoredKeysText {
  // False when nothing in the text reads as such an object at all.
  bool object = false;
  std::map<std::string, int32_t, std::less<>> values;
  // Names of entries whose value is not a 32-bit integer.
  std::vector<std::string> dropped;
  // Entries whose name is not valid text (a bad UTF-8 byte, a lone
  // surrogate, a raw control byte): dropped, and unnamed.
  int badNames = 0;
  // Every readable name the text gives, kept or dropped.
  std::set<std::string, std::less<>> named;
  // What is wrong with the text as a whole, empty when every entry could be
  // read: "cut short at byte 40", "not valid JSON at byte 12", "not a JSON
  // object".
  std::string problem;
};

StoredKeysText ReadStoredKeysText(std::string_view text);

}  // namespace engine

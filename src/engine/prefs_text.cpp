#include "engine/prefs_text.h"

#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/prefs.h"

namespace engine {
namespace {

std::optional<int32_t> AsInt32(const nlohmann::json& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(u);
  }
  if (v.is_number_integer()) {
    const auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
      return std::nullopt;
    return static_cast<int32_t>(i);
  }
  return std::nullopt;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A forgiving reader of one flat object, for text the strict parser refused.
// Each entry is read on its own; after a byte that fits nowhere it picks up
// again at the next comma or name.
class Salvage {
 public:
  explicit Salvage(std::string_view text) : text_(text) {}

  StoredKeysText Run() {
    SkipSpace();
    // A lost opening brace costs nothing more than itself.
    if (!AtEnd() && text_[pos_] == '{') {
      out_.object = true;
      ++pos_;
    } else if (AtEnd() || text_[pos_] != '"') {
      Fault();
    } else {
      Problem("not valid JSON");
    }
    for (;;) {
      SkipSpace();
      if (AtEnd()) {
        Problem("cut short");
        break;
      }
      const char c = text_[pos_];
      if (c == '}') {
        ++pos_;
        SkipSpace();
        if (!AtEnd()) Problem("not valid JSON");
        break;
      }
      if (c == ',') {
        ++pos_;
        continue;
      }
      const size_t start = pos_;
      if (c == '"' && Entry()) continue;
      Problem(AtEnd() ? "cut short" : "not valid JSON");
      pos_ = start;
      Fault();
    }
    out_.object = out_.object || !out_.named.empty() || out_.badNames > 0;
    return std::move(out_);
  }

 private:
  enum class Value { Int, Other, Bad, Cut };

  bool AtEnd() const { return pos_ >= text_.size(); }
  void SkipSpace() {
    while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }
  // The first fault found is the one reported.
  void Problem(std::string_view what) {
    if (out_.problem.empty()) out_.problem = std::string(what) + " at byte " + std::to_string(pos_);
  }

  // One `"name": value`; false at a fault, with `pos_` where it was found.
  bool Entry() {
    std::string key;
    bool keyValid = true;
    if (!String(key, keyValid)) return false;
    SkipSpace();
    if (AtEnd() || text_[pos_] != ':') return false;
    ++pos_;
    SkipSpace();
    int32_t number = 0;
    const Value value = ReadValue(number);
    if (value == Value::Bad || value == Value::Cut) return false;
    if (!keyValid) {
      ++out_.badNames;
      return true;
    }
    out_.named.insert(key);
    if (value == Value::Int) out_.values.insert_or_assign(std::move(key), number);
    else out_.dropped.push_back(std::move(key));
    return true;
  }

  // Reads a string at `pos_` (a quote). False when it never ends; `valid`
  // false when it holds a raw control byte, a bad escape, a lone surrogate
  // or bytes that are not UTF-8.
  bool String(std::string& out, bool& valid) {
    ++pos_;
    while (!AtEnd()) {
      const auto c = static_cast<unsigned char>(text_[pos_++]);
      if (c == '"') {
        valid = valid && IsValidUtf8(out);
        return true;
      }
      if (c < 0x20) valid = false;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (AtEnd()) return false;
      const char e = text_[pos_++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::optional<uint32_t> unit = Hex4();
          if (!unit) {
            valid = false;
            break;
          }
          uint32_t cp = *unit;
          if (cp >= 0xDC00 && cp <= 0xDFFF) {
            valid = false;
          } else if (cp >= 0xD800 && cp <= 0xDBFF) {
            const size_t mark = pos_;
            std::optional<uint32_t> low;
            if (pos_ + 1 < text_.size() && text_[pos_] == '\\' && text_[pos_ + 1] == 'u') {
              pos_ += 2;
              low = Hex4();
            }
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
              cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
            } else {
              valid = false;
              pos_ = mark;
            }
          }
          if (valid) AppendUtf8(out, cp);
          break;
        }
        default: valid = false;
      }
    }
    return false;
  }
  std::optional<uint32_t> Hex4() {
    if (pos_ + 4 > text_.size()) {
      pos_ = text_.size();
      return std::nullopt;
    }
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[pos_];
      uint32_t d = 0;
      if (h >= '0' && h <= '9') d = static_cast<uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f') d = static_cast<uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') d = static_cast<uint32_t>(h - 'A' + 10);
      else return std::nullopt;
      v = v * 16 + d;
      ++pos_;
    }
    return v;
  }

  Value ReadValue(int32_t& number) {
    if (AtEnd()) return Value::Cut;
    const char c = text_[pos_];
    if (c == '"') {
      std::string ignored;
      bool valid = true;
      return String(ignored, valid) ? Value::Other : Value::Cut;
    }
    if (c == '{' || c == '[') return Nested();
    if (c == '-' || (c >= '0' && c <= '9')) return Number(number);
    for (std::string_view word : {"true", "false", "null"}) {
      const std::string_view rest = text_.substr(pos_, word.size());
      if (word.substr(0, rest.size()) != rest) continue;
      if (rest.size() < word.size()) return Value::Cut;
      pos_ += word.size();
      return Delimited() ? Value::Other : Value::Bad;
    }
    return Value::Bad;
  }

  // An object or array as a value: skipped to its closing bracket. Not
  // while looking for the next entry after a fault: a bracket there may open
  // nothing, and following it from every quote would read the file again and
  // again.
  Value Nested() {
    if (guessing_) return Value::Bad;
    std::string closers;
    while (!AtEnd()) {
      const char c = text_[pos_];
      if (c == '"') {
        std::string ignored;
        bool valid = true;
        if (!String(ignored, valid)) return Value::Cut;
        continue;
      }
      ++pos_;
      if (c == '{') closers += '}';
      else if (c == '[') closers += ']';
      else if (c == '}' || c == ']') {
        if (closers.empty() || closers.back() != c) return Value::Bad;
        closers.pop_back();
        if (closers.empty()) return Value::Other;
      }
    }
    return Value::Cut;
  }

  Value Number(int32_t& number) {
    const size_t start = pos_;
    while (!AtEnd() && std::string_view("+-.eE0123456789").find(text_[pos_]) != std::string_view::npos) ++pos_;
    // A number that runs to the end of the text may have lost its last digits.
    if (AtEnd()) return Value::Cut;
    if (!Delimited()) return Value::Bad;
    const std::string token(text_.substr(start, pos_ - start));
    nlohmann::json parsed;
    try {
      parsed = nlohmann::json::parse(token);
    } catch (const nlohmann::json::parse_error&) {
      return Value::Bad;
    } catch (const nlohmann::json::exception&) {
      return Value::Other;  // a number, but past what a double holds
    }
    if (const auto value = AsInt32(parsed)) {
      number = *value;
      return Value::Int;
    }
    return Value::Other;
  }

  // What may follow a value.
  bool Delimited() {
    const size_t mark = pos_;
    SkipSpace();
    const bool ok = !AtEnd() && (text_[pos_] == ',' || text_[pos_] == '}');
    pos_ = mark;
    return ok || AtEnd();
  }

  // Past a fault at `pos_`: on to the next quote that begins a whole entry.
  // The quote that seemed to end a name may in truth open the next one, so
  // every quote is tried, not only those after the fault.
  void Fault() {
    Problem(AtEnd() ? "cut short" : "not valid JSON");
    for (++pos_; pos_ < text_.size(); ++pos_) {
      if (text_[pos_] != '"') continue;
      const size_t at = pos_;
      guessing_ = true;
      const bool found = Entry();
      guessing_ = false;
      if (found) return;
      pos_ = at;
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  bool guessing_ = false;
  StoredKeysText out_;
};

}  // namespace

StoredKeysText ReadStoredKeysText(std::string_view text) {
  StoredKeysText out;
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception&) {
    return Salvage(text).Run();
  }
  if (!doc.is_object()) {
    out.problem = "not a JSON object";
    return out;
  }
  out.object = true;
  for (const auto& [key, value] : doc.items()) {
    out.named.insert(key);
    if (const auto number = AsInt32(value)) out.values.emplace(key, *number);
    else out.dropped.push_back(key);
  }
  return out;
}

}  // namespace engine

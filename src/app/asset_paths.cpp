/*
 * Locates the assets folder, vets asset names and reads a picture's size from SVG text. The size
 * comes from a plain text scan of the first svg tag, not an XML parse: Attribute cuts out a value
 * and Number converts it. Usable width and height win; otherwise the viewBox decides. No result is
 * an empty path or nullopt.
 */
#include "app/asset_paths.h"

#include <charconv>
#include <vector>
#include <system_error>

namespace app {
namespace {

// With the error_code overload, a folder that is missing or can't be examined counts as a no
// instead of throwing.
bool HasSprites(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::is_directory(folder / "sprites", ec);
}

// The value of `name="..."` inside `tag`, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  size_t at = 0;
  // A search for width also hits stroke-width; the '-' before it fails the blank test, and the
  // scan moves on.
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    // A whole attribute name: preceded by a blank, followed by '='.
    const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t');
    size_t p = at + name.size();
    while (p < tag.size() && tag[p] == ' ') ++p;
    if (starts && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && tag[p] == ' ') ++p;
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        // The closing quote must match the opening one, so the other kind may stand inside the
        // value.
        const size_t close = tag.find(tag[p], p + 1);
        if (close != std::string_view::npos) return tag.substr(p + 1, close - p - 1);
      }
    }
    at += name.size();
  }
  return {};
}

std::optional<float> Number(std::string_view text) {
  float v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Written as !(v > 0) so that a parsed "nan" is refused along with zero and negatives.
  if (ec != std::errc() || !(v > 0)) return std::nullopt;
  const std::string_view unit = text.substr(end - text.data());
  if (!unit.empty() && unit != "px") return std::nullopt;  // % or physical units: use the viewBox
  return v;
}

}  // namespace

std::filesystem::path FindAssetsFolder(const std::filesystem::path& executableDir) {
  std::vector<std::filesystem::path> candidates;
  if (!executableDir.empty()) {
    candidates.push_back(executableDir / "assets");
    candidates.push_back(executableDir / ".." / "share" / "ambulance-crew" / "assets");
  }
#ifdef AC_SOURCE_DIR
  candidates.push_back(std::filesystem::path(AC_SOURCE_DIR) / "assets");
#endif
  // The first match wins: beside the executable, then the shared folder, then the source tree if
  // compiled in.
  for (const auto& c : candidates)
    if (HasSprites(c)) return c.lexically_normal();
  return {};
}

bool IsSafeAssetName(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  const std::filesystem::path p{std::string(name)};
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  // Compared part by part, so "a/../b" is refused while "a..b" passes.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::optional<engine::Vec2> SvgIntrinsicSize(std::string_view svg) {
  const size_t open = svg.find("<svg");
  if (open == std::string_view::npos) return std::nullopt;
  const size_t close = svg.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view tag = svg.substr(open, close - open);
  const auto w = Number(Attribute(tag, "width"));
  const auto h = Number(Attribute(tag, "height"));
  // Both are needed: width="100%" with height="50" falls through to the viewBox.
  if (w && h) return engine::Vec2{*w, *h};
  std::string_view box = Attribute(tag, "viewBox");
  // For "0 0 64 32" the last two numbers give 64 by 32. A missing viewBox is empty text, so the
  // first conversion fails and returns nullopt.
  float v[4] = {};
  for (float& f : v) {
    while (!box.empty() && (box.front() == ' ' || box.front() == ',')) box.remove_prefix(1);
    const auto [end, ec] = std::from_chars(box.data(), box.data() + box.size(), f);
    if (ec != std::errc()) return std::nullopt;
    box.remove_prefix(end - box.data());
  }
  if (v[2] > 0 && v[3] > 0) return engine::Vec2{v[2], v[3]};
  return std::nullopt;
}

}  // namespace app

#pragma once
// Where the sprites, sounds and font are found.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace app {

// The assets folder: next to the executable (an installed game), then in the
// source tree the build came from. Empty when neither has sprites.
std::filesystem::path FindAssetsFolder(const std::filesystem::path& executableDir);

// The UI font, from Debian's fonts-dejavu-core.
inline constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A sprite or sound name is a plain relative name inside its folder.
bool IsSafeAssetName(std::string_view name);

// The picture's own size from its SVG text: width and height attributes of the
// <svg> element (in px or plain numbers), else the viewBox's size.
std::optional<engine::Vec2> SvgIntrinsicSize(std::string_view svg);

}  // namespace app

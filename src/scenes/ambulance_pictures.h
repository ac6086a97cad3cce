#pragma once
// The painting pictures of each ambulance, in pixels: the dirty start picture
// of the paint surface, the finished paint picture, and the sticker picture.
// They are drawn from the same SVG files the renderer shows (the body, its
// dirt and its stickers), so the painted result looks like the body picture
// that replaces it later.
//
// The pictures are square (a painting surface stretches them over the
// ambulance's rectangle) and shared; only the last ambulance asked for is
// kept, as the workshop paints only the chosen one. A picture whose
// file cannot be read comes out as a plain coloured sheet (logged), so the
// painting still works.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/texture.h"

namespace scenes {

inline constexpr int kPaintPictureSide = 512;

struct AmbulancePictures {
  std::shared_ptr<const engine::Texture> dirty;    // body under its dirt
  std::shared_ptr<const engine::Texture> paint;    // the painted body
  std::shared_ptr<const engine::Texture> sticker;  // the stickers on a transparent sheet
  std::shared_ptr<const engine::Texture> transparent;
};

// Index as AmbulanceArtAt (out of range: the first). Made unless they are the
// ones kept; asking for another ambulance lets the kept ones go.
AmbulancePictures AmbulancePicturesAt(int index);
// Makes one more picture of the chosen ambulance's pictures not made yet, so
// a loading screen can make them a frame at a time before the workshop needs
// them; true once all are made.
bool MakeAmbulancePicturesAhead();

// Where sprite files are read from; by default the source tree's.
void SetPictureFolder(std::string folder);
const std::string& PictureFolder();

// Draws SVG text (the subset the game's pictures use: rect, circle, ellipse,
// line, polygon, polyline and path with M L H V Q C Z, solid fills, strokes,
// opacities, rotate transforms) into a picture of the given size, stretching
// its viewBox over it. Nullopt when the text has no usable size.
std::optional<engine::Texture> RasterizeSvg(std::string_view svg, int width, int height);

// `top` drawn over `bottom` (same size), straight alpha.
void DrawOver(engine::Texture& bottom, const engine::Texture& top);

}  // namespace scenes

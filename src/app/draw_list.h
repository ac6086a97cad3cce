#pragma once
// What one frame shows, as a flat list in draw order, built from the object
// tree without touching SDL: the renderer only turns items into pixels, and
// tests can check what would be drawn and where.
//
// Items are in game pixels (y down, origin at the game area's top-left). A
// rectangle is its centre, its size (negative along an axis that is
// mirrored) and its turn in degrees clockwise on the screen.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/particles.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace engine {
class PaintSurface;
}

namespace app {

struct DrawItem {
  enum class Kind { Sprite, Solid, Text, Particle, Paint };
  Kind kind = Kind::Solid;
  engine::Vec2 center;
  engine::Vec2 size;
  float angle = 0;  // degrees, clockwise on screen
  engine::Color color;
  // Sprite and Particle: the file below the sprites folder.
  std::string sprite;
  bool preserveAspect = false;
  engine::FillMethod fill = engine::FillMethod::None;
  engine::FillOrigin fillOrigin = engine::FillOrigin::Left;
  bool fillClockwise = true;
  float fillAmount = 1;
  // Text: the label and its font size in pixels.
  std::string text;
  float fontPixels = 0;
  engine::TextAlignment alignment = engine::TextAlignment::Center;
  // Paint: the surface (valid while the tree is unchanged, i.e. this frame).
  const engine::PaintSurface* paint = nullptr;
  // Particle: whether it grows or shrinks over its life, and the turn
  // (a `symmetry`th of a full turn) that leaves its picture the same.
  bool growing = false;
  int symmetry = 1;
};

// Every look the particles of one effect can take: their picture, the
// range of their size on the screen in pixels, whether that size changes
// over a life, and their colours.
struct ParticleLook {
  std::string sprite;
  float minPixels = 0, maxPixels = 0;
  bool growing = false;
  int symmetry = 1;
  std::vector<engine::Color> palette;
};

// The sprite a particle of this kind is drawn with (white or pale, so the
// particle's colour tints it).
const char* ParticleSprite(engine::ParticleKind kind);
// The turn that leaves that sprite the same, as a fraction of a full turn
// (2: half a turn); 1 for none.
int ParticleSymmetry(engine::ParticleKind kind);

// The looks of every particle effect of the current scene and of the one
// that survives scene changes, hidden ones included: what their particles
// can be drawn as, whenever they play.
void ListParticleLooks(engine::Engine& engine, std::vector<ParticleLook>& out);

// The current scene, then the scene that survives scene changes, depth first
// in sibling order, each object's components in their order. Hidden objects,
// disabled components and fully transparent items are left out.
void BuildDrawList(engine::Engine& engine, std::vector<DrawItem>& out);

// The pictures of the current scene and of the one that survives scene
// changes that are not drawn now but can be later, as they would be drawn
// were they shown now: those of hidden objects and of disabled or faded-out
// images (a hint's hand, a button that comes later, a dialog), in draw order.
void ListLaterPictures(engine::Engine& engine, std::vector<DrawItem>& out);

// The corners of a radial fill in the unit square (-1..1, y up) as a fan: the
// centre, then points round the edge from 12 o'clock through `amount` of a
// full turn. Empty when there is nothing to draw.
std::vector<engine::Vec2> RadialFillFan(float amount, bool clockwise);

}  // namespace app

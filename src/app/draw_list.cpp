/*
 * Flattens the engine's object trees into plain lists measured in screen pixels. One list holds
 * what is shown now, one the hidden pictures likely to appear later, and one the sprites and size
 * ranges that particle effects can need. Each list function empties its output, then walks the
 * current scene, if there is one, and after it the persistent scene. Sizes come from the Screen
 * system's scale at the time of the call, so a list no longer fits once the screen size changes.
 * The fan for radial fills is separate geometry that needs no engine.
 */
#include "app/draw_list.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "engine/paint_surface.h"
#include "engine/ui_button.h"
#include "engine/ui_screen.h"

namespace app {
namespace {

using engine::Color;
using engine::Vec2;

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A point on the unit square's edge in the direction `degrees` turned from
// straight up, clockwise on the screen (or counter-clockwise).
Vec2 EdgePoint(float degrees, bool clockwise) {
  const float r = degrees * engine::kDegToRad;
  const Vec2 d{(clockwise ? 1.f : -1.f) * std::sin(r), std::cos(r)};
  // Dividing by the larger component pushes the direction out to a square reaching from -1 to 1.
  // At 30 degrees (0.5, 0.866) becomes (0.577, 1), and at 45 degrees it is the corner (1, 1). The
  // larger component is at least about 0.707, so the division is never by zero.
  const float m = std::max(std::abs(d.x), std::abs(d.y));
  return d / m;
}

}  // namespace

const char* ParticleSprite(engine::ParticleKind kind) {
  using engine::ParticleKind;
  switch (kind) {
    case ParticleKind::Confetti:
    case ParticleKind::PartyPopper: return "particle_confetti.svg";
    case ParticleKind::Smoke: return "particle_smoke.svg";
    case ParticleKind::Sparkles: return "particle_sparkle.svg";
    case ParticleKind::Water: return "particle_water_drop.svg";
    case ParticleKind::Bubbles: return "particle_bubble.svg";
    case ParticleKind::Stars: return "particle_star.svg";
  }
  // Catches a value outside the named kinds. The switch has no default, so compilers can warn when
  // a new kind is left out.
  return "particle_confetti.svg";
}

// How many times the picture matches itself in one full turn. With 4, a star turned by 100 degrees
// looks the same as one turned by 10; 1 means that every angle looks different.
int ParticleSymmetry(engine::ParticleKind kind) {
  using engine::ParticleKind;
  switch (kind) {
    case ParticleKind::Confetti:
    case ParticleKind::PartyPopper: return 2;  // a strip about its centre
    case ParticleKind::Sparkles: return 4;     // a four-pointed star
    default: return 1;
  }
}

void ListParticleLooks(engine::Engine& engine, std::vector<ParticleLook>& out) {
  out.clear();
  const float pixelsPerUnit = 1.f / engine.System<engine::Screen>().WorldUnitsPerPixel();
  auto visit = [&](engine::GameObject& o) {
    for (const auto& c : o.Components()) {
      const auto* fx = dynamic_cast<const engine::ParticleEffect*>(c.get());
      // Only destroyed effects are skipped. Disabled ones, and those on inactive objects, are
      // listed because they may play later.
      if (!fx || c->IsDestroyed()) continue;
      const engine::ParticleSettings& s = fx->settings;
      // As the draw list sizes them.
      const float unitPixels = std::abs(o.LossyScale().x) * pixelsPerUnit * s.unit;
      // Size runs from its starting value to that value times endSize, so either end can be the
      // extreme. Sizes 0.2 to 0.4 with endSize 0.5 span 0.1 to 0.4; with endSize 2 they span 0.2
      // to 0.8.
      const float ends[] = {s.sizeMin, s.sizeMax, s.sizeMin * s.endSize, s.sizeMax * s.endSize};
      ParticleLook& look = out.emplace_back();
      look.sprite = ParticleSprite(fx->kind());
      look.minPixels = *std::min_element(std::begin(ends), std::end(ends)) * unitPixels;
      look.maxPixels = *std::max_element(std::begin(ends), std::end(ends)) * unitPixels;
      // Also true for particles that shrink: it marks any size that changes during a particle's
      // life.
      look.growing = s.endSize != 1.f;
      look.symmetry = ParticleSymmetry(fx->kind());
      look.palette = s.palette;
    }
  };
  if (engine.currentScene()) engine.currentScene()->ForEachObject(visit, /*includeInactive=*/true);
  engine.persistentScene().ForEachObject(visit, /*includeInactive=*/true);
}

// These items carry only the sprite and its placement. Tint and fill keep their defaults, so they
// tell which picture is needed at which size, not how it will finally look.
void ListLaterPictures(engine::Engine& engine, std::vector<DrawItem>& out) {
  out.clear();
  const engine::Screen& screen = engine.System<engine::Screen>();
  const float pixelsPerUnit = 1.f / screen.WorldUnitsPerPixel();
  const auto add = [&](const engine::GameObject& o, const engine::Image& img) {
    const engine::Vec3 scale = o.LossyScale();
    const Vec2 size{o.size.x * scale.x * pixelsPerUnit, o.size.y * scale.y * pixelsPerUnit};
    if (size.x == 0 || size.y == 0) return;
    DrawItem& d = out.emplace_back();
    d.kind = DrawItem::Kind::Sprite;
    d.center = screen.WorldToPixel(o.Position().xy());
    d.size = size;
    d.angle = -o.EulerAngles().z;
    d.sprite = img.sprite;
    d.preserveAspect = img.preserveAspect;
  };
  const auto pictureOf = [](const std::unique_ptr<engine::Component>& c) -> const engine::Image* {
    const auto* img = dynamic_cast<const engine::Image*>(c.get());
    return img && !c->IsDestroyed() && !img->sprite.empty() ? img : nullptr;
  };
  // A small hidden piece of what is shown (a hint's hand, an indicator, a
  // button still to come) is shown later; a large hidden one (the
  // ambulances not chosen) most likely never. A piece of many pictures
  // that together cover at most a quarter of the screen (a bar of step
  // buttons that slides in) is small too.
  constexpr size_t kMostPicturesOfAPiece = 6;
  const float smallPiece = screen.size().x * screen.size().y / 4;
  // An area, so the pixel scale applies twice. The absolute value keeps a mirrored object from
  // subtracting from the sum.
  const auto pixelsOf = [&](const engine::GameObject& o) {
    const engine::Vec3 scale = o.LossyScale();
    return std::abs(o.size.x * scale.x * o.size.y * scale.y) * pixelsPerUnit * pixelsPerUnit;
  };
  std::vector<std::pair<const engine::GameObject*, const engine::Image*>> piece;
  // Takes in the whole subtree, including children that are switched off themselves. It is a
  // std::function because it calls itself.
  std::function<void(const engine::GameObject&)> collect = [&](const engine::GameObject& o) {
    for (const auto& c : o.Components())
      if (const engine::Image* img = pictureOf(c)) piece.emplace_back(&o, img);
    for (const auto& child : o.Children())
      if (!child->IsDestroyed()) collect(*child);
  };
  auto visit = [&](engine::GameObject& o) {
    if (!o.activeInHierarchy()) {
      // Only the topmost switched-off object starts a piece. Anything hidden through a parent
      // returns here, since collect has it already: a hidden panel with two buttons is gathered
      // once, at the panel, and not again at each button.
      if (o.activeSelf() || (o.Parent() && !o.Parent()->activeInHierarchy())) return;
      piece.clear();
      collect(o);
      float pixels = 0;
      for (const auto& entry : piece) pixels += pixelsOf(*entry.first);
      // Either test is enough. Up to six pictures pass at any size; seven or more pass only if
      // their summed areas, overlaps counted twice, stay within the limit. On a 1920 by 1080
      // screen that is 518400 pixels, so seven of 200 by 200 (280000) pass.
      if (piece.size() <= kMostPicturesOfAPiece || pixels <= smallPiece)
        for (const auto& [object, img] : piece) add(*object, *img);
      return;
    }
    // Shown, with a picture switched off or faded out for now.
    for (const auto& c : o.Components())
      if (const engine::Image* img = pictureOf(c); img && (!c->enabled() || img->color.a <= 0)) add(o, *img);
  };
  if (engine.currentScene()) engine.currentScene()->ForEachObject(visit, /*includeInactive=*/true);
  engine.persistentScene().ForEachObject(visit, /*includeInactive=*/true);
}

std::vector<Vec2> RadialFillFan(float amount, bool clockwise) {
  std::vector<Vec2> fan;
  // Written as a negation so that NaN gives an empty fan too, as zero and negative amounts do.
  if (!(amount > 0)) return fan;
  const float sweep = std::min(amount, 1.f) * 360.f;
  fan.push_back({0, 0});
  fan.push_back(EdgePoint(0, clockwise));
  // The square's corners lie at 45, 135, 225 and 315 degrees.
  for (float corner = 45; corner < sweep; corner += 90) fan.push_back(EdgePoint(corner, clockwise));
  fan.push_back(EdgePoint(sweep, clockwise));
  return fan;
}

void BuildDrawList(engine::Engine& engine, std::vector<DrawItem>& out) {
  out.clear();
  const engine::Screen& screen = engine.System<engine::Screen>();
  const float pixelsPerUnit = 1.f / screen.WorldUnitsPerPixel();

  auto visit = [&](engine::GameObject& o) {
    if (o.Components().empty()) return;
    const Vec2 center = screen.WorldToPixel(o.Position().xy());
    const engine::Vec3 scale = o.LossyScale();
    const Vec2 size{o.size.x * scale.x * pixelsPerUnit, o.size.y * scale.y * pixelsPerUnit};
    const float angle = -o.EulerAngles().z;
    bool tinted = false;
    Color tint;
    auto buttonTint = [&] {
      // Worked out on first use and then shared by the object's other components, so objects that
      // need no tint skip the lookup.
      if (!tinted) tint = engine::ButtonTint(&o), tinted = true;
      return tint;
    };

    for (const auto& c : o.Components()) {
      if (c->IsDestroyed() || !c->enabled()) continue;
      if (const auto* img = dynamic_cast<const engine::Image*>(c.get())) {
        const Color color = Times(img->color, buttonTint());
        // Only an exact zero is dropped; a negative size from a mirrored scale goes into the list
        // with its sign.
        if (color.a <= 0 || size.x == 0 || size.y == 0) continue;
        if (img->fillMethod != engine::FillMethod::None && img->fillAmount() <= 0) continue;
        DrawItem& d = out.emplace_back();
        d.kind = img->sprite.empty() ? DrawItem::Kind::Solid : DrawItem::Kind::Sprite;
        d.center = center;
        d.size = size;
        d.angle = angle;
        d.color = color;
        d.sprite = img->sprite;
        d.preserveAspect = img->preserveAspect;
        d.fill = img->fillMethod;
        d.fillOrigin = img->fillOrigin;
        d.fillClockwise = img->fillClockwise;
        d.fillAmount = img->fillAmount();
      } else if (const auto* text = dynamic_cast<const engine::Text*>(c.get())) {
        const Color color = Times(text->color, buttonTint());
        const float fontPixels = text->fontSize * std::abs(scale.y) * pixelsPerUnit;
        // The negated comparison drops text under one pixel high and also a NaN size.
        if (text->text.empty() || color.a <= 0 || !(fontPixels >= 1)) continue;
        DrawItem& d = out.emplace_back();
        d.kind = DrawItem::Kind::Text;
        d.center = center;
        d.size = size;
        d.angle = angle;
        d.color = color;
        d.text = text->text;
        d.fontPixels = fontPixels;
        d.alignment = text->alignment;
      } else if (const auto* fx = dynamic_cast<const engine::ParticleEffect*>(c.get())) {
        const char* sprite = ParticleSprite(fx->kind());
        // The settings' unit is not applied here, unlike in ListParticleLooks: these sizes come
        // from live particles, not from the settings.
        const float unitPixels = std::abs(scale.x) * pixelsPerUnit;
        for (const engine::Particle& p : fx->Particles()) {
          if (p.color.a <= 0 || p.size <= 0) continue;
          DrawItem& d = out.emplace_back();
          d.kind = DrawItem::Kind::Particle;
          d.center = screen.WorldToPixel(o.TransformPoint(p.position));
          d.size = {p.size * unitPixels, p.size * unitPixels};
          // The object's angle is already negated, so the particle's own turn is subtracted: 30
          // and 10 degrees give -40.
          d.angle = angle - p.rotation;
          d.color = p.color;
          d.sprite = sprite;
          d.growing = fx->settings.endSize != 1.f;
          d.symmetry = ParticleSymmetry(fx->kind());
        }
      } else if (const auto* paint = dynamic_cast<const engine::PaintSurface*>(c.get())) {
        if (paint->texture().empty() || size.x == 0 || size.y == 0) continue;
        DrawItem& d = out.emplace_back();
        d.kind = DrawItem::Kind::Paint;
        d.center = center;
        d.size = size;
        d.angle = angle;
        d.color = buttonTint();
        // Refers to the live component and does not copy its pixels, so the list must be used
        // before that component is destroyed.
        d.paint = paint;
      }
    }
  };
  if (engine.currentScene()) engine.currentScene()->ForEachObject(visit, /*includeInactive=*/false);
  engine.persistentScene().ForEachObject(visit, /*includeInactive=*/false);
}

}  // namespace app

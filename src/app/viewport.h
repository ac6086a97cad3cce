#pragma once
// Where the game is drawn inside the window, and how a pointer position in the
// window maps to the game's pixels.
//
// Three spaces: window points (what mouse and touch events report), drawable
// pixels (what the renderer draws; more than points on a high-DPI screen) and
// game pixels (the game area, origin at its top-left corner, which is the
// engine's screen). The game world fills any aspect ratio from 4:3 to 20:9:
// the backgrounds are 2400 x 1080 (20:9) with a quiet middle, so a 4:3 tablet
// sees their middle and a 20:9 phone all of them. Outside that range the game
// area keeps the nearest limit and the rest of the window shows bars, which
// take no touches: a 21:9 screen gets thin bars rather than sky that stops
// short of the edge.
#include <optional>

#include "engine/math.h"

namespace app {

struct AspectLimits {
  float narrowest = 4.f / 3.f;  // an old tablet
  float widest = 20.f / 9.f;    // the backgrounds' own shape; most phones in landscape
};

struct Viewport {
  engine::Vec2 windowPoints;   // the window's size in points
  engine::Vec2 drawable;       // the window's size in drawable pixels
  // The game area in drawable pixels: top-left corner and size.
  engine::Vec2 gameOrigin;
  engine::Vec2 gameSize;

  bool HasBars() const { return gameSize.x < drawable.x || gameSize.y < drawable.y; }
};

// Sizes that are not positive (a minimised window) give an empty game area.
Viewport FitViewport(engine::Vec2 windowPoints, engine::Vec2 drawable, AspectLimits limits = {});

// Window points -> drawable pixels.
engine::Vec2 WindowToDrawable(const Viewport& v, engine::Vec2 point);
// Window points -> game pixels; nullopt on the bars (and outside the window).
std::optional<engine::Vec2> WindowToGame(const Viewport& v, engine::Vec2 point);
// Window points -> game pixels, pulled onto the game area's edge: where a held
// finger that slid onto a bar is kept, so its drag and lift still arrive.
engine::Vec2 WindowToGameClamped(const Viewport& v, engine::Vec2 point);

}  // namespace app

/*
 * Plain float vectors and a colour, passed by value and combined component by component; the
 * object transforms are built from them.
 */
#pragma once
// Small value types for positions, scales and colours. World units, y up.
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  // Compares floats exactly, so positions reached by different calculations can be unequal by a
  // rounding error.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  // 0xRRGGBB with alpha 1.
  static constexpr Color Hex(unsigned rgb, float a = 1.f) {
    // Each shift brings one byte down and the mask drops the rest: 0xFF8000 gives r = 1, g =
    // 128/255 (about 0.502) and b = 0.
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a};
  }
};

// Multiply degrees by this before std::sin or std::cos: 90 gives about 1.571.
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

}  // namespace engine

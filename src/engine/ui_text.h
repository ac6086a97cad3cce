#pragma once
// A UI text label, drawn with the game's one UI font inside the object's
// rectangle. Plain data for the renderer.
#include <cstdint>
#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

// Where the text sits in its rectangle.
enum class TextAlignment : uint8_t {
  TopLeft, Top, TopRight,
  Left, Center, Right,
  BottomLeft, Bottom, BottomRight,
};

// -1, 0 or 1: left/centre/right, and bottom/middle/top.
constexpr int HorizontalOf(TextAlignment a) { return static_cast<int>(a) % 3 - 1; }
constexpr int VerticalOf(TextAlignment a) { return 1 - static_cast<int>(a) / 3; }

class Text : public Component {
  AC_COMPONENT(Text)

 public:
  Text() = default;
  explicit Text(std::string label, float size = 48.f) : text(std::move(label)), fontSize(size) {}

  std::string text;
  float fontSize = 48.f;  // canvas units
  Color color{0.f, 0.f, 0.f, 1.f};
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace engine

#pragma once
// The pieces the three hospital rooms build alike: placed objects, triggers,
// the tool tray, the syringe's plunger and the party poppers.
#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class AnimationController;
class ParticleEffect;
class TriggerArea;
enum class ParticleKind;
}  // namespace engine

namespace scenes {

class PopperCone;

namespace hospital_parts {

// Tools lie in one tray near the right edge; only one is out at a time.
inline constexpr float kHolderSide = 290;
inline constexpr float kToolSide = 240;
inline constexpr engine::Vec2 kTrayFromRightEdge{-260, -60};
// Target areas reach this much beyond their picture, so near is good enough.
inline constexpr float kForgiving = 1.4f;
// The canvas's units per world unit at the reference height: particle
// settings are made for world units.
inline constexpr float kCanvasUnit = 108.f;

engine::GameObject* Place(engine::GameObject* parent, const std::string& name, engine::Vec2 at,
                          engine::Vec2 size = {});

engine::TriggerArea* AddTrigger(engine::GameObject* o, engine::Vec2 size, engine::Vec2 offset = {},
                                float grow = 1.f);

// A tray at the right edge holding one tool; hidden until the room offers it.
engine::GameObject* Holder(engine::GameObject* room, const std::string& name);

// A point of a 512-unit tool picture (y down) as an offset from the tool's
// centre in canvas units (y up), for a tool drawn `side` units wide.
engine::Vec2 PicturePoint(float x, float y, float side = kToolSide);

// The syringe's plunger slides down the needle when the injection is given.
engine::AnimationController* PlungerPush(engine::GameObject* plunger);

engine::ParticleEffect* Burst(engine::GameObject* parent, const std::string& name, engine::ParticleKind kind,
                              engine::Vec2 at, float angle);

// One popper in a bottom corner (side -1 left, +1 right), aimed up and inwards.
PopperCone* Popper(engine::GameObject* layer, float side);

}  // namespace hospital_parts
}  // namespace scenes

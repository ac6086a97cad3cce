#pragma once
// The pieces the three hospital rooms build alike: placed objects, triggers,
// the tool tray, the syringe's plunger and the party poppers.
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "scenes/guide_hand_parts.h"

namespace engine {
class Scene;
class AnimationController;
class ParticleEffect;
class TriggerArea;
enum class ParticleKind;
}  // namespace engine

namespace scenes {

class PopperCone;
}  // namespace scenes

namespace game {
class HospitalRoom;
class StandardTool;
}  // namespace game

namespace scenes {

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

// Pulsing rings, hidden until the room shows where a tool goes.
engine::GameObject* Rings(engine::GameObject* indicators, const std::string& name, engine::Vec2 at,
                          float side = 170);

// A target area: a trigger that the room opens when it offers the tool, and
// the pulsing rings that show where the tool goes.
engine::GameObject* Target(engine::GameObject* parent, engine::GameObject* indicators, const std::string& name,
                           engine::Vec2 at, engine::Vec2 size, const std::string& sprite = "",
                           float ringSide = 170);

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

// A wall picture or a piece of furniture that keeps to its edge of the room
// whatever the screen's shape: `anchor` as for EdgeAnchor, `offset` in canvas
// units, `side` the picture's own size, drawn `scale` times that.
void Decoration(engine::GameObject* room, const std::string& name, const std::string& sprite, engine::Vec2 anchor,
                engine::Vec2 offset, engine::Vec2 side, float scale);

// The wall's heights follow the background, which grows with the screen's
// height: a height on the 1080-high room picture as a share of half the canvas.
constexpr float WallHeight(float pictureY) { return (540.f - pictureY) / 540.f; }

// The room's two backgrounds, the second hidden until the new room is
// unlocked; both handed to the room. The furniture goes on them afterwards.
struct RoomSets {
  engine::GameObject* set1;
  engine::GameObject* set2;
};
RoomSets Backgrounds(engine::GameObject* canvasRoot, game::HospitalRoom* room, const std::string& defaultSprite,
                     const std::string& altSprite);

// The syringe's held look (the barrel with its plunger) and its resting look.
void InjectionForms(game::StandardTool* tool);

// A gloved hand that glides from a tray towards where its tool goes, again
// and again, until the child picks the tool up.
engine::GameObject* DragHand(engine::GameObject* parent, const std::string& name, engine::Vec2 at = {},
                             float reach = 320.f);

// The progress clock's dial and radial fill on `clockRoot`, hidden until a
// timed treatment starts.
void ProgressClock(engine::GameObject* clockRoot);

// The pause button and the rest of the chrome, the sound, and the confetti
// rain with its two poppers that the room fires when the level is done;
// the guiding hand with the room's own `guide` steps before its armed tools.
void ChromeSoundAndCelebrations(engine::Scene& scene, std::vector<GuideStep> guide = {});

}  // namespace hospital_parts
}  // namespace scenes

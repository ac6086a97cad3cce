#pragma once
// Ready-made motions for vehicles and people, by name, so a scene builder
// gives a body its states in one call:
//
//   AddVehicleStates(*ambulance->AddComponent<AnimationController>(), body);
//
// Sizes are relative to the animated object: `height` is its height in its
// parent's units (size.y times scale.y), so the same bounce suits a 3-unit
// ambulance in the world and a 400-unit figure on the canvas. `facing` is +1
// for an object whose front points to +x and -1 for a mirrored one; leaning
// "forward" turns the front down.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation_controller.h"

namespace engine {

class GameObject;

namespace motions {

// Looping: pulls away with the nose up for a moment, then a driving bounce.
AnimationState StartMoving(std::string name, float height, float facing);
// Looping: a steady driving bounce (no pull-away).
AnimationState Driving(std::string name, float height, float facing);
// Once, 0.6 s: the nose dips as the vehicle stops, and settles at rest.
AnimationState Stopping(std::string name, float height, float facing);
// Once, 0.9 s: a hard nose dip with a skid shudder, settling at rest.
AnimationState Braking(std::string name, float height, float facing);
// Looping: a gentle engine-running rumble.
AnimationState Idle(std::string name, float height, float facing);
// Looping: a walking bob and sway.
AnimationState Walking(std::string name, float height, float facing);
// Once, 0.6 s: topples forward to lying and stays there.
AnimationState Falling(std::string name, float height, float facing);

// The motion called `motion` ("startmoving", "driving", "stop", "stopping",
// "braking", "idle", "walking", "falling") as a state named `name`.
std::optional<AnimationState> Make(std::string_view motion, std::string name, float height, float facing);
const std::vector<std::string>& Names();

// Height in its parent's units and facing of `object`, as the motions want
// them; an object without a size counts as 1 unit high.
float HeightOf(const GameObject& object);
float FacingOf(const GameObject& object);

}  // namespace motions

// The states every vehicle's controller offers: "startmoving", "stop",
// "braking" and "idle", with the parameter "cangotoidle" that lets "stop" go
// on to "idle" once it has ended; "idle" is the default state. `body` is the
// object that moves (null: the controller's own object).
void AddVehicleStates(AnimationController& controller, GameObject* body = nullptr);

// A walking figure: a looping walk and a fall that ends lying down, under the
// names the scene uses ("girlwalking", "girlfalling", ...); the walk is the
// default state.
void AddPersonStates(AnimationController& controller, const std::string& walkName = "walking",
                     const std::string& fallName = "falling", GameObject* body = nullptr);

}  // namespace engine

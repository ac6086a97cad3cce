#pragma once
// Reading components' reference tables across a scene: the wiring check that
// lists every unset reference, and the `@Class.field[i]` lookups of scripts.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;
class Tracked;

// "Class.field" or "Class.field[3]" for each reference that is unset (or points
// at something already destroyed) and not marked optional.
std::vector<std::string> FindUnsetReferences(const Scene& scene);

// `ref` is "Class.field" or "Class.field[i]" (no leading @). Returns the object
// the field names (a component field gives its object), or null with `error`
// saying why.
GameObject* ResolveFieldReference(const Scene& scene, std::string_view ref, std::string* error = nullptr);

// The first component of class `className` in the scene (active or not).
Component* FindComponentByClassName(const Scene& scene, std::string_view className);

// The object a handle target stands for: itself, or a component's owner.
GameObject* ObjectOf(Tracked* target);

}  // namespace engine

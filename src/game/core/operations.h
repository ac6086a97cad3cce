#pragma once
// Calling a named operation of another scene's controller without knowing its
// class: the close button of an offer continues whichever scene carries the
// controller it names, and does nothing where there is none.
#include <string_view>

namespace engine {
class Component;
class GameObject;
class Scene;
}  // namespace engine

namespace game {

// Runs `operation` (one that takes no number) on the first component of
// `object` that offers it. False when none does or the object is null.
bool CallOperation(engine::GameObject* object, std::string_view operation);
// Runs `operation` on the scene's first component of class `className`.
bool CallOperationOf(const engine::Scene* scene, std::string_view className, std::string_view operation);

}  // namespace game

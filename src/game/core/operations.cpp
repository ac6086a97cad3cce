/*
 * Finds an operation by name among those a component lists in DescribeFields, and calls it.
 * CallOperation tries an object's components in order and stops at the first that runs it, while
 * CallOperationOf tries one component found by class name. Both give false when nothing ran.
 */
#include "game/core/operations.h"

#include "engine/field_lookup.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace game {
namespace {

bool CallOn(engine::Component* component, std::string_view operation) {
  if (!component || component->IsDestroyed()) return false;
  engine::Fields fields;
  component->DescribeFields(fields);
  const engine::OperationInfo* op = fields.FindOperation(operation);
  // An operation that takes a number counts as not found, so CallOperation goes on to the next
  // component.
  if (!op || op->takesInt) return false;
  op->call(0);
  return true;
}

}  // namespace

bool CallOperation(engine::GameObject* object, std::string_view operation) {
  if (!object || object->IsDestroyed()) return false;
  for (const auto& c : object->Components())
    if (CallOn(c.get(), operation)) return true;
  return false;
}

bool CallOperationOf(const engine::Scene* scene, std::string_view className, std::string_view operation) {
  if (!scene) return false;
  return CallOn(engine::FindComponentByClassName(*scene, className), operation);
}

}  // namespace game

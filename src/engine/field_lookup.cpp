/*
 * Inspects and resolves object references by name, using the field descriptions that components
 * give of themselves. FindUnsetReferences walks a whole scene and lists the required references
 * that are null. ResolveFieldReference goes the other way, from a text such as Door.targets[2] to
 * the object, and uses FindComponentByClassName and ObjectOf for the two ends of that path.
 */
#include "engine/field_lookup.h"

#include <charconv>

#include "engine/object.h"
#include "engine/scene.h"

namespace engine {

GameObject* ObjectOf(Tracked* target) {
  if (!target) return nullptr;
  if (auto* o = dynamic_cast<GameObject*>(target)) return o;
  // A reference to a component counts as one to the object that carries it.
  if (auto* c = dynamic_cast<Component*>(target)) return c->gameObject();
  return nullptr;
}

std::vector<std::string> FindUnsetReferences(const Scene& scene) {
  std::vector<std::string> out;
  scene.ForEachObject([&](GameObject& o) {
    for (const auto& c : o.Components()) {
      if (c->IsDestroyed()) continue;
      Fields fields;
      c->DescribeFields(fields);
      for (const auto& f : fields.List()) {
        // Only required references matter; an optional one may stay null.
        if (f.optional || (f.kind != FieldKind::Ref && f.kind != FieldKind::RefList)) continue;
        const std::string base = std::string(c->ClassName()) + "." + f.name;
        if (f.kind == FieldKind::Ref) {
          if (!f.get(0)) out.push_back(base + " (on '" + o.name + "')");
          continue;
        }
        // Null entries are listed one by one, as in Door.targets[1] (on 'Gate'); an empty list
        // yields nothing.
        for (size_t i = 0; i < f.count(); ++i)
          if (!f.get(i)) out.push_back(base + "[" + std::to_string(i) + "] (on '" + o.name + "')");
      }
    }
  });
  return out;
}

Component* FindComponentByClassName(const Scene& scene, std::string_view className) {
  Component* found = nullptr;
  scene.ForEachObject([&](GameObject& o) {
    // The return below ends only one object's visit, so later objects must be skipped here.
    if (found) return;
    for (const auto& c : o.Components())
      if (!c->IsDestroyed() && className == c->ClassName()) {
        found = c.get();
        return;
      }
  });
  return found;
}

GameObject* ResolveFieldReference(const Scene& scene, std::string_view ref, std::string* error) {
  // Lets each failure store its reason and return null in one statement; error may be null, and is
  // left untouched on success.
  auto fail = [&](std::string why) -> GameObject* {
    if (error) *error = std::move(why);
    return nullptr;
  };
  const size_t dot = ref.find('.');
  if (dot == std::string_view::npos || dot == 0) return fail("expected Class.field");
  const std::string_view cls = ref.substr(0, dot);
  std::string_view field = ref.substr(dot + 1);
  // -1 means that no index was given, which later reads as entry 0.
  long index = -1;
  if (const size_t br = field.find('['); br != std::string_view::npos) {
    if (field.back() != ']') return fail("expected ] at the end");
    // For targets[2] the bracket is at 7 and the size is 10, so one character is taken from
    // position 8.
    const std::string_view digits = field.substr(br + 1, field.size() - br - 2);
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Parsing must use up all the digits: an empty index, 2x and -1 are refused.
    if (ec != std::errc() || p != digits.data() + digits.size() || index < 0) return fail("bad index");
    field = field.substr(0, br);
  }
  Component* c = FindComponentByClassName(scene, cls);
  if (!c) return fail("no component " + std::string(cls) + " in the scene");
  Fields fields;
  c->DescribeFields(fields);
  const FieldInfo* f = fields.Find(field);
  if (!f || (f->kind != FieldKind::Ref && f->kind != FieldKind::RefList))
    return fail(std::string(cls) + " has no reference field " + std::string(field));
  // A single reference accepts [0] as well as no index.
  if (f->kind == FieldKind::Ref && index > 0) return fail(std::string(field) + " is not a list");
  const size_t i = index < 0 ? 0 : static_cast<size_t>(index);
  // An empty list ends here even without an index, since entry 0 does not exist.
  if (i >= f->count()) {
    const size_t n = f->count();
    return fail("index out of range: " + std::string(cls) + "." + std::string(field) + " has " + std::to_string(n) +
                (n == 1 ? " entry" : " entries") + (n ? " (0 to " + std::to_string(n - 1) + ")" : std::string()) +
                ", not [" + std::to_string(i) + "]");
  }
  GameObject* o = ObjectOf(f->get(i));
  if (!o) return fail(std::string(cls) + "." + std::string(field) + " is unset");
  return o;
}

}  // namespace engine

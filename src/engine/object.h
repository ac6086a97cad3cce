#pragma once
// Objects and components.
//
// Ownership: a Scene owns its root objects, an object owns its children and its
// components. Destroy() marks an object (and everything under it) at once, so
// every handle to it reads null from that moment; the memory is freed at the
// end of the frame. Never keep a raw pointer to another object across frames:
// keep a Ref<T>.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class Engine;
class Scene;
class GameObject;
class TriggerArea;
class Routine;

// One pointer event, in screen pixels (y down, as the window reports it).
struct PointerEvent {
  Vec2 position;  // where the finger is now
  Vec2 delta;     // movement since the last event of this pointer, pixels, y up
  Vec2 pressPosition;
};

class Component : public Tracked {
 public:
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Engine& engine() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // The class name a script uses in `@Class.field`; set by AC_COMPONENT.
  virtual const char* ClassName() const { return "Component"; }
  // Names the fields a scene builder wires (see fields.h).
  virtual void DescribeFields(Fields&) {}

  // Removes this component at the end of the frame (handles read null at once).
  void Destroy();

  // Timed routines and delayed calls on scaled time, owned by this component:
  // they never run once it is destroyed. The routine runs at once up to its
  // first wait.
  void StartRoutine(Routine routine);
  void Invoke(float delaySeconds, std::function<void()> call);
  void StopAllRoutines();
  void CancelInvokes();

  // Hooks, named after what happens. Pointer hooks reach the components of the
  // object that holds the pointer; overlap hooks the components of both objects.
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnSceneStart() {}
  virtual void OnUpdate(float /*dt*/) {}
  virtual void OnTouch(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  virtual void OnLift(const PointerEvent&) {}
  // True for components that take pointer events; a touch on an image that has
  // none goes to the nearest ancestor that does (a button's label, say).
  virtual bool WantsPointerEvents() const { return false; }
  // True while a drag would carry this object (a tool that may be picked up
  // now); the pointer input's tap-to-place assist picks only such objects.
  virtual bool IsDraggable() const { return false; }
  // True for a tool that works by being rubbed over its target (wiping,
  // washing, painting) rather than by arriving there once: the assist's
  // carry of it ends with a scrub over the tapped point, and the tool stays
  // in hand for the next tap.
  virtual bool IsRubbing() const { return false; }
  // Whether this tool, carried onto `object`, has something to do there (it
  // is, holds or lies in the tool's target): a tap on another draggable
  // object carries the assist's picked tool onto it only then, and otherwise
  // picks that object instead.
  virtual bool WorksAt(const GameObject& /*object*/) const { return false; }
  // The base overlap hooks mark the component as not hearing them the first
  // time they are reached, so the trigger world calls on only the hooks a
  // class took over (a picture on a target hears no stays every step). An
  // override never calls these.
  virtual void OnOverlapBegin(TriggerArea& other);
  virtual void OnOverlapStay(TriggerArea& other);
  bool HearsOverlapBegin() const { return !deafToBegin_; }
  bool HearsOverlapStay() const { return !deafToStay_; }
  // Counts, across all components, every time one was found not to hear a hook.
  static uint64_t OverlapHearingEdits() { return overlapHearingEdits_; }
  virtual void OnAppPaused() {}
  virtual void OnAppResumed() {}
  virtual void OnDestroyed() {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;      // OnCreated has run
  bool started_ = false;      // OnSceneStart has run
  bool wasLive_ = false;      // last reported enabled-state (for OnEnabled/OnDisabled)
  bool deafToBegin_ = false;  // the base OnOverlapBegin was reached
  bool deafToStay_ = false;   // the base OnOverlapStay was reached
  static inline uint64_t overlapHearingEdits_ = 0;
};

#define AC_COMPONENT(Name)                                       \
 public:                                                         \
  static constexpr const char* kClassName = #Name;               \
  const char* ClassName() const override { return kClassName; }

class GameObject : public Tracked {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag;

  // Transform. Rotation is Euler angles in degrees; the 2D world only uses z for
  // placement, x and y are kept so that a rotation can be read back as written.
  Vec3 localPosition;
  Vec3 localEulerAngles;
  Vec3 localScale{1, 1, 1};
  // The rectangle's size in local units (canvas units for UI objects).
  Vec2 size;

  Engine& engine() const { return *engine_; }
  Scene* scene() const { return scene_; }

  // --- Hierarchy ------------------------------------------------------------
  GameObject* Parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  // Null, with a log line, when `index` is out of range.
  GameObject* Child(size_t index) const;
  // A direct child by name, or a path "a/b/c" below this object; null if none.
  GameObject* Find(std::string_view path) const;
  // Creates a child (last sibling).
  GameObject* CreateChild(std::string name);
  // Moves this object under `parent` (null: to the scene root) as its last
  // child; keepWorld keeps the world position, rotation and scale.
  void SetParent(GameObject* parent, bool keepWorld = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }

  // --- Activity ---------------------------------------------------------------
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // --- World transform --------------------------------------------------------
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  void SetPositionX(float x);
  void SetPositionY(float y);
  Vec3 EulerAngles() const;  // world: parents' angles added up
  void SetEulerAngles(Vec3 world);
  Vec3 LossyScale() const;   // world scale: parents' scales multiplied
  void SetLossyScale(Vec3 world);
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  // UI objects: the anchored position is the local position.
  Vec2 anchoredPosition() const { return localPosition.xy(); }
  void SetAnchoredPosition(Vec2 p) { localPosition.x = p.x; localPosition.y = p.y; }

  // --- Components -------------------------------------------------------------
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (!child->IsDestroyed())
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Counts, across all objects, every time a component list gained or lost an
  // entry: a copy of some lists taken at one count still holds while it stays.
  static uint64_t ComponentListEdits() { return componentListEdits_; }

  // Marks this object and everything below it; freed at the end of the frame.
  void Destroy();

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);
  void MarkDestroyedTree();
  void RefreshLiveState();  // calls OnEnabled/OnDisabled where the live state changed
  void SetSceneTree(Scene* scene);
  std::unique_ptr<GameObject> Detach();
  // Parent's world matrix pieces.
  Vec2 ParentPoint(Vec2 local) const;

  Engine* engine_;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  bool activeSelf_ = true;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  static inline uint64_t componentListEdits_ = 0;
};

}  // namespace engine

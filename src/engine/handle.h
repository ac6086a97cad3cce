#pragma once
// Generation-checked weak handles. Every GameObject and Component owns a slot in
// one process-wide table; a handle keeps (slot, generation) and reads as null as
// soon as its target is destroyed (at the Destroy call, not only when the memory
// is freed at the end of the frame), so a callback that arrives late finds
// nothing instead of a dangling pointer.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Tracked {
 public:
  Tracked();
  virtual ~Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  uint32_t Slot() const { return slot_; }
  uint32_t Generation() const { return generation_; }
  // True once Destroy was asked for; handles read null from then on.
  bool IsDestroyed() const { return destroyed_; }

 private:
  friend class GameObject;
  friend class Component;
  void MarkDestroyed();

  uint32_t slot_;
  uint32_t generation_;
  bool destroyed_ = false;
};

// The table behind the handles. Not thread safe: everything runs on the main thread.
class HandleTable {
 public:
  static Tracked* Lookup(uint32_t slot, uint32_t generation);
  static void Acquire(Tracked* t, uint32_t& slot, uint32_t& generation);
  static void Retire(uint32_t slot);    // handles to the slot read null
  static void Release(uint32_t slot);   // the slot may be reused
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      slot_ = target->Slot();
      generation_ = target->Generation();
    }
  }
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return static_cast<T*>(HandleTable::Lookup(slot_, generation_)); }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { generation_ = 0; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0 never names a live target
};

}  // namespace engine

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

// The table behind the handles. Not thread safe: everything runs on the main
// thread. Lookup is inline because every tween and handle read goes through it.
struct HandleEntry {
  Tracked* target = nullptr;
  uint32_t generation = 1;
  bool live = false;
};

class HandleTable {
 public:
  using Entry = HandleEntry;
  static Tracked* Lookup(uint32_t slot, uint32_t generation) {
    const auto& e = Entries();
    if (slot >= e.size()) return nullptr;
    const Entry& en = e[slot];
    // Slot 0 is never handed out and generation 0 never matches a live entry.
    return (en.live && en.generation == generation) ? en.target : nullptr;
  }
  static void Acquire(Tracked* t, uint32_t& slot, uint32_t& generation);
  static void Retire(uint32_t slot);    // handles to the slot read null
  static void Release(uint32_t slot);   // the slot may be reused

 private:
  static std::vector<Entry>& Entries() { return entries_; }
  static inline std::vector<Entry> entries_{Entry{}};
  static inline std::vector<uint32_t> freeSlots_;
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

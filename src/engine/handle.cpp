/*
 * Gives tracked objects their slots and takes them back in two steps: Retire silences the handles
 * while the object's memory still exists, and Release, from the destructor, frees the slot for
 * reuse.
 */
#include "engine/handle.h"

namespace engine {

void HandleTable::Acquire(Tracked* target, uint32_t& slot, uint32_t& generation) {
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  e.target = target;
  e.live = true;
  generation = e.generation;
}

void HandleTable::Retire(uint32_t slot) {
  if (slot == 0 || slot >= entries_.size()) return;
  entries_[slot].live = false;
}

void HandleTable::Release(uint32_t slot) {
  if (slot == 0 || slot >= entries_.size()) return;
  Entry& e = entries_[slot];
  e.live = false;
  e.target = nullptr;
  // The new generation keeps old handles from matching the slot's next owner; a wrap skips 0,
  // which an empty Ref carries.
  if (++e.generation == 0) e.generation = 1;
  freeSlots_.push_back(slot);
}

Tracked::Tracked() { HandleTable::Acquire(this, slot_, generation_); }
Tracked::~Tracked() { HandleTable::Release(slot_); }

void Tracked::MarkDestroyed() {
  destroyed_ = true;
  HandleTable::Retire(slot_);
}

}  // namespace engine

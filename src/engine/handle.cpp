#include "engine/handle.h"

namespace engine {
namespace {

struct Entry {
  Tracked* target = nullptr;
  uint32_t generation = 1;
  bool live = false;
};

struct Table {
  std::vector<Entry> entries{Entry{}};  // slot 0 is never handed out
  std::vector<uint32_t> freeSlots;
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

Tracked* HandleTable::Lookup(uint32_t slot, uint32_t generation) {
  auto& t = TheTable();
  if (slot == 0 || generation == 0 || slot >= t.entries.size()) return nullptr;
  const Entry& e = t.entries[slot];
  return (e.live && e.generation == generation) ? e.target : nullptr;
}

void HandleTable::Acquire(Tracked* target, uint32_t& slot, uint32_t& generation) {
  auto& t = TheTable();
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(t.entries.size());
    t.entries.emplace_back();
  }
  Entry& e = t.entries[slot];
  e.target = target;
  e.live = true;
  generation = e.generation;
}

void HandleTable::Retire(uint32_t slot) {
  auto& t = TheTable();
  if (slot == 0 || slot >= t.entries.size()) return;
  t.entries[slot].live = false;
}

void HandleTable::Release(uint32_t slot) {
  auto& t = TheTable();
  if (slot == 0 || slot >= t.entries.size()) return;
  Entry& e = t.entries[slot];
  e.live = false;
  e.target = nullptr;
  if (++e.generation == 0) e.generation = 1;
  t.freeSlots.push_back(slot);
}

Tracked::Tracked() { HandleTable::Acquire(this, slot_, generation_); }
Tracked::~Tracked() { HandleTable::Release(slot_); }

void Tracked::MarkDestroyed() {
  destroyed_ = true;
  HandleTable::Retire(slot_);
}

}  // namespace engine

#include "engine/trigger_world.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/log.h"

namespace engine {
namespace {

uint64_t PairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

// Nonzero when the two floats differ in any bit.
uint32_t BitsDiffer(float a, float b) { return std::bit_cast<uint32_t>(a) ^ std::bit_cast<uint32_t>(b); }

bool SameBox(const OrientedBox& a, const OrientedBox& b) {
  return a.center == b.center && a.half == b.half && a.cos == b.cos && a.sin == b.sin;
}

}  // namespace

void TriggerWorld::Turn(TriggerArea::AngleCache& cache, float degrees) {
  if (degrees == cache.degrees) return;
  cache.degrees = degrees;
  const float r = degrees * kDegToRad;
  cache.cos = degrees == 0.f ? 1.f : std::cos(r);
  cache.sin = degrees == 0.f ? 0.f : std::sin(r);
}

OrientedBox TriggerWorld::Finish(const TriggerArea& area, const TriggerArea::AngleCache& cache, float px, float py,
                                 float sx, float sy) {
  const Vec2 sizeOverride = area.sizeOverride;
  const Vec2 local = (sizeOverride.x > 0.f && sizeOverride.y > 0.f) ? sizeOverride : area.gameObject()->size;
  OrientedBox box;
  box.center = {px, py};
  box.half = {std::fabs(0.5f * local.x * area.scale.x * sx), std::fabs(0.5f * local.y * area.scale.y * sy)};
  box.cos = cache.cos;
  box.sin = cache.sin;
  return box;
}

OrientedBox TriggerWorld::RootBox(const TriggerArea& area, TriggerArea::AngleCache& cache) {
  // The walk of BoxOf in one level, so most areas skip the loops.
  const GameObject* object = area.gameObject();
  const float sx = object->localScale.x, sy = object->localScale.y;
  Turn(cache, object->localEulerAngles.z);
  float px = area.offset.x * sx, py = area.offset.y * sy;
  if (object->localEulerAngles.z != 0.f) {
    const float rx = px * cache.cos - py * cache.sin;
    py = px * cache.sin + py * cache.cos;
    px = rx;
  }
  return Finish(area, cache, px + object->localPosition.x, py + object->localPosition.y, sx, sy);
}

OrientedBox TriggerWorld::BoxOf(const TriggerArea& area, TriggerArea::AngleCache& cache) {
  const GameObject* object = area.gameObject();
  if (!object->Parent()) return RootBox(area, cache);
  // World rotation and scale as the object reports them: parents' angles
  // added up, parents' scales multiplied, in the same order.
  float degrees = 0.f, sx = 1.f, sy = 1.f;
  for (const GameObject* o = object; o; o = o->Parent()) {
    degrees += o->localEulerAngles.z;
    sx *= o->localScale.x;
    sy *= o->localScale.y;
  }
  Turn(cache, degrees);
  // The centre walks up the chain as TransformPoint does; the one rotated
  // level of most chains reuses the cached cos/sin.
  float px = area.offset.x, py = area.offset.y;
  for (const GameObject* o = object; o; o = o->Parent()) {
    px *= o->localScale.x;
    py *= o->localScale.y;
    if (const float a = o->localEulerAngles.z; a != 0.f) {
      float c = cache.cos, s = cache.sin;
      if (a != degrees) {
        const float r = a * kDegToRad;
        c = std::cos(r);
        s = std::sin(r);
      }
      const float rx = px * c - py * s;
      py = px * s + py * c;
      px = rx;
    }
    px += o->localPosition.x;
    py += o->localPosition.y;
  }
  return Finish(area, cache, px, py, sx, sy);
}

TriggerWorld::~TriggerWorld() {
  // The engine frees its scenes first; this is for an area that outlives us.
  for (TriggerArea* area : areas_)
    if (area) {
      area->world_ = nullptr;
      area->index_ = -1;
    }
}

void TriggerWorld::Register(TriggerArea* area) {
  if (area->world_) return;
  if (nextId_ == std::numeric_limits<uint32_t>::max()) Renumber();
  area->world_ = this;
  area->index_ = static_cast<int32_t>(areas_.size());
  area->id_ = nextId_++;
  area->placed_ = false;
  areas_.push_back(area);
  ++liveCount_;
  orderDirty_ = true;
  hearersDirty_ = true;
}

void TriggerWorld::Renumber() {
  // Registration numbers ran out (after four billion switch-ons): number the
  // live areas afresh in their order. Their pairs begin again at the next step.
  uint32_t id = 1;
  for (TriggerArea* area : areas_)
    if (area) {
      area->id_ = id++;
      area->placed_ = false;  // so the next step takes every slot afresh
    }
  nextId_ = id;
  keys_.clear();
  keysMade_ = false;
  pairs_.clear();
  lastPairs_.clear();
  ++unregistered_;  // a delivery under way re-checks and finds the old numbers gone
}

void TriggerWorld::Unregister(TriggerArea* area) {
  if (area->world_ != this) return;
  areas_[static_cast<size_t>(area->index_)] = nullptr;
  area->world_ = nullptr;
  area->index_ = -1;
  --liveCount_;
  ++unregistered_;
  holes_ = true;
  orderDirty_ = true;
  hearersDirty_ = true;
}

bool TriggerWorld::Overlaps(const TriggerArea* a, const TriggerArea* b) const {
  if (!a || !b || a == b) return false;
  if (!keysMade_) {
    // Slots run in registration order, so the keys come out sorted.
    keys_.resize(pairs_.size());
    for (size_t p = 0; p < pairs_.size(); ++p)
      keys_[p] = (uint64_t{ids_[pairs_[p].low]} << 32) | ids_[pairs_[p].high];
    keysMade_ = true;
  }
  return std::binary_search(keys_.begin(), keys_.end(), PairKey(a->id_, b->id_));
}

void TriggerWorld::OnFixedStep(Engine&, float) { Step(); }

void TriggerWorld::Step() {
  if (delivering_) {
    Log::Line("TriggerWorld: a step was asked for while overlaps were being delivered; ignored");
    return;
  }
  std::swap(pairs_, lastPairs_);
  keysMade_ = false;
  Compact();
  ComputeBoxes();
  SortByMinX();
  ListHearers();
  found_.clear();
  // Carrying pairs over pays while few areas move; a dragged tool among
  // still targets is the usual case.
  const bool carry = movedSlots_.size() * 4 < areas_.size();
  if (carry)
    UpdateMoved();
  else
    SweepAll();
  SortFound();
  MergePairs(carry);
  delivering_ = true;
  Deliver();
  delivering_ = false;
}

void TriggerWorld::Compact() {
  remap_.clear();
  if (!holes_) return;
  // Last step's slots move down with their areas, so what they knew of an
  // area that stayed put still holds.
  const size_t known = ids_.size();
  remap_.resize(known);
  uint32_t to = 0;
  for (size_t from = 0; from < areas_.size(); ++from) {
    if (from < known) remap_[from] = areas_[from] ? to : kGone;
    if (!areas_[from]) continue;
    areas_[to] = areas_[from];
    areas_[to]->index_ = static_cast<int32_t>(to);
    if (from < known && to != from) {
      shapes_[to] = shapes_[from];
      bounds_[to] = bounds_[from];
      listeners_[to] = listeners_[from];
      ids_[to] = ids_[from];
    }
    ++to;
  }
  areas_.resize(to);
  holes_ = false;
}

void TriggerWorld::ComputeBoxes() {
  const size_t n = areas_.size();
  shapes_.resize(n);
  bounds_.resize(n);
  listeners_.resize(n);
  ids_.resize(n);
  moved_.resize(n);
  movedSlots_.clear();
  unregisteredAtStep_ = unregistered_;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < n; ++i) {
    TriggerArea* area = areas_[i];
    const GameObject* object = area->gameObject();
    OrientedBox box;
    if (!object->Parent()) {
      // Read where they lie, with no copy built first only to be compared.
      const TriggerArea::RootInputs& known = area->rootInputs_;
      const uint32_t differs =
          BitsDiffer(object->localPosition.x, known.position.x) | BitsDiffer(object->localPosition.y, known.position.y) |
          BitsDiffer(object->localEulerAngles.z, known.degrees) |
          BitsDiffer(object->localScale.x, known.objectScale.x) | BitsDiffer(object->localScale.y, known.objectScale.y) |
          BitsDiffer(object->size.x, known.size.x) | BitsDiffer(object->size.y, known.size.y) |
          BitsDiffer(area->offset.x, known.offset.x) | BitsDiffer(area->offset.y, known.offset.y) |
          BitsDiffer(area->sizeOverride.x, known.sizeOverride.x) |
          BitsDiffer(area->sizeOverride.y, known.sizeOverride.y) | BitsDiffer(area->scale.x, known.scale.x) |
          BitsDiffer(area->scale.y, known.scale.y);
      if (area->placed_ && area->rootInputsKnown_ && differs == 0) {
        moved_[i] = 0;
        continue;
      }
      area->rootInputs_ = {object->localPosition.xy(), object->localEulerAngles.z,
                           object->localScale.xy(),    object->size,
                           area->offset,               area->sizeOverride,
                           area->scale};
      area->rootInputsKnown_ = true;
      box = RootBox(*area, area->angle_);
    } else {
      area->rootInputsKnown_ = false;
      box = BoxOf(*area, area->angle_);
    }
    const bool moved = !area->placed_ || !SameBox(box, area->lastBox_);
    moved_[i] = moved;
    // A slot that stayed put keeps what the last step wrote.
    if (!moved) continue;
    area->lastBox_ = box;
    area->placed_ = true;
    movedSlots_.push_back(static_cast<uint32_t>(i));
    shapes_[i] = {box, area->gameObject(), box.sin == 0.f};
    listeners_[i] = {area, Ref<TriggerArea>(area), &area->gameObject()->Components()};
    ids_[i] = area->id_;
    const float c = std::fabs(box.cos), sn = std::fabs(box.sin);
    const float ex = c * box.half.x + sn * box.half.y;
    const float ey = sn * box.half.x + c * box.half.y;
    Bounds& b = bounds_[i];
    b = {box.center.x - ex, box.center.x + ex, box.center.y - ey, box.center.y + ey};
    // A box with a NaN or infinite side would break the sort; it meets
    // nothing: an empty x range sorted last.
    if (!(std::isfinite(b.minX) && std::isfinite(b.maxX) && std::isfinite(b.minY) && std::isfinite(b.maxY))) {
      b.minX = kInf;
      b.maxX = -kInf;
    }
  }
}

void TriggerWorld::SortByMinX() {
  const size_t n = bounds_.size();
  if (orderDirty_ || order_.size() != n) {
    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0u);
    std::sort(order_.begin(), order_.end(),
              [this](uint32_t a, uint32_t b) { return bounds_[a].minX < bounds_[b].minX; });
    sortedMinX_.resize(n);
    sortedMaxX_.resize(n);
    sortedMinY_.resize(n);
    sortedMaxY_.resize(n);
    ranks_.resize(n);
    for (size_t p = 0; p < n; ++p) {
      const Bounds& b = bounds_[order_[p]];
      ranks_[order_[p]] = static_cast<uint32_t>(p);
      sortedMinX_[p] = b.minX;
      sortedMaxX_[p] = b.maxX;
      sortedMinY_[p] = b.minY;
      sortedMaxY_[p] = b.maxY;
    }
    orderDirty_ = false;
  } else {
    // The same areas as last step: only the moved ones change their bounds,
    // in place, and then an insertion sort (close to linear, as they move a
    // little) carries every side along.
    for (const uint32_t i : movedSlots_) {
      const uint32_t r = ranks_[i];
      sortedMinX_[r] = bounds_[i].minX;
      sortedMaxX_[r] = bounds_[i].maxX;
      sortedMinY_[r] = bounds_[i].minY;
      sortedMaxY_[r] = bounds_[i].maxY;
    }
    for (size_t i = 1; i < n; ++i) {
      const float minX = sortedMinX_[i];
      if (!(sortedMinX_[i - 1] > minX)) continue;
      const uint32_t item = order_[i];
      const float maxX = sortedMaxX_[i], minY = sortedMinY_[i], maxY = sortedMaxY_[i];
      size_t j = i;
      for (; j > 0 && sortedMinX_[j - 1] > minX; --j) {
        order_[j] = order_[j - 1];
        sortedMinX_[j] = sortedMinX_[j - 1];
        sortedMaxX_[j] = sortedMaxX_[j - 1];
        sortedMinY_[j] = sortedMinY_[j - 1];
        sortedMaxY_[j] = sortedMaxY_[j - 1];
        ranks_[order_[j]] = static_cast<uint32_t>(j);
      }
      order_[j] = item;
      sortedMinX_[j] = minX;
      sortedMaxX_[j] = maxX;
      sortedMinY_[j] = minY;
      sortedMaxY_[j] = maxY;
      ranks_[item] = static_cast<uint32_t>(j);
    }
  }
  widest_ = 0.f;
  for (size_t p = 0; p < n; ++p) widest_ = std::max(widest_, sortedMaxX_[p] - sortedMinX_[p]);
}

bool TriggerWorld::Meet(uint32_t i, uint32_t j) const {
  const Shape& a = shapes_[i];
  const Shape& b = shapes_[j];
  if (a.owner == b.owner) return false;
  // Two unrotated boxes are their own bounds, so the bounds test was exact.
  return (a.axisAligned && b.axisAligned) || BoxesOverlap(a.box, b.box);
}

void TriggerWorld::SweepAll() {
  const size_t n = sortedMinX_.size();
  const float *minX = sortedMinX_.data(), *maxX = sortedMaxX_.data();
  const float *minY = sortedMinY_.data(), *maxY = sortedMaxY_.data();
  for (size_t p = 0; p < n; ++p) {
    for (size_t q = p + 1; q < n && minX[q] <= maxX[p]; ++q) {
      if (minY[q] > maxY[p] || maxY[q] < minY[p]) continue;
      const uint32_t i = order_[p], j = order_[q];
      if (Meet(i, j)) found_.push_back(i < j ? Pair{i, j} : Pair{j, i});
    }
  }
}

void TriggerWorld::UpdateMoved() {
  const size_t n = sortedMinX_.size();
  const float *minX = sortedMinX_.data(), *maxX = sortedMaxX_.data();
  const float *minY = sortedMinY_.data(), *maxY = sortedMaxY_.data();
  candidates_.resize(n);
  uint32_t* candidate = candidates_.data();
  for (const uint32_t c : movedSlots_) {
    const size_t rank = ranks_[c];
    const float cMinX = minX[rank], cMaxX = maxX[rank], cMinY = minY[rank], cMaxY = maxY[rank];
    // Which boxes near ours meet its bounds is too random to branch on: each
    // is written down and kept only if it does.
    size_t count = 0;
    // Boxes starting further left reach us only if they are wider than the
    // distance, and none is wider than widest_.
    const float reach = cMinX - widest_;
    for (size_t q = rank; q-- > 0 && minX[q] >= reach;) {
      candidate[count] = static_cast<uint32_t>(q);
      count += static_cast<size_t>((maxX[q] >= cMinX) & (minY[q] <= cMaxY) & (maxY[q] >= cMinY));
    }
    // Boxes starting inside our x range meet it along x.
    for (size_t q = rank + 1; q < n && minX[q] <= cMaxX; ++q) {
      candidate[count] = static_cast<uint32_t>(q);
      count += static_cast<size_t>((minY[q] <= cMaxY) & (maxY[q] >= cMinY));
    }
    for (size_t k = 0; k < count; ++k) {
      const uint32_t d = order_[candidate[k]];
      // Two moved areas meet once: from the lower slot.
      if (moved_[d] && d < c) continue;
      if (Meet(c, d)) found_.push_back(c < d ? Pair{c, d} : Pair{d, c});
    }
  }
}

void TriggerWorld::SortFound() {
  const size_t n = ids_.size();
  if (found_.size() * 8 < n) {
    std::sort(found_.begin(), found_.end(),
              [](const Pair& a, const Pair& b) { return a.low != b.low ? a.low < b.low : a.high < b.high; });
    return;
  }
  // Many pairs (a full sweep): a counting pass on the lower slot, then short
  // runs to order by the higher.
  bucketStart_.assign(n + 1, 0);
  for (const Pair& pr : found_) ++bucketStart_[pr.low + 1];
  for (size_t i = 1; i <= n; ++i) bucketStart_[i] += bucketStart_[i - 1];
  pairs_.resize(found_.size());
  for (const Pair& pr : found_) pairs_[bucketStart_[pr.low]++] = pr;
  for (size_t i = 1; i < pairs_.size(); ++i) {
    const Pair item = pairs_[i];
    size_t j = i;
    while (j > 0 && pairs_[j - 1].low == item.low && pairs_[j - 1].high > item.high) {
      pairs_[j] = pairs_[j - 1];
      --j;
    }
    pairs_[j] = item;
  }
  found_.swap(pairs_);
}

void TriggerWorld::MergePairs(bool carry) {
  // Slots run in registration order, so pairs sorted by slots run by key, and
  // closing holes only shifts slots down, so last step's pairs keep their
  // order too. One walk over both: a fresh pair is new unless last step had
  // it (a moved area still on the same partner); last step's pair of two
  // areas that stayed put is carried over, since nothing tested it again.
  const size_t lastCount = lastPairs_.size(), foundCount = found_.size();
  pairs_.resize(lastCount + foundCount);
  isNew_.resize(lastCount + foundCount);
  Pair* out = pairs_.data();
  uint8_t* isNew = isNew_.data();
  const Pair* fresh = found_.data();
  const Pair* freshEnd = fresh + foundCount;
  const bool remapped = !remap_.empty();
  for (size_t p = 0; p < lastCount; ++p) {
    Pair last = lastPairs_[p];
    if (remapped) {
      last = {remap_[last.low], remap_[last.high]};
      if (last.low == kGone || last.high == kGone) continue;
    }
    const uint64_t key = Packed(last);
    for (; fresh != freshEnd && Packed(*fresh) < key; ++fresh) {
      *out++ = *fresh;
      *isNew++ = 1;
    }
    if (fresh != freshEnd && Packed(*fresh) == key) {
      *out++ = *fresh++;
      *isNew++ = 0;
    } else if (carry && !(moved_[last.low] | moved_[last.high])) {
      *out++ = last;
      *isNew++ = 0;
    }
  }
  for (; fresh != freshEnd; ++fresh) {
    *out++ = *fresh;
    *isNew++ = 1;
  }
  const size_t total = static_cast<size_t>(out - pairs_.data());
  pairs_.resize(total);
  isNew_.resize(total);
}

void TriggerWorld::ListHearers() {
  const uint64_t edits = GameObject::ComponentListEdits();
  const uint64_t hearing = Component::OverlapHearingEdits();
  if (!hearersDirty_ && hearersAtEdits_ == edits && hearingAtEdits_ == hearing) return;
  hearersDirty_ = false;
  hearersAtEdits_ = edits;
  hearingAtEdits_ = hearing;
  const size_t n = areas_.size();
  listSize_.resize(n);
  for (Hearers* h : {&beginHearers_, &stayHearers_}) {
    h->runs.resize(n);
    h->list.clear();
    h->index.clear();
  }
  for (size_t i = 0; i < n; ++i) {
    const TriggerArea* area = areas_[i];
    const auto& components = area->gameObject()->Components();
    const auto beginFirst = static_cast<uint32_t>(beginHearers_.list.size());
    const auto stayFirst = static_cast<uint32_t>(stayHearers_.list.size());
    for (size_t c = 0; c < components.size(); ++c) {
      Component* component = components[c].get();
      if (component == area) continue;
      if (component->HearsOverlapBegin()) {
        beginHearers_.list.push_back(component);
        beginHearers_.index.push_back(static_cast<uint32_t>(c));
      }
      if (component->HearsOverlapStay()) {
        stayHearers_.list.push_back(component);
        stayHearers_.index.push_back(static_cast<uint32_t>(c));
      }
    }
    beginHearers_.runs[i] = {beginFirst, static_cast<uint32_t>(beginHearers_.list.size()) - beginFirst};
    stayHearers_.runs[i] = {stayFirst, static_cast<uint32_t>(stayHearers_.list.size()) - stayFirst};
    listSize_[i] = static_cast<uint32_t>(components.size());
  }
}

bool TriggerWorld::CheckLive(uint32_t a, uint32_t b) const {
  for (const uint32_t i : {a, b}) {
    const TriggerArea* area = listeners_[i].ref.Get();
    if (!area || area->world_ != this || area->id_ != ids_[i]) return false;
  }
  return true;
}

void TriggerWorld::Deliver() {
  const size_t pairCount = pairs_.size();
  const HearerRun* beginRuns = beginHearers_.runs.data();
  const HearerRun* stayRuns = stayHearers_.runs.data();
  for (size_t p = 0; p < pairCount; ++p) {
    const Pair pair = pairs_[p];
    const bool begin = isNew_[p] != 0;
    const HearerRun* runs = begin ? beginRuns : stayRuns;
    // Most pairs are two still targets whose components hear no stays.
    if (Quiet() && runs[pair.low].count == 0 && runs[pair.high].count == 0) continue;
    DeliverSide(pair.low, pair.high, begin);
    DeliverSide(pair.high, pair.low, begin);
  }
}

void TriggerWorld::DeliverSide(uint32_t self, uint32_t other, bool begin) {
  // The hearers listed at the start hold while no component list changed;
  // after a change the rest of the step reads the lists as they stand.
  if (!Quiet()) {
    if (!StillLive(self, other)) return;
    if (GameObject::ComponentListEdits() != hearersAtEdits_) {
      DeliverFromList(self, other, begin, 0, listeners_[self].components->size());
      return;
    }
  }
  const Hearers& hearers = begin ? beginHearers_ : stayHearers_;
  const HearerRun run = hearers.runs[self];
  if (run.count == 0) return;
  // Areas registered by a call here go to the end: the slots stand.
  TriggerArea& theirs = *areas_[other];
  const uint32_t end = run.first + run.count;
  for (uint32_t h = run.first; h < end; ++h) {
    Component* component = hearers.list[h];
    // A registered area's object is active in the tree, so the component's
    // own flag is all that is left to ask.
    if (!component->enabled() || component->IsDestroyed()) continue;
    if (begin)
      component->OnOverlapBegin(theirs);
    else
      component->OnOverlapStay(theirs);
    if (Quiet()) continue;
    // The call may have switched either area off, or destroyed it, or even
    // freed components (a scene loaded at once).
    if (!StillLive(self, other)) return;
    if (GameObject::ComponentListEdits() != hearersAtEdits_) {
      DeliverFromList(self, other, begin, hearers.index[h] + 1,
                      std::min<size_t>(listSize_[self], listeners_[self].components->size()));
      return;
    }
  }
}

void TriggerWorld::DeliverFromList(uint32_t self, uint32_t other, bool begin, size_t first, size_t count) {
  const TriggerArea* own = listeners_[self].area;
  TriggerArea& theirs = *listeners_[other].area;
  const auto& components = *listeners_[self].components;
  // Components added by a call here wait for the next pair.
  for (size_t c = first; c < count; ++c) {
    Component* component = components[c].get();
    // The area itself has nothing to hear.
    if (component == own || !component->enabled() || component->IsDestroyed()) continue;
    if (!(begin ? component->HearsOverlapBegin() : component->HearsOverlapStay())) continue;
    if (begin)
      component->OnOverlapBegin(theirs);
    else
      component->OnOverlapStay(theirs);
    if (!StillLive(self, other)) break;
    count = std::min(count, components.size());
  }
}

}  // namespace engine

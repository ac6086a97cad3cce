#pragma once
// The trigger areas of one engine, and the overlap step that runs on every
// fixed physics step.
//
// A step first computes the whole set of overlapping pairs from where the areas
// stand, as keys sorted by the areas' registration numbers: the bounds of the
// world boxes are kept sorted along x, a sweep finds the pairs whose bounds
// meet and a separating-axis test keeps those whose boxes do. While few areas
// move (a dragged tool among still targets), the pairs of two areas whose
// boxes did not change are carried over and only the moved ones are tested
// again. Comparing the set with the previous step's tells new pairs (overlap
// begin) from continuing ones (overlap stay). Only then are the pairs
// delivered, in key order, to every active and enabled component of both
// objects: A's components get B's area and B's get A's. A component is called
// only for the hooks its class took over: the base hooks mark it deaf to them
// the first time they are reached.
//
// Changes made during delivery: moves, new areas and areas switched on count
// from the next step. An area switched off (disabled, its object deactivated
// or destroyed) stops reporting at once, so a tool that switches its own area
// off on its first match cannot match a second target in the same step; its
// remaining pairs are dropped and, if it is switched on again, they begin anew.
//
// Two areas on the same object never pair. An area on a child does pair with
// one on its parent: a target area inside a panel that also has an area is
// still a target.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/trigger_area.h"

namespace engine {

class TriggerWorld : public FrameSystem {
 public:
  explicit TriggerWorld(Engine&) {}
  ~TriggerWorld() override;

  void OnFixedStep(Engine&, float step) override;
  // One overlap step: compute the pair set, then deliver begin and stay.
  void Step();

  // Whether the last step found `a` and `b` overlapping (false for null).
  bool Overlaps(const TriggerArea* a, const TriggerArea* b) const;
  // Areas that currently take part (enabled and active).
  size_t AreaCount() const { return liveCount_; }
  // Pairs found by the last step.
  size_t PairCount() const { return pairs_.size(); }

 private:
  friend class TriggerArea;
  void Register(TriggerArea* area);
  void Unregister(TriggerArea* area);

  void Renumber();
  void Compact();
  void ComputeBoxes();
  void SortByMinX();
  // The whole sweep, for the first step and when many areas moved.
  void SweepAll();
  // Fresh tests of the areas that moved or are new; MergePairs carries over
  // last step's pairs of the areas that stayed put.
  void UpdateMoved();
  bool Meet(uint32_t a, uint32_t b) const;
  void SortFound();
  void MergePairs(bool carry);
  // Which components of each area's object hear its overlaps, as the lists
  // stand at the start of the step.
  void ListHearers();
  void Deliver();
  void DeliverSide(uint32_t self, uint32_t other, bool begin);
  // Nothing was unregistered and no component list changed since the step
  // began: what the step listed still holds.
  bool Quiet() const {
    return unregistered_ == unregisteredAtStep_ && GameObject::ComponentListEdits() == hearersAtEdits_;
  }
  // The way of delivery that reads the object's list as it stands, for the
  // rest of a step in which some component list changed; from the list's
  // `first` entry on, up to `count` entries.
  void DeliverFromList(uint32_t self, uint32_t other, bool begin, size_t first, size_t count);
  // Whether both areas of a delivery are still registered under the numbers
  // the step saw. Every way an area stops counting (disabled, its object
  // hidden or destroyed, its component destroyed) unregisters it first, so
  // while nothing was unregistered nothing needs a look.
  bool StillLive(uint32_t a, uint32_t b) const {
    return unregistered_ == unregisteredAtStep_ || CheckLive(a, b);
  }
  bool CheckLive(uint32_t a, uint32_t b) const;
  // The box an area's transform gives now; `cache` keeps its last cos/sin.
  static OrientedBox BoxOf(const TriggerArea& area, TriggerArea::AngleCache& cache);
  static OrientedBox RootBox(const TriggerArea& area, TriggerArea::AngleCache& cache);
  static void Turn(TriggerArea::AngleCache& cache, float degrees);
  static OrientedBox Finish(const TriggerArea& area, const TriggerArea::AngleCache& cache, float px, float py,
                            float sx, float sy);

  struct Pair {
    uint32_t low, high;  // slots, low < high, so also by registration number
  };
  static uint64_t Packed(Pair p) { return (uint64_t{p.low} << 32) | p.high; }
  // Where an area's hearers are in hearers_.
  struct HearerRun {
    uint32_t first, count;
  };
  struct Bounds {
    float minX, maxX, minY, maxY;
  };
  // What the narrow test needs of one area.
  struct Shape {
    OrientedBox box;
    const GameObject* owner;
    bool axisAligned;
  };
  // What delivery needs of one area.
  struct Listener {
    TriggerArea* area;     // may only be read while StillLive says so
    Ref<TriggerArea> ref;  // for the checks after a change during delivery
    // The area's object's list, which lives as long as the area: one pointer
    // fewer to follow for every pair.
    const std::vector<std::unique_ptr<Component>>* components;
  };

  // The registered areas by rising registration number. Unregistering only
  // leaves a hole (the area may be mid-delivery); the next step closes it.
  std::vector<TriggerArea*> areas_;
  size_t liveCount_ = 0;
  bool holes_ = false;
  uint32_t nextId_ = 1;
  // Counts unregistrations, so delivery re-checks its areas only after one.
  uint64_t unregistered_ = 0;
  uint64_t unregisteredAtStep_ = 0;  // its value when this step's slots were taken

  // What a step knows of the areas, by slot (position in areas_ at the step),
  // one array per use so each pass reads only what it needs. Reused from step
  // to step: a step allocates nothing once warm.
  std::vector<Shape> shapes_;
  std::vector<Bounds> bounds_;
  std::vector<Listener> listeners_;
  std::vector<uint32_t> ids_;
  std::vector<uint32_t> ranks_;  // position in order_
  std::vector<uint8_t> moved_;   // new, or its box differs from the last step's
  std::vector<uint32_t> movedSlots_;
  float widest_ = 0.f;           // the widest box's x extent, bounds the backward scan

  std::vector<uint32_t> order_;  // slots by rising minX; kept between steps
  bool orderDirty_ = true;       // the set of areas changed since order_ was built
  // The bounds in order_, one array per side, for the sweep.
  std::vector<float> sortedMinX_, sortedMaxX_, sortedMinY_, sortedMaxY_;
  std::vector<uint32_t> candidates_;

  std::vector<Pair> found_;  // freshly found pairs
  std::vector<uint32_t> bucketStart_;
  std::vector<Pair> pairs_;      // this step's pairs, sorted
  std::vector<Pair> lastPairs_;  // the step before, by its slots
  static constexpr uint32_t kGone = 0xFFFFFFFFu;
  std::vector<uint32_t> remap_;     // last step's slot to this step's, or kGone; empty: unchanged
  std::vector<uint8_t> isNew_;      // per pair: not among last step's pairs
  // This step's pairs by registration numbers (the lower in the high half),
  // made only when asked for.
  mutable std::vector<uint64_t> keys_;
  mutable bool keysMade_ = false;

  // Who hears begins and who hears stays: only components whose class took
  // that hook over (see Component::HearsOverlapStay).
  struct Hearers {
    std::vector<HearerRun> runs;    // by slot
    std::vector<Component*> list;
    std::vector<uint32_t> index;    // each hearer's place in its object's list
  };
  Hearers beginHearers_, stayHearers_;
  std::vector<uint32_t> listSize_;  // by slot: the object's whole list then, the area included
  bool hearersDirty_ = true;        // the areas changed since they were listed
  uint64_t hearersAtEdits_ = 0;     // GameObject::ComponentListEdits() then
  uint64_t hearingAtEdits_ = 0;     // Component::OverlapHearingEdits() then
  bool delivering_ = false;
};

}  // namespace engine

#include "engine/pointer_input.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_screen.h"

namespace engine {
namespace {

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool TakesTouches(const GameObject& o) {
  for (const Image* img : o.GetComponents<Image>())
    if (img->raycastTarget && img->enabled()) return true;
  return false;
}

// The rectangle is size x world scale, turned by the world z angle, centred on
// the world position.
bool Contains(const GameObject& o, Vec2 world) {
  const Vec3 scale = o.LossyScale();
  const float halfW = std::abs(o.size.x * scale.x) / 2;
  const float halfH = std::abs(o.size.y * scale.y) / 2;
  if (halfW <= 0.f || halfH <= 0.f) return false;
  const Vec2 d = world - o.Position().xy();
  const float r = -o.EulerAngles().z * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  const Vec2 local{d.x * c - d.y * s, d.x * s + d.y * c};
  return std::abs(local.x) <= halfW && std::abs(local.y) <= halfH;
}

// Whether a component of `o` that is on says so.
template <class Says>
bool AnyComponent(const GameObject* o, Says says) {
  if (!o) return false;
  for (const auto& c : o->Components())
    if (c->IsActiveAndEnabled() && says(*c)) return true;
  return false;
}

}  // namespace

void PointerInput::SetScreenSize(float width, float height) {
  // A drag moves by pixels, and on a screen of another shape the same pixels
  // are other canvas units: a held tool would drift away from the finger. It
  // is first brought back to where the finger holds it.
  GameObject* held = dragging_ ? Captured() : nullptr;
  const Vec2 grip = held ? deliveredPos_ - ScreenPointOf(held) : Vec2{};
  engine_.System<Screen>().SetSize(width, height);
  if (!held || !Finite(grip)) return;
  const Vec2 at = ScreenPointOf(held);
  if (Finite(at)) Deliver(&Component::OnDrag, EventAt(deliveredPos_, deliveredPos_ - grip - at));
}

bool PointerInput::Accept(const char* what, int pointerId, float x, float y) {
  if (std::isfinite(x) && std::isfinite(y)) return true;
  Log::Line(std::string("PointerInput: dropping a ") + what + " of pointer " + std::to_string(pointerId) +
            " at a position that is not a number (" + std::to_string(x) + ", " + std::to_string(y) + ")");
  return false;
}

void PointerInput::Press(int pointerId, float x, float y) {
  if (Accept("press", pointerId, x, y)) queue_.push_back({Kind::Press, pointerId, {x, y}});
}

void PointerInput::Move(int pointerId, float x, float y) {
  if (Accept("move", pointerId, x, y)) queue_.push_back({Kind::Move, pointerId, {x, y}});
}

void PointerInput::Release(int pointerId, float x, float y) {
  // A release is never dropped, or the finger would stay down for good; a bad
  // position lifts where the finger was last seen.
  if (!std::isfinite(x) || !std::isfinite(y)) {
    Log::Line("PointerInput: a release of pointer " + std::to_string(pointerId) +
              " came without a usable position; lifting where the finger last was");
  }
  queue_.push_back({Kind::Release, pointerId, {x, y}});
}

void PointerInput::Cancel() { queue_.push_back({Kind::Cancel, 0, {}}); }

void PointerInput::OnInput(Engine& engine) {
  touchedThisFrame_ = false;
  // A picked object that may no longer be carried (its step moved on, the
  // assist went off) is let go before any finger reaches it.
  if (assist_ == Assist::Picked && (!tapToPlace || !Draggable(Captured()))) Unpick();
  // Input queued by a hook waits for the next frame.
  for (size_t n = queue_.size(); n > 0 && !queue_.empty(); --n) {
    const Queued q = queue_.front();
    queue_.pop_front();
    switch (q.kind) {
      case Kind::Press: HandlePress(q.id, q.pos); break;
      case Kind::Move: HandleMove(q.id, q.pos); break;
      case Kind::Release: HandleRelease(q.id, q.pos); break;
      case Kind::Cancel:
        ForgetAssist();
        ignored_.clear();
        if (held_) DoRelease(heldId_, lastPos_, true);
        break;
    }
  }
  AdvancePlacing(engine.clock().deltaTime());
  RestKept(engine.clock().deltaTime());
}

void PointerInput::OnLateFrame(Engine&) {
  // A holder hidden by this frame's updates or tweens loses the finger even
  // when no event arrives before it shows again.
  if (receiver_ && !receiver_->activeInHierarchy()) receiver_.Reset();
  // No finger is down to lift for an object the assist held: the hold ends.
  if (assist_ != Assist::None && !receiver_) {
    ForgetAssist();
    held_ = dragging_ = false;
  }
}

// --- The tap-to-place assist -----------------------------------------------------------------

bool PointerInput::Draggable(const GameObject* o) {
  return AnyComponent(o, [](const Component& c) { return c.IsDraggable(); });
}

bool PointerInput::Rubbing(const GameObject* o) {
  return AnyComponent(o, [](const Component& c) { return c.IsRubbing(); });
}

bool PointerInput::WorksAt(const GameObject* o, const GameObject& at) {
  return AnyComponent(o, [&at](const Component& c) { return c.WorksAt(at); });
}

GameObject* PointerInput::Picked() const { return assist_ == Assist::Picked ? Captured() : nullptr; }

void PointerInput::HandlePress(int id, Vec2 pos) {
  if (assist_ == Assist::None) {
    DoPress(id, pos);
    return;
  }
  touchedThisFrame_ = true;
  if (assist_ == Assist::Placing && engine_.clock().timeScale() <= 0.f) {
    // Time stopped under the drag (the pause panel, an ad): it cannot play
    // on, and a finger ignored now could not close what stopped it. The
    // carried object is let go where it is, and this touch is an ordinary one.
    ForgetAssist();
    DoRelease(heldId_, lastPos_, /*canceled=*/true);
    DoPress(id, pos);
    return;
  }
  if (assist_ == Assist::Placing || tap_) {
    ignored_.insert(id);
    return;
  }
  GameObject* hit = ReceiverOf(Raycast(pos));
  if (hit && hit == Captured()) {
    // The finger takes the picked object back: a drag carries it on, a
    // release lets it go. A tool kept in hand after its rub waits to see:
    // a tap on it rubs there.
    if (kept_)
      tap_ = Tap{id, pos, /*onPicked=*/true};
    else
      Regrab(id, pos);
    return;
  }
  if ((hit && hit->GetComponent<Button>()) || (Draggable(hit) && !WorksAt(Captured(), *hit))) {
    // A button is pressed; another tool the picked one has nothing to do
    // with is the one the child wants now: this touch picks it.
    Unpick();
    DoPress(id, pos);
    return;
  }
  tap_ = Tap{id, pos};
}

void PointerInput::HandleMove(int id, Vec2 pos) {
  if (ignored_.count(id)) return;
  if (assist_ == Assist::Placing) return;
  if (assist_ == Assist::Picked) {
    if (!tap_ || id != tap_->id || !Finite(pos)) return;
    if ((pos - tap_->press).Length() <= dragThreshold) return;
    // Not a tap but a drag of its own: the picked object goes back, and this
    // finger plays on as if it had just touched down; one that started on
    // the tool kept in hand carries it on.
    const Tap tap = *tap_;
    tap_.reset();
    if (tap.onPicked) {
      Regrab(id, tap.press);
    } else {
      Unpick();
      DoPress(id, tap.press);
    }
  }
  DoMove(id, pos);
}

void PointerInput::HandleRelease(int id, Vec2 pos) {
  if (ignored_.erase(id)) return;
  if (assist_ == Assist::Placing) return;
  if (assist_ == Assist::Picked) {
    if (!tap_ || id != tap_->id) return;
    const Vec2 at = Finite(pos) ? pos : tap_->press;
    tap_.reset();
    // While the game stands still (the pause panel, an ad) a tap places
    // nothing: the tool goes back.
    if (engine_.clock().timeScale() > 0.f) StartPlacing(at);
    else Unpick();
    return;
  }
  DoRelease(id, pos, false);
}

void PointerInput::Regrab(int id, Vec2 pos) {
  ForgetAssist();
  regrabbed_ = true;
  heldId_ = id;
  pressPos_ = lastPos_ = deliveredPos_ = pos;
}

void PointerInput::Pick() {
  GameObject* held = Captured();
  if (!held) return;
  KeepPicked(/*afterCarry=*/false);
  // Other fingers down now are not the tap that places it.
  for (const auto& [other, unused] : others_) ignored_.insert(other);
  others_.clear();
  Log::Event({{"kind", "assist"}, {"action", "pick"}, {"object", held->name}});
}

void PointerInput::KeepPicked(bool afterCarry) {
  GameObject* held = Captured();
  if (!held) return;
  assist_ = Assist::Picked;
  kept_ = afterCarry;
  keptRest_ = 0.f;
  tap_.reset();
  regrabbed_ = false;
  const Screen& screen = engine_.System<Screen>();
  grip_ = screen.PixelToWorld(lastPos_) - held->Position().xy();
  pickedOnScreen_ = screen.size();
}

void PointerInput::RestKept(float dt) {
  // A finger down for the next tap is no rest; a stopped clock counts none.
  if (assist_ != Assist::Picked || !kept_ || tap_ || !(dt > 0.f)) return;
  keptRest_ += dt;
  if (keptRest_ < kKeptRestSeconds) return;
  GameObject* held = Captured();
  if (!held) return;  // the late frame ends the hold
  Log::Event({{"kind", "assist"}, {"action", "rest"}, {"object", held->name}});
  ForgetAssist();
  DoRelease(heldId_, lastPos_, /*canceled=*/false, /*mayPick=*/false);
}

void PointerInput::Unpick() {
  if (assist_ != Assist::Picked) return;
  ForgetAssist();
  if (held_) DoRelease(heldId_, lastPos_, /*canceled=*/true);
}

void PointerInput::ForgetAssist() {
  assist_ = Assist::None;
  tap_.reset();
  regrabbed_ = false;
  kept_ = false;
}

void PointerInput::StartPlacing(Vec2 to) {
  GameObject* held = Captured();
  if (!held) return;
  const Screen& screen = engine_.System<Screen>();
  if (screen.size() != pickedOnScreen_) {
    // The screen changed shape: the drag starts where the grip is now.
    const Vec2 grip = screen.WorldToPixel(held->Position().xy() + grip_);
    if (Finite(grip)) pressPos_ = lastPos_ = deliveredPos_ = grip;
  }
  assist_ = Assist::Placing;
  placeTo_ = screen.PixelToWorld(to);
  restLeft_ = kPlaceRestSeconds;
  keep_ = Rubbing(held);
  scrub_.clear();
  if (keep_) {
    // A child's scrub, strokes about as wide as the tool: side to side,
    // working down and back up, and home to the tapped point.
    const float r = ScrubReachOf(*held);
    const Vec2 turns[] = {{-r, r / 2},  {r, r / 4},  {-r, 0},     {r, -r / 4}, {-r, -r / 2},
                          {r, -r / 4},  {-r, 0},     {r, r / 4},  {0, 0}};
    for (auto it = std::rbegin(turns); it != std::rend(turns); ++it) scrub_.push_back(*it);
  }
  Log::Event({{"kind", "assist"}, {"action", "place"}, {"object", held->name}});
}

void PointerInput::AdvancePlacing(float dt) {
  if (assist_ != Assist::Placing || !(dt > 0.f)) return;
  GameObject* held = Captured();
  if (!held) return;  // the late frame ends the hold
  const float pixelsPerUnit = PixelsPerUnit(*held);
  // This frame's share of the way, through as many of the scrub's turns as
  // it reaches; the finger is reported once, where the share ends.
  float step = placeSpeed * pixelsPerUnit * dt;
  Vec2 at = lastPos_;
  bool moved = false;
  for (;;) {
    const Vec2 way = PlacingGoal(pixelsPerUnit) - at;
    const float left = way.Length();
    if (left > step) {
      at = at + way * (step / left);
      moved = true;
      break;
    }
    if (left > 0.f) {
      at = at + way;
      step -= left;
      moved = true;
    }
    if (scrub_.empty()) break;
    scrub_.pop_back();
  }
  if (moved) {
    DoMove(heldId_, at);
    return;
  }
  restLeft_ -= dt;
  if (restLeft_ > 0.f) return;
  if (keep_) {
    KeepPicked(/*afterCarry=*/true);
    return;
  }
  assist_ = Assist::None;
  DoRelease(heldId_, at, false, /*mayPick=*/false);
}

float PointerInput::PixelsPerUnit(const GameObject& o) const {
  const Canvas* canvas = Canvas::Of(&o);
  return canvas && canvas->scaleFactor() > 0.f ? canvas->scaleFactor()
                                               : engine_.System<Screen>().size().y / Canvas::kReferenceResolution.y;
}

float PointerInput::ScrubReachOf(const GameObject& o) {
  const Canvas* canvas = Canvas::Of(&o);
  const Vec3 scale = o.LossyScale();
  const Vec3 perUnit = canvas ? canvas->gameObject()->LossyScale() : Vec3{1, 1, 1};
  if (perUnit.x == 0.f || perUnit.y == 0.f) return kScrubReachLeast;
  const float side = std::max(std::abs(o.size.x * scale.x / perUnit.x), std::abs(o.size.y * scale.y / perUnit.y));
  return std::clamp(side / 2, kScrubReachLeast, kScrubReach);
}

Vec2 PointerInput::PlacingGoal(float pixelsPerUnit) const {
  const Vec2 to = engine_.System<Screen>().WorldToPixel(placeTo_);
  if (scrub_.empty()) return to;
  const Vec2 turn = scrub_.back();
  return to + Vec2{turn.x * pixelsPerUnit, -turn.y * pixelsPerUnit};
}

GameObject* PointerInput::Raycast(Vec2 pixel) const {
  const Screen& screen = engine_.System<Screen>();
  // Off the window there is nothing to touch, whatever reaches past its edge.
  if (!Finite(pixel) || pixel.x < 0 || pixel.y < 0 || pixel.x > screen.size().x || pixel.y > screen.size().y)
    return nullptr;
  const Vec2 world = screen.PixelToWorld(pixel);
  GameObject* top = nullptr;
  for (Scene* s : {engine_.currentScene(), &engine_.persistentScene()}) {
    if (!s) continue;
    s->ForEachObject(
        [&](GameObject& o) {
          if (TakesTouches(o) && Contains(o, world)) top = &o;
        },
        /*includeInactive=*/false);
  }
  return top;
}

GameObject* PointerInput::ReceiverOf(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (!c->IsDestroyed() && c->enabled() && c->WantsPointerEvents()) return o;
  return nullptr;
}

GameObject* PointerInput::Captured() const {
  GameObject* o = receiver_.Get();
  return o && o->activeInHierarchy() ? o : nullptr;
}

PointerEvent PointerInput::EventAt(Vec2 pos, Vec2 deltaPixels) const {
  return {.position = pos, .delta = {deltaPixels.x, -deltaPixels.y}, .pressPosition = pressPos_};
}

void PointerInput::DoPress(int id, Vec2 pos) {
  touchedThisFrame_ = true;
  if (held_) {
    // Only the first finger counts; a later one is remembered in case it
    // holds the same object when the first lifts.
    if (id != heldId_) others_[id] = {ReceiverOf(Raycast(pos)), pos, pos};
    return;
  }
  others_.erase(id);
  held_ = true;
  dragging_ = false;
  heldId_ = id;
  pressPos_ = lastPos_ = deliveredPos_ = pos;
  receiver_ = ReceiverOf(Raycast(pos));
  Deliver(&Component::OnTouch, EventAt(pos, {}));
}

void PointerInput::DoMove(int id, Vec2 pos) {
  if (auto other = others_.find(id); other != others_.end() && Finite(pos)) other->second.lastPos = pos;
  if (!held_ || id != heldId_) return;
  lastPos_ = pos;
  if (!dragging_) {
    if ((pos - pressPos_).Length() <= dragThreshold) return;
    dragging_ = true;
    const PointerEvent first = EventAt(pos, pos - pressPos_);
    deliveredPos_ = pos;
    Deliver(&Component::OnBeginDrag, first);
    Deliver(&Component::OnDrag, first);
    return;
  }
  if (pos == deliveredPos_) return;
  const PointerEvent e = EventAt(pos, pos - deliveredPos_);
  deliveredPos_ = pos;
  Deliver(&Component::OnDrag, e);
}

void PointerInput::DoRelease(int id, Vec2 pos, bool canceled, bool mayPick) {
  if (canceled) others_.clear();
  if (others_.erase(id) || !held_ || id != heldId_) return;
  if (!Finite(pos)) pos = lastPos_;
  // The finger may have moved since the last report; the tool follows it there
  // before it lets go.
  if (!canceled && pos != lastPos_) DoMove(id, pos);
  if (!canceled && HandOver()) return;
  const bool regrabbed = std::exchange(regrabbed_, false);
  if (!canceled && mayPick && !regrabbed && tapToPlace && !dragging_ && Draggable(Captured())) {
    Pick();
    return;
  }
  const bool wasDragging = dragging_;
  GameObject* pressed = Captured();
  Ref<Button> button = pressed ? pressed->GetComponent<Button>() : nullptr;
  held_ = false;
  dragging_ = false;
  if (wasDragging) Deliver(&Component::OnEndDrag, EventAt(pos, {}));
  Deliver(&Component::OnLift, EventAt(pos, {}));
  receiver_.Reset();
  if (canceled || !button || !button->IsActiveAndEnabled()) return;
  if (ReceiverOf(Raycast(pos)) != button->gameObject()) return;
  if (button->interactable) button->Click();
  else button->Refuse();
}

bool PointerInput::HandOver() {
  GameObject* held = Captured();
  if (!held) return false;
  for (auto it = others_.begin(); it != others_.end(); ++it) {
    if (it->second.receiver.Get() != held) continue;
    // The object stays held, now by this finger, and follows it from here.
    heldId_ = it->first;
    pressPos_ = it->second.pressPos;
    lastPos_ = deliveredPos_ = it->second.lastPos;
    others_.erase(it);
    return true;
  }
  return false;
}

void PointerInput::Deliver(Hook hook, const PointerEvent& event) {
  GameObject* target = receiver_.Get();
  if (!target) return;
  if (!target->activeInHierarchy()) {
    // Hidden mid-press: it hears nothing more of this finger, even if shown again.
    receiver_.Reset();
    return;
  }
  std::vector<Ref<Component>> listeners;
  for (const auto& c : target->Components())
    if (c->IsActiveAndEnabled() && c->WantsPointerEvents()) listeners.emplace_back(c.get());
  for (const Ref<Component>& ref : listeners) {
    Component* c = ref.Get();
    if (c && c->IsActiveAndEnabled()) (c->*hook)(event);
  }
}

Vec2 ScreenPointOf(const GameObject* object) {
  if (!object || object->IsDestroyed()) {
    Log::Line("ScreenPointOf: no object");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {nan, nan};
  }
  return object->engine().System<Screen>().WorldToPixel(object->Position().xy());
}

namespace {

void AddTouchables(GameObject* o, std::vector<GameObject*>& out) {
  if (o->IsDestroyed() || !o->activeInHierarchy()) return;
  if (auto* image = o->GetComponent<Image>(); image && image->raycastTarget) out.push_back(o);
  for (const auto& child : o->Children()) AddTouchables(child.get(), out);
}

}  // namespace

std::vector<GameObject*> TouchableObjects(Engine& engine) {
  std::vector<GameObject*> all;
  for (Scene* s : {engine.currentScene(), &engine.persistentScene()})
    if (s)
      for (const auto& root : s->Roots()) AddTouchables(root.get(), all);
  return all;
}

}  // namespace engine

#include "engine/pointer_input.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui_button.h"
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

void PointerInput::OnInput(Engine&) {
  touchedThisFrame_ = false;
  // Input queued by a hook waits for the next frame.
  for (size_t n = queue_.size(); n > 0 && !queue_.empty(); --n) {
    const Queued q = queue_.front();
    queue_.pop_front();
    switch (q.kind) {
      case Kind::Press: DoPress(q.id, q.pos); break;
      case Kind::Move: DoMove(q.id, q.pos); break;
      case Kind::Release: DoRelease(q.id, q.pos, false); break;
      case Kind::Cancel:
        if (held_) DoRelease(heldId_, lastPos_, true);
        break;
    }
  }
}

void PointerInput::OnLateFrame(Engine&) {
  // A holder hidden by this frame's updates or tweens loses the finger even
  // when no event arrives before it shows again.
  if (receiver_ && !receiver_->activeInHierarchy()) receiver_.Reset();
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

void PointerInput::DoRelease(int id, Vec2 pos, bool canceled) {
  if (canceled) others_.clear();
  if (others_.erase(id) || !held_ || id != heldId_) return;
  if (!Finite(pos)) pos = lastPos_;
  // The finger may have moved since the last report; the tool follows it there
  // before it lets go.
  if (!canceled && pos != lastPos_) DoMove(id, pos);
  if (!canceled && HandOver()) return;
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

}  // namespace engine

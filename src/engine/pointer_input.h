#pragma once
// Touch and mouse input. The front end reports presses, moves and releases in
// screen pixels; they are queued and dispatched in the engine's input phase.
//
// A press goes to the topmost active object under the finger whose enabled
// Image takes touches (later siblings and children draw on top; the persistent
// scene lies above the current one). That object holds the pointer until the
// lift, even after the finger has left it. Its events go to its components
// that want pointer events; if it has none, to the nearest ancestor that has
// one, so a button's label clicks the button. An image that wants nothing and
// has no such ancestor still swallows the touch, which is how a dialog blocks
// the scene behind it.
//
// Per press: touch; begin drag once the finger is more than dragThreshold
// pixels from the press, then drag on each move (the first drag carries the
// whole movement since the press, so a dragged tool stays under the finger);
// on release end drag (if dragging), lift, then the button click if the
// finger lifted over the button that took the press. Only the first finger
// counts until it lifts, with one exception: a later finger that touched
// down on the object the first one holds takes the hold over when the first
// lifts, so the object hears no lift while any finger still holds it (two
// fingers on one pedal).
//
// The tap-to-place assist (tapToPlace), for children who cannot drag yet: a
// tap on an object that a drag would carry (IsDraggable) leaves it picked, as
// if the finger still rested on it: it heard its touch and hears no lift. The
// next tap elsewhere plays the drag from there to the tapped point, one
// pointer move a frame at a child's pace on game time, rests there a moment
// and lets go, so the tool hears the same touch, drags and lift a finger's
// drag gives it.
//
// A tool that works by rubbing (IsRubbing: a cotton bud, a towel, a spray)
// ends its carry with a scrub over the tapped point, and after its rest it
// is not let go but stays picked where it is, held as under a resting
// finger: each next tap carries it on from there and scrubs again, a tap on
// the tool itself included. It is let go once it may no longer be carried
// (its work is done), and once it has rested untouched for kKeptRestSeconds
// of game time, as a finger that rests a moment and lifts: it hears its
// lift there (and goes home, its sounds stopping, as after any lift), and a
// tap on it picks it again. Time standing still is no rest.
//
// While an object is picked: a tap on another object a drag would carry
// picks that one instead (the first is let go), unless the picked tool has
// something to do there (WorksAt: its target is that object, on it or around
// it), and then it is carried there. A tap on the picked object itself lets
// it go where it is (a press there and a drag carry it on as a finger's
// drag), a tap on a button lets it go and presses the button, a tap while
// the game's time stands still lets it go, and a drag that starts elsewhere
// lets it go and plays on as that finger's own drag. Fingers that touch
// while the drag plays are ignored, except while time stands still under it
// (a pause, an ad): such a finger lets the object go where it is and touches
// as ever.
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class PointerInput : public FrameSystem {
 public:
  explicit PointerInput(Engine& engine) : engine_(engine) {}

  void Press(int pointerId, float x, float y);
  void Move(int pointerId, float x, float y);
  void Release(int pointerId, float x, float y);
  // Focus lost: the held finger ends its drag and lifts, without a click.
  void Cancel();

  // Forwards to the engine's Screen, which the canvases share. A tool being
  // dragged gets one drag that puts it back under the finger.
  void SetScreenSize(float width, float height);

  // Pixels from the press before a drag begins.
  float dragThreshold = 10.f;

  // The topmost object that takes a touch at `pixel`, or null.
  GameObject* Raycast(Vec2 pixel) const;
  // The object whose components get the events of a press on `hit`, or null.
  static GameObject* ReceiverOf(GameObject* hit);

  // The assist; see above. Off unless the game switches it on.
  bool tapToPlace = false;
  // The pace of the assist's drag in canvas units (the 1920 x 1080 layout) a
  // second: a child's steady drag, slower than the scripts' quick ones.
  float placeSpeed = 800.f;
  // Game seconds the carried object rests on the tapped point before it is
  // let go, so that physics steps see it there as under a finger.
  static constexpr float kPlaceRestSeconds = 0.1f;
  // Game seconds a rubbing tool kept in hand after its scrub waits, untouched,
  // for the next tap before it is let go: about a finger's rest.
  static constexpr float kKeptRestSeconds = 2.5f;
  // A rubbing tool's scrub: strokes from side to side over the tapped point,
  // at the drag's pace, reaching half the tool's larger side from it, at
  // least and at most these canvas units.
  static constexpr float kScrubReachLeast = 40.f;
  static constexpr float kScrubReach = 140.f;
  // How far the scrub of `o` reaches from the tapped point, in canvas units.
  static float ScrubReachOf(const GameObject& o);
  // The object the assist holds picked, waiting for the tap that places it.
  GameObject* Picked() const;
  // The assist's drag is under way.
  bool IsPlacing() const { return assist_ == Assist::Placing; }
  // The object the assist holds, picked or carried; null when it holds none.
  GameObject* AssistHolds() const { return assist_ == Assist::None ? nullptr : Captured(); }
  // Where the holding finger, or the assist's drag, is now.
  Vec2 HeldAt() const { return lastPos_; }

  // A finger holds an object, or the assist's drag carries one; an object
  // waiting picked is not held.
  bool IsHeld() const { return held_ && assist_ != Assist::Picked; }
  // The finger's touch may still be a tap that leaves its object picked:
  // the assist is on and the finger down on the object has not dragged it.
  // A tool whose sound goes with its carry waits for the first drag.
  bool TouchMayBePick() const { return tapToPlace && held_ && !dragging_; }
  // Whether any finger touched down in this frame's input phase, even one that
  // lifted again in the same frame (a quick tap) or one past the first.
  bool TouchedThisFrame() const { return touchedThisFrame_; }
  bool IsDragging() const { return held_ && dragging_; }
  // The object that holds the pointer (null once it is gone or inactive).
  GameObject* Captured() const;

  void OnInput(Engine&) override;
  void OnLateFrame(Engine&) override;

 private:
  enum class Kind { Press, Move, Release, Cancel };
  struct Queued {
    Kind kind;
    int id;
    Vec2 pos;
  };
  using Hook = void (Component::*)(const PointerEvent&);

  enum class Assist { None, Picked, Placing };

  bool Accept(const char* what, int pointerId, float x, float y);
  // A finger's press, move and release as the assist lets it through.
  void HandlePress(int id, Vec2 pos);
  void HandleMove(int id, Vec2 pos);
  void HandleRelease(int id, Vec2 pos);
  void DoPress(int id, Vec2 pos);
  void DoMove(int id, Vec2 pos);
  void DoRelease(int id, Vec2 pos, bool canceled, bool mayPick = true);
  // Whether a component of `o` says a drag would carry it now.
  static bool Draggable(const GameObject* o);
  static bool Rubbing(const GameObject* o);
  // Whether the tool `o` has something to do at `at`.
  static bool WorksAt(const GameObject* o, const GameObject& at);
  void Pick();
  // The picked object hears its lift where it rests; no button is pressed.
  void Unpick();
  void StartPlacing(Vec2 to);
  void AdvancePlacing(float dt);
  // Where the assist's drag heads now, in pixels: the tapped point, or the
  // scrub's next turn around it.
  Vec2 PlacingGoal(float pixelsPerUnit) const;
  // Screen pixels per canvas unit where `o` is drawn.
  float PixelsPerUnit(const GameObject& o) const;
  // The captured object waits picked: just picked by a tap, or a rubbing
  // tool whose carry has ended, kept in hand where it rests.
  void KeepPicked(bool afterCarry);
  // The tool kept in hand rests for `dt` more; past its rest it is let go.
  void RestKept(float dt);
  // The finger takes the picked object back as its own.
  void Regrab(int id, Vec2 pos);
  void ForgetAssist();
  // The held finger lifts: another finger on the same object takes it over.
  bool HandOver();
  void Deliver(Hook hook, const PointerEvent& event);
  PointerEvent EventAt(Vec2 pos, Vec2 deltaPixels) const;

  Engine& engine_;
  std::deque<Queued> queue_;
  bool held_ = false;
  bool touchedThisFrame_ = false;
  bool dragging_ = false;
  int heldId_ = 0;
  Vec2 pressPos_;
  Vec2 lastPos_;       // the finger's latest position
  Vec2 deliveredPos_;  // where the last drag event left the finger
  Ref<GameObject> receiver_;
  // Fingers down past the first: what each touched down on, where it is.
  struct Other {
    Ref<GameObject> receiver;
    Vec2 pressPos, lastPos;
  };
  std::map<int, Other> others_;

  Assist assist_ = Assist::None;
  // Pressed on the picked object: a release without a drag lets it go.
  bool regrabbed_ = false;
  // The finger down while an object is picked, and where it pressed.
  struct Tap {
    int id;
    Vec2 press;
    bool onPicked = false;  // on the tool kept in hand
  };
  std::optional<Tap> tap_;
  // Fingers the assist ignores until they lift.
  std::set<int> ignored_;
  // Where the picked object was gripped, from its centre, in world units, and
  // the screen it was picked on: on another shape the grip is found again.
  Vec2 grip_;
  Vec2 pickedOnScreen_;
  Vec2 placeTo_;  // world units
  // The scrub's turns still ahead, from the tapped point in canvas units, the
  // next one last; empty for a tool that does not rub, and once it is done.
  std::vector<Vec2> scrub_;
  bool keep_ = false;  // the carried tool stays picked after its rest
  bool kept_ = false;  // the picked tool is kept in hand after its rub
  float keptRest_ = 0.f;  // game seconds it has rested untouched since
  float restLeft_ = 0.f;
};

// The pixel position of an object's centre on the engine's screen; NaN for
// null, which a press then drops with a log line.
Vec2 ScreenPointOf(const GameObject* object);

class Engine;
// Every live object of the running scenes (the current one and the
// persistent one) whose image takes touches: the places a child would aim at.
std::vector<GameObject*> TouchableObjects(Engine& engine);

}  // namespace engine

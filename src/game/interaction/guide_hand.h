#pragma once
// The guiding hand: a child who hesitates gets help before anything else.
// After six seconds without progress (no touch, the next move unchanged) the
// hand shows the next move, the tool to pick and where it goes, for a few
// strokes, and again every six seconds while nothing happens. The idle
// countdown's badge and ad come far later, so a hint always comes first.
//
// The scene says what its next move is through `nextMove`, asked every frame;
// a change of the answer is progress and starts the six seconds again, so does
// a finger on the screen. Each hint shown is logged as
// {"kind":"hint","scene":...,"tool":...,"target":...}.
//
// Scaled time: the pause panel and a full-screen ad hold it.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"

namespace game {

struct GuideMove {
  std::string tool, target;  // names for the log
  engine::GameObject* from = nullptr;  // where the hand starts: the tool or the button
  engine::GameObject* to = nullptr;    // where it goes; null for a tap on `from`
};

class GuideHand : public engine::Component {
  AC_COMPONENT(GuideHand)

 public:
  static constexpr float kQuietSeconds = 6.f;
  // How long one hint shows: two strokes of the hand.
  static constexpr float kStroke = 1.5f;
  static constexpr float kShowSeconds = 2 * kStroke;

  std::string sceneName;
  // The hand holder: its origin is the fingertip. Shown only while hinting.
  engine::Ref<engine::GameObject> hand;
  std::function<std::optional<GuideMove>()> nextMove;
  // The picture of the scene's own hints: those on screen fade out while
  // this hand shows, so the child sees one hand at a time.
  std::string handSprite;

  // Shows the next move at once, for a touch that did nothing: the hand
  // stays for its strokes even though the finger is down.
  void PointNow();

  // Seconds without progress so far.
  float idleSeconds() const { return idle_; }
  bool showing() const;

  void OnUpdate(float dt) override;
  void OnDisabled() override { Hide(); }

 private:
  void Show(const GuideMove& move);
  void Hide();
  void Follow();

  std::string lastKey_;
  float idle_ = 0.f;
  float nextAt_ = kQuietSeconds;
  float shownFor_ = 0.f;
  bool pointing_ = false;
  engine::Ref<engine::GameObject> from_, to_;
  std::vector<std::pair<engine::Ref<engine::Image>, float>> quieted_;
};

// PointNow() on the current scene's guiding hand, if it has one.
void PointTheWay(engine::Engine& engine);

// A tap on `button` while it is greyed is answered as a tool touched before
// its step is: a soft sound, and the hand shows what to do now.
void AnswerRefusedTaps(engine::Button& button);

// True when a child can use `object` now: it is shown, a button on it takes
// taps, a tool on it may be dragged, and a hint animation on it is inviting.
bool UsableNow(const engine::GameObject* object);

// The tool the tap-to-place assist holds picked, with the target it is
// brought to: the next move is to tap there. None when nothing is picked or
// the picked object is no standard tool with a target on screen.
std::optional<GuideMove> PickedTool(engine::Engine& engine);

// The first tool of the current scene that invites a drag (shown, draggable,
// its hint animation on, not yet at its target) with the target it is
// brought to; none when no tool waits. `Continued` tools worked over spots
// (the car wash's) go to their first spot still to do.
std::optional<GuideMove> ArmedTool(engine::Engine& engine);

}  // namespace game

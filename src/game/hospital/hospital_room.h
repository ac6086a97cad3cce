#pragma once
// What the three hospital rooms' controllers share: the background that
// changes once the new room is unlocked, the child's face, the opening of the
// injection, a tool's entrance with its bounce, the cheer when a step is
// done, and the level-complete fanfare. Each room states its own order of
// treatments and its own ending.
#include <functional>
#include <string>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace game {

class HospitalRoom : public engine::Component {
 public:
  // All set by the scene.
  engine::Ref<engine::GameObject> bgSet1, bgSet2;
  engine::Ref<engine::GameObject> faceExpression;
  std::string sadExp, happyExp, shockingSp;  // face sprites
  engine::Ref<engine::GameObject> injection, injectionDragInd, injectionPointInd, injectionPoint;

  void ChangeToShockExpression();
  void ChangeToSadExpression();
  void ChangeToHappyExpression();

  // The sprite the face shows now.
  const std::string& CurrentFace() const;

 protected:
  // The fields every room declares first, in their stored order.
  void DescribeRoomFields(engine::Fields& f);
  // The face operations, declared first among every room's operations.
  void DescribeFaceOperations(engine::Fields& f);

  // The second background once the new room is unlocked.
  void ShowUnlockedRoom();
  // "Level_2_3Treatment" for the second level in a room called "3Treatment".
  static std::string LevelEvent(const char* room);

  // Shows the tool's holder with a bounce; when it settles the tool invites
  // the drag and `armed` opens its targets (only while the room is there).
  void BounceIn(engine::GameObject* tool, std::function<void()> armed);

  // Each finished step is logged as {"kind":"treatment","step":"InjectionCompleted"}.
  static void Report(const char* step);
  static void Cheer();
  static void HideHolderOf(engine::GameObject* tool);
  // The usual completion: report, cheer, hide the holder.
  static void Celebrate(engine::GameObject* tool, const char* step);

  // Buzzes the device unless the player turned vibrations off.
  static void VibrateIfWanted();
  static void PlayFanfare();
  // The level is done and the ambulance drives on to the car wash: the
  // analytics event, the room's own stored key, the fanfare, the switch.
  // From the last step to the last party popper.
  static constexpr float kCelebrationSeconds = 5.5f;
  engine::Routine DriveOnToCarWash(std::string levelEvent, std::string playedKey);
  engine::Routine ShowerPartyPoppers();

 private:
  void SetFace(const std::string& sprite);
};

}  // namespace game

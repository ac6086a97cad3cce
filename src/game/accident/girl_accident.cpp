/*
 * Supplies the girl's level with its names and numbers and leaves the story to the base class;
 * profile members not listed, such as forwardDownPitch, keep their defaults.
 */
#include "game/accident/girl_accident.h"

namespace game {

GirlAccident::GirlAccident()
    : ChildOnRoadAccident(Profile{.levelTag = "_2Accident",
                                  .hospital = "GirlHospital",
                                  .reverseUpPitch = 0.6f,
                                  .adAfterLastBarrier = false,
                                  .parkedPitch = 0.5f,
                                  .backUpPitch = 0.9f,
                                  .backedUpPitch = 0.5f,
                                  .leavePitch = 0.4f,
                                  .leaveWait = 1.5f}) {}

}  // namespace game

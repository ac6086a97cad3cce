#pragma once
// How the ambulance leaves a workshop station: engine, siren and a tyre
// burnout, a puff of smoke, and a two-second drive to its way-out point.
// The sounds play even when no ambulance is there to drive.
namespace game {

class Ambulance;

void DriveOff(Ambulance* ambulance);

}  // namespace game

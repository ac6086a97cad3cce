// The tyre change between the third raise and the first lower press. Until
// the wrench and the tyres are in the workshop, the wheel counts as changed
// at once, so the child lowers the ambulance straight after raising it.
#include "game/workshop/garage.h"

namespace game {

void Garage::IntroduceWrench() { TyreChangeFinished(); }

}  // namespace game

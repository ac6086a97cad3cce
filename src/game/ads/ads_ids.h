#pragma once
// The device-memory gates, applied when the ad object is created and before
// any ad loads: small devices switch whole networks off for good.
#include "engine/object.h"

namespace game {

class AdsIds : public engine::Component {
  AC_COMPONENT(AdsIds)

 public:
  // At most this much memory: the direct network is off ("AdsStop").
  static constexpr int kDirectGateMB = 1200;
  // At most this much: the mediation network is off ("MaxAdStop").
  static constexpr int kMediationGateMB = 2200;

  // Stores the gates for a device of `memoryMB`; never clears one.
  static void ApplyGates(int memoryMB);

  void OnCreated() override;
};

}  // namespace game

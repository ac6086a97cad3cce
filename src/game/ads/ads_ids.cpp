#include "game/ads/ads_ids.h"

#include "engine/log.h"
#include "game/ads/ad_keys.h"

namespace game {

void AdsIds::ApplyGates(int memoryMB) {
  // The gates are never cleared, so a size the device could not tell (0 or
  // less) must not close them for good.
  if (memoryMB <= 0) {
    engine::Log::Line("Device memory unknown; the ad gates stay as they are");
    return;
  }
  if (memoryMB <= kDirectGateMB) WriteStoredKey(kAdsStopKey, 1);
  if (memoryMB <= kMediationGateMB) WriteStoredKey(kMaxAdStopKey, 1);
}

void AdsIds::OnCreated() {
  int memory = 0;
  if (!CallService(GameServices().device, "device memory",
                   [&](platform::DeviceServices& d) { memory = d.TotalMemoryMB(); })) {
    // Without a device there is nothing to measure; leave the gates as stored.
    return;
  }
  ApplyGates(memory);
}

}  // namespace game

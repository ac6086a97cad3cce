#pragma once
// The offer before a rewarded video, in pictures only: a video sign, a tick
// that starts the video and a cross that declines. One tap on a lock never
// starts a video by itself; the child confirms first. Lives on the ad layer,
// over every scene; the locks reach it through OfferRewardedVideo.
#include <functional>

#include "engine/handle.h"
#include "engine/object.h"

namespace game {

class RewardedOffer : public engine::Component {
  AC_COMPONENT(RewardedOffer)

 public:
  static inline engine::Ref<RewardedOffer> instance;

  // The panel with the sign and the two buttons, hidden until an offer.
  engine::Ref<engine::GameObject> panel;

  // Shows the offer; `watch` (the lock's WatchVideoAd) runs once confirmed.
  // A new offer replaces one still open.
  void Offer(std::function<void()> watch);
  void OnClickWatch();
  void OnClickDecline();
  bool isOffering() const;

  void OnCreated() override;
  void OnDestroyed() override;
  void DescribeFields(engine::Fields& f) override;

 private:
  void Hide();
  std::function<void()> watch_;
};

}  // namespace game

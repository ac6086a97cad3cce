#pragma once
// What the desktop shows for the offline ad stand-ins: the full-screen ad
// (its countdown, then the close button "AdCloseBtn"), the consent dialog,
// the banner strip and the big banner. While a full-screen ad is up the game
// under it is frozen and silent, and it is told that the app went away and
// came back, as a phone tells it when an ad covers the game.
#include <memory>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/ui_text.h"
#include "game/core/parental_gate.h"
#include "platform/ad_stand_in.h"

namespace game {

class StandInAdPanel : public engine::Component {
  AC_COMPONENT(StandInAdPanel)

 public:
  engine::Ref<engine::GameObject> screenPanel;
  engine::Ref<engine::GameObject> interstitialArt;
  engine::Ref<engine::GameObject> rewardedArt;
  engine::Ref<engine::GameObject> closeBtn;
  engine::Ref<engine::Text> countdown;
  engine::Ref<engine::GameObject> consentDialog;
  // A grown-up answers the consent form: this check comes up over it first.
  // Closed or missed, the form is answered "do not agree", the safe answer
  // for a child's device, and the game goes on.
  engine::Ref<ParentalGate> consentGate;
  engine::Ref<engine::GameObject> bannerStrip;

  void Attach(std::shared_ptr<platform::StandInAdRuntime> runtime);
  platform::StandInAdRuntime* runtime() const { return runtime_.lock().get(); }

  void OnCreated() override;
  void OnUpdate(float dt) override;
  void DescribeFields(engine::Fields& f) override;

  // The buttons.
  void OnClickClose();
  void OnClickConsent(bool agree);

 private:
  void OnScreen(bool up);
  void Sync();
  void AskForAGrownUp();

  std::weak_ptr<platform::StandInAdRuntime> runtime_;
  float savedTimeScale_ = 1.f;
  float savedVolume_ = 1.f;
  bool frozen_ = false;
  bool pausedApp_ = false;
};

}  // namespace game

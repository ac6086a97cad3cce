// The kid's room asks for its one ad break right after the cream's cheer:
// under pacing, the interstitial waits until that cheer (its sound and its
// sparkle) has ended, and still comes behind the break's loading screen;
// with the exact timing it comes when asked, cheer or not.
#include <gtest/gtest.h>

#include "demo_finger.h"
#include "game/core/sfx_vfx_manager.h"
#include "game/core/ui_manager.h"
#include "scenes/ad_layer.h"

namespace {

struct CheerAdCase {
  const char* name;
  double minSecondsBetween;
  bool waitsForTheCheer;
};

void PrintTo(const CheerAdCase& c, std::ostream* os) { *os << c.name; }

class KidRoomCheerAd : public ::testing::TestWithParam<CheerAdCase> {};

TEST_P(KidRoomCheerAd, TheAdBreakAfterTheCreamComesAsItsCheerEnds) {
  const CheerAdCase& c = GetParam();
  demo_finger::DemoFinger f("KidHospital", 1);
  f.services.config.ads.pacing = {c.minSecondsBetween, 0};
  f.services.prefs.SetInt("AdmobCount", 2);  // the mediation network serves
  scenes::BuildAdLayer(f.engine);
  f.Frames(2);
  f.services.mediationAds.FinishInitialize();
  f.services.directAds.FinishInitialize();
  f.services.mediationAds.interstitialReady = true;

  ASSERT_TRUE(f.Play(demo_finger::DemoPrefix("kid_hospital", "drag @KidHospital.Cream to @KidHospital.faceWound over 0.5")))
      << ::testing::PrintToString(f.reports);
  auto cheering = [&] {
    const game::SFX_VFXManager* sfx = game::SFX_VFXManager::instance.Get();
    return sfx && sfx->CheerUnderWay();
  };
  auto shown = [&] { return f.services.mediationAds.Count("ShowInterstitial") > 0; };
  ASSERT_TRUE(f.Until([&] { return f.TimeOf("treatment", "step", "CreamCompleted") >= 0; }, 10));
  ASSERT_TRUE(f.Until([&] { return !f.log.Events("interstitial-request").empty(); }, 2));
  ASSERT_TRUE(cheering()) << "the ad break asks while the cheer is under way";
  game::UiManager* ui = f.engine.FindObjectOfType<game::UiManager>();
  ASSERT_TRUE(ui->LoadingPanel->activeInHierarchy());

  if (!c.waitsForTheCheer) {
    EXPECT_TRUE(shown()) << "the exact timing: when asked";
    return;
  }
  EXPECT_FALSE(shown());
  double cheerEnded = -1, shownAt = -1;
  ASSERT_TRUE(f.Until(
      [&] {
        if (cheerEnded < 0 && !cheering()) cheerEnded = f.Now();
        if (shown()) shownAt = f.Now();
        return shownAt >= 0;
      },
      5));
  ASSERT_GE(cheerEnded, 0) << "shown over the cheer";
  EXPECT_LE(shownAt - cheerEnded, 1.5 * play::WorkshopFinger::kFrame) << "as soon as the cheer has ended";
  EXPECT_TRUE(ui->LoadingPanel->activeInHierarchy()) << "still behind the break's loading screen";
}

INSTANTIATE_TEST_SUITE_P(Pacing, KidRoomCheerAd,
                         ::testing::Values(CheerAdCase{"Paced", 120, true}, CheerAdCase{"Exact", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

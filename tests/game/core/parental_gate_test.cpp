// Outside links, with and without the grown-up check in front of them.
#include "game/core/parental_gate.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace core_test {
namespace {

struct LinkCase {
  const char* name;
  // A plain function rather than a member pointer: GCC 12's UB sanitizer
  // misreads calls through member pointers kept in parameter tables.
  void (*press)(game::UiManager&);
  const char* address;
  bool storesHasRated;
};

const LinkCase kLinks[] = {
    {"Privacy", [](game::UiManager& u) { u.OnClickPP(); }, "https://www.example.com/privacy-policy.html", false},
    {"MoreGames", [](game::UiManager& u) { u.OnClickMoreGames(); },
     "https://store.example.com/apps/developer?id=Example+Kids+Studio", false},
    {"Rate", [](game::UiManager& u) { u.OnClickRateGame(); },
     "https://store.example.com/apps/details?id=com.example.ambulancecrew", true},
};

class Links : public UiFixture, public ::testing::WithParamInterface<LinkCase> {
 protected:
  void PressHold() {
    const engine::Vec2 p = engine::ScreenPointOf(holdButton);
    engine.System<engine::PointerInput>().Press(0, p.x, p.y);
  }
  void LiftHold() {
    const engine::Vec2 p = engine::ScreenPointOf(holdButton);
    engine.System<engine::PointerInput>().Release(0, p.x, p.y);
    Frames(1);
  }
  int clicks() {
    int n = 0;
    for (const auto& e : log.Events("sound")) n += e["clip"] == "click_sound_1";
    return n;
  }
  void ExpectOpened() {
    EXPECT_EQ(services.device.openedUrls, std::vector<std::string>{GetParam().address});
    EXPECT_EQ(services.prefs.GetInt("has_rated", 0), GetParam().storesHasRated ? 1 : 0);
  }
  void ExpectNothingOpened() {
    EXPECT_TRUE(services.device.openedUrls.empty());
    EXPECT_EQ(services.prefs.GetInt("has_rated", 0), 0);
  }
};

TEST_P(Links, WithoutTheGateOpenAtOnceAfterAClick) {
  services.config.parentalGate = false;
  Start();
  GetParam().press(*ui);
  EXPECT_EQ(clicks(), 1);
  EXPECT_FALSE(gate->gameObject()->activeSelf());
  ExpectOpened();
}

TEST_P(Links, WithTheGateOpenOnlyAfterAThreeSecondHold) {
  Start();
  GetParam().press(*ui);
  EXPECT_EQ(clicks(), 1);
  EXPECT_TRUE(gate->gameObject()->activeSelf());
  ExpectNothingOpened();

  PressHold();
  Seconds(2.5);
  EXPECT_NEAR(gate->holdFill->fillAmount(), 2.5f / 3.f, 0.02f);
  LiftHold();
  EXPECT_FLOAT_EQ(gate->holdFill->fillAmount(), 0.f) << "a short hold starts over";
  Seconds(1);
  ExpectNothingOpened();

  PressHold();
  Seconds(2.9);
  ExpectNothingOpened();
  Seconds(0.15);
  ExpectOpened();
  EXPECT_FALSE(gate->gameObject()->activeSelf());
  LiftHold();
  ExpectOpened();
}

TEST_P(Links, ClosingTheGateDropsTheLink) {
  Start();
  GetParam().press(*ui);
  gate->Cancel();
  EXPECT_FALSE(gate->gameObject()->activeSelf());
  gate->BeginHold();
  Seconds(4);
  ExpectNothingOpened();
}

INSTANTIATE_TEST_SUITE_P(Each, Links, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, GateAnswersWhileThePausePanelHoldsTheClock) {
  Start();
  ui->OpenPauseDialogue();
  ui->OnClickPP();
  gate->BeginHold();
  Seconds(3.05);
  EXPECT_EQ(services.device.openedUrls.size(), 1u);
}

TEST_F(UiFixture, RatingTwiceOpensTheStoreTwice) {
  services.config.parentalGate = false;
  Start();
  ui->OnClickRateGame();
  ui->OnClickRateGame();
  EXPECT_EQ(services.device.openedUrls.size(), 2u);
  EXPECT_EQ(services.prefs.GetInt("has_rated", 0), 1);
}

TEST_F(UiFixture, LinkWithoutAnAddressOpensNothing) {
  services.config.parentalGate = false;
  services.config.links.privacyPolicy.clear();
  Start();
  ui->OnClickPP();
  EXPECT_TRUE(services.device.openedUrls.empty());
}

}  // namespace
}  // namespace core_test

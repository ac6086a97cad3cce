// Outside links, with and without the grown-up check in front of them.
#include "game/core/parental_gate.h"

#include <gtest/gtest.h>

#include <set>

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

TEST_P(Links, WithTheGateOpenOnlyOnceTheAskedPairIsTappedInOrder) {
  Start();
  GetParam().press(*ui);
  EXPECT_EQ(clicks(), 1);
  ASSERT_TRUE(gate->gameObject()->activeSelf());
  ExpectNothingOpened();
  const int first = gate->firstDigit(), second = gate->secondDigit();
  EXPECT_EQ(gate->instruction->text, game::ParentalGate::Question(first, second));

  gate->Press(first);
  ExpectNothingOpened();
  gate->Press(second);
  ExpectOpened();
  EXPECT_FALSE(gate->gameObject()->activeSelf());
  // Keys pressed after the answer change nothing.
  gate->Press(second);
  ExpectOpened();
}

TEST_P(Links, ClosingTheGateDropsTheLink) {
  Start();
  GetParam().press(*ui);
  const int first = gate->firstDigit(), second = gate->secondDigit();
  gate->Cancel();
  EXPECT_FALSE(gate->gameObject()->activeSelf());
  gate->Press(first);
  gate->Press(second);
  ExpectNothingOpened();
}

INSTANTIATE_TEST_SUITE_P(Each, Links, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// Taps given as what they are relative to the pair asked at that moment.
enum Tap { First, Second, Other };

struct TapCase {
  const char* name;
  std::vector<Tap> taps;
  bool granted;
  bool stillAsking;
};

const TapCase kTapCases[] = {
    {"InOrder", {First, Second}, true, false},
    {"Reversed", {Second, First}, false, true},
    {"FirstTwice", {First, First}, false, true},
    {"WrongFirst", {Other, First}, false, true},
    {"RightThenWrong", {First, Other}, false, true},
    // A miss draws a fresh pair, which is answered from the start.
    {"MissThenTheNewPair", {Other, First, Second}, true, false},
    {"TwoMissesThenTheNewPair", {Second, Other, First, Second}, true, false},
    {"ThreeMissesClose", {Other, Other, Other, First, Second}, false, false},
};

class GateTaps : public UiFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(GateTaps, OnlyTheAskedPairInOrderPasses) {
  Start();
  int granted = 0;
  gate->Ask([&] { ++granted; });
  for (Tap tap : GetParam().taps) {
    const int first = gate->firstDigit(), second = gate->secondDigit();
    int other = 1;
    while (other == first || other == second) ++other;
    gate->Press(tap == First ? first : tap == Second ? second : other);
  }
  EXPECT_EQ(granted, GetParam().granted ? 1 : 0);
  EXPECT_EQ(gate->isAsking(), GetParam().stillAsking);
  EXPECT_EQ(gate->gameObject()->activeSelf(), GetParam().stillAsking);
}

INSTANTIATE_TEST_SUITE_P(Sequences, GateTaps, ::testing::ValuesIn(kTapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, EveryQuestionIsAFreshPairOfTwoDifferentDigitsInWords) {
  Start();
  std::set<std::pair<int, int>> pairs;
  std::pair<int, int> last{0, 0};
  for (int i = 0; i < 1000; ++i) {
    gate->Ask([] {});
    const std::pair<int, int> pair{gate->firstDigit(), gate->secondDigit()};
    EXPECT_NE(pair, last) << "asked twice in a row";
    EXPECT_NE(pair.first, pair.second);
    EXPECT_GE(std::min(pair.first, pair.second), 1);
    EXPECT_LE(std::max(pair.first, pair.second), 9);
    pairs.insert(pair);
    last = pair;
    gate->Cancel();
  }
  // Every one of the 72 ordered pairs comes up sooner or later.
  EXPECT_EQ(pairs.size(), 72u);
  EXPECT_EQ(game::ParentalGate::Question(3, 7), "Tap three, then seven");
  EXPECT_EQ(game::ParentalGate::Question(9, 1), "Tap nine, then one");
}

TEST_F(UiFixture, GateAnswersWhileThePausePanelHoldsTheClock) {
  Start();
  ui->OpenPauseDialogue();
  ui->OnClickPP();
  gate->Press(gate->firstDigit());
  gate->Press(gate->secondDigit());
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

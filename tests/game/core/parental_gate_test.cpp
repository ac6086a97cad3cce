// Outside links, with and without the grown-up check in front of them.
#include "game/core/parental_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "ui_fixture.h"

namespace core_test {
namespace {

// One outside link: the button handler that leads to it, the exact address expected, and whether
// following it also stores has_rated.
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

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class Links : public UiFixture, public ::testing::WithParamInterface<LinkCase> {
 protected:
  // Counts over the whole log of the test. Adding the comparison adds 1 for a match and 0
  // otherwise.
  int clicks() {
    int n = 0;
    for (const auto& e : log.Events("sound")) n += e["clip"] == "click_sound_1";
    return n;
  }
  // Compares the full list of opened addresses, so a second opening of the same link fails as
  // well.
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

TEST_P(Links, WithTheGateOpenOnlyOnceTheAskedCodeIsTappedInOrder) {
  Start();
  GetParam().press(*ui);
  EXPECT_EQ(clicks(), 1);
  ASSERT_TRUE(gate->gameObject()->activeSelf());
  ExpectNothingOpened();
  // Copied while the gate is asking, because the digits are still needed after it has closed.
  const std::vector<int> code = gate->code();
  ASSERT_EQ(code.size(), 4u);
  EXPECT_EQ(gate->instruction->text, game::ParentalGate::Question(code));

  for (int digit : code) {
    // Checked before each key, so the link must stay shut after three correct digits and open only
    // on the fourth.
    ExpectNothingOpened();
    gate->Press(digit);
  }
  ExpectOpened();
  EXPECT_FALSE(gate->gameObject()->activeSelf());
  // Keys pressed after the answer change nothing.
  gate->Press(code.back());
  // The list must still hold one address, so the extra key did not run the action again.
  ExpectOpened();
}

TEST_P(Links, ClosingTheGateDropsTheLink) {
  Start();
  GetParam().press(*ui);
  // Read before Cancel so that the correct answer can be typed into the closed gate. That shows
  // the waiting link was dropped and not merely hidden.
  const std::vector<int> code = gate->code();
  gate->Cancel();
  EXPECT_FALSE(gate->gameObject()->activeSelf());
  for (int digit : code) gate->Press(digit);
  ExpectNothingOpened();
}

INSTANTIATE_TEST_SUITE_P(Each, Links, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// Taps given as what they are relative to the code asked at that moment.
enum Tap { Right, Wrong, Repeat };

// A sequence of taps and the state it must lead to. Repeat presses the last correct digit again,
// so it has to come after a Right.
struct TapCase {
  const char* name;
  std::vector<Tap> taps;
  bool granted;
  // Separate from `granted`, because a gate that has not granted may be either waiting for more
  // digits or closed by a miss.
  bool stillAsking;
};

// The four digits differ, so tapping one twice is a miss. In WrongFirstCloses the whole correct
// code follows the miss and must have no effect, as the gate is already closed.
const TapCase kTapCases[] = {
    {"InOrder", {Right, Right, Right, Right}, true, false},
    {"ThreeRightStillAsks", {Right, Right, Right}, false, true},
    {"WrongFirstCloses", {Wrong, Right, Right, Right, Right}, false, false},
    {"WrongLastCloses", {Right, Right, Right, Wrong}, false, false},
    {"ADigitTwiceCloses", {Right, Repeat}, false, false},
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class GateTaps : public UiFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(GateTaps, OnlyTheAskedCodeInOrderPassesAndOneMissCloses) {
  Start();
  int granted = 0;
  gate->Ask([&] { ++granted; });
  const std::vector<int> code = gate->code();
  size_t at = 0;
  for (Tap tap : GetParam().taps) {
    // Finds the smallest digit that is not in the code. Four of nine digits are taken, so the
    // search ends at 5 at the latest, as with the code 1, 2, 3, 4.
    int wrong = 1;
    while (std::find(code.begin(), code.end(), wrong) != code.end()) ++wrong;
    // `at` moves on only for correct taps and so points to the next digit asked.
    if (tap == Right) gate->Press(code[at++]);
    else if (tap == Repeat) gate->Press(code[at - 1]);
    else gate->Press(wrong);
  }
  EXPECT_EQ(granted, GetParam().granted ? 1 : 0);
  EXPECT_EQ(gate->isAsking(), GetParam().stillAsking);
  EXPECT_EQ(gate->gameObject()->activeSelf(), GetParam().stillAsking);
}

INSTANTIATE_TEST_SUITE_P(Sequences, GateTaps, ::testing::ValuesIn(kTapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, EveryQuestionIsAFreshCodeOfFourDifferentDigitsInWords) {
  Start();
  std::set<std::vector<int>> codes;
  // Starts empty, so the first question passes the comparison with the one before it.
  std::vector<int> last;
  for (int i = 0; i < 1000; ++i) {
    gate->Ask([] {});
    const std::vector<int> code = gate->code();
    EXPECT_NE(code, last) << "asked twice in a row";
    EXPECT_EQ(std::set<int>(code.begin(), code.end()).size(), 4u) << "four different digits";
    EXPECT_GE(*std::min_element(code.begin(), code.end()), 1);
    EXPECT_LE(*std::max_element(code.begin(), code.end()), 9);
    codes.insert(code);
    last = code;
    // Cancel brings no rest period, unlike a miss, so the next question can be asked at once.
    gate->Cancel();
  }
  // Four different digits out of nine give 9 * 8 * 7 * 6 = 3024 codes. A thousand even draws would
  // hit about 850 of them, so 800 leaves room for chance and still catches a narrow choice.
  EXPECT_GT(codes.size(), 800u) << "of the 3024 codes, few asked twice";
  EXPECT_EQ(game::ParentalGate::Question({3, 7, 1, 5}), "Tap three, seven, one, then five");
}

// A pre-reader mashing the keys, against a grown-up who reads the words.
TEST_F(UiFixture, RandomMashingPassesFarLessThanOnceInAThousandOpeningsAReaderAtOnce) {
  Start();
  // The fixed seed gives the same stream of random numbers on each run.
  std::mt19937 masher(20261225);
  std::uniform_int_distribution<int> key(1, 9);
  // Four random keys out of nine are all right about once in 9^4 = 6561 openings, so some 3 passes
  // are expected here; the limit below is 20.
  constexpr int kOpenings = 20000;
  int granted = 0, opened = 0, refused = 0;
  while (opened < kOpenings) {
    // Ask returns false while the gate rests after a miss. Such tries count as refused and not as
    // openings, so the loop still reaches the full number of openings.
    if (!gate->Ask([&] { ++granted; })) {
      // Taps the link again at once, then again after a while (one long
      // frame of the game clock).
      ++refused;
      engine.Tick(static_cast<float>(game::ParentalGate::kRestSeconds));
      continue;
    }
    ++opened;
    while (gate->isAsking()) gate->Press(key(masher));
  }
  EXPECT_LT(granted, kOpenings / 1000) << granted << " of " << kOpenings << " openings passed";
  EXPECT_GT(refused, kOpenings * 9 / 10) << "nearly every opening ended in a miss and a rest";

  // A reader passes on the first try, every time, with no wait.
  Seconds(game::ParentalGate::kRestSeconds);
  // A correct answer leaves no rest behind, so 200 questions in a row must all open.
  for (int i = 0; i < 200; ++i) {
    int readerGranted = 0;
    ASSERT_TRUE(gate->Ask([&] { ++readerGranted; }));
    const std::string words = gate->instruction->text;
    std::vector<int> read;  // the digits in the order the words name them
    // Finds the nearest digit word from `at` onwards, in each round. In "Tap three, seven, one,
    // then five" the first round finds "three" at 4, the next starts at 5 and finds "seven" at 11,
    // and the result is 3, 7, 1, 5.
    for (size_t at = 0; at < words.size();) {
      size_t next = words.size();
      int digit = 0;
      for (int d = 1; d <= 9; ++d) {
        const size_t found = words.find(game::ParentalGate::DigitWord(d), at);
        // A word that is not found gives npos, the largest value, and so never replaces a nearer
        // hit.
        if (found < next) next = found, digit = d;
      }
      if (!digit) break;
      read.push_back(digit);
      // One step past the start of the word is enough to keep it from being found again.
      at = next + 1;
    }
    for (int digit : read) gate->Press(digit);
    EXPECT_EQ(readerGranted, 1) << words;
  }
}

TEST_F(UiFixture, AfterAMissTheGateRestsBeforeItOpensAgain) {
  Start();
  gate->Ask([] {});
  // Only the first digit matters here, because the single key pressed is compared with that one.
  int wrong = 1;
  while (wrong == gate->code()[0]) ++wrong;
  gate->Press(wrong);
  EXPECT_FALSE(gate->gameObject()->activeSelf());
  ui->OnClickPP();
  EXPECT_FALSE(gate->gameObject()->activeSelf()) << "resting";
  Seconds(game::ParentalGate::kRestSeconds - 0.1);
  ui->OnClickPP();
  EXPECT_FALSE(gate->gameObject()->activeSelf());
  // The total is now 0.1 seconds past the rest period. The gate opens although two tries were
  // refused meanwhile, so a refused try does not start the rest again.
  Seconds(0.2);
  ui->OnClickPP();
  EXPECT_TRUE(gate->gameObject()->activeSelf());
  EXPECT_TRUE(services.device.openedUrls.empty());
}

TEST_F(UiFixture, GateAnswersWhileThePausePanelHoldsTheClock) {
  Start();
  ui->OpenPauseDialogue();
  ui->OnClickPP();
  // No frame runs between the keys and the check, so the answer must take effect within Press
  // itself.
  for (int digit : gate->code()) gate->Press(digit);
  EXPECT_EQ(services.device.openedUrls.size(), 1u);
}

TEST_F(UiFixture, RatingTwiceOpensTheStoreTwice) {
  services.config.parentalGate = false;
  Start();
  ui->OnClickRateGame();
  ui->OnClickRateGame();
  EXPECT_EQ(services.device.openedUrls.size(), 2u);
  // The stored value is a flag and not a count, and having it set does not keep the store from
  // opening again.
  EXPECT_EQ(services.prefs.GetInt("has_rated", 0), 1);
}

TEST_F(UiFixture, LinkWithoutAnAddressOpensNothing) {
  // With the gate out of the way, the empty address is the only thing that can keep the link from
  // opening.
  services.config.parentalGate = false;
  services.config.links.privacyPolicy.clear();
  Start();
  ui->OnClickPP();
  EXPECT_TRUE(services.device.openedUrls.empty());
}

}  // namespace
}  // namespace core_test

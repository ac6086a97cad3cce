// The tyre panel: tyre 0 is always free, the others only while the tyre
// pack's stored key reads exactly 1; a refused tap only clicks, and a tyre
// once chosen is the one that stays chosen.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui_button.h"
#include "game/core/services.h"
#include "game/workshop/garage.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;

struct Choice {
  const char* name;
  int packKey;  // "hasUnlockedTyresPack"
  int tapped;
  bool taken;
};

void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }

class TyreChoice : public testing_support::EngineFixture, public ::testing::WithParamInterface<Choice> {
 protected:
  TyreChoice() {
    services.prefs.SetInt("hasUnlockedTyresPack", GetParam().packKey);
    garage = Make("Garage")->AddComponent<Garage>();
    // Only the panel's owner: the workshop's own drive-in stays out of it.
    garage->SetEnabled(false);
    GameObject* panel = Make("TyresPanel");
    GameObject* body = panel->CreateChild("PanelBody");
    for (int n = 0; n < 4; ++n) {
      GameObject* b = body->CreateChild("TyreBtn_" + std::to_string(n + 1));
      b->AddComponent<engine::Button>();
      b->CreateChild("Tyre");
      b->CreateChild("Tick")->SetActive(false);
      garage->allTyresBtns.emplace_back(b);
    }
    garage->tyresPanel = panel;
    garage->garageTyresSp = {"tyre_1.svg", "tyre_2.svg", "tyre_3.svg", "tyre_4.svg"};
  }

  bool Ticked(int n) { return garage->allTyresBtns[n]->Child(1)->activeSelf(); }
  bool Usable(int n) { return garage->allTyresBtns[n]->GetComponent<engine::Button>()->interactable; }

  ScopedServices services;
  Garage* garage = nullptr;
};

TEST_P(TyreChoice, OnlyTheFreeOrUnlockedTyreIsTaken) {
  const Choice& c = GetParam();
  garage->OnClickSelectTyreBtn(c.tapped);
  Seconds(0.6);
  EXPECT_EQ(garage->selTyre, c.taken ? c.tapped : 0);
  EXPECT_EQ(Ticked(c.tapped), c.taken);
  EXPECT_EQ(garage->tyresPanel->activeSelf(), !c.taken) << "the panel closes after a choice";
  for (int n = 0; n < 4; ++n) EXPECT_EQ(Usable(n), !c.taken) << n;
  // A second choice after the first changes nothing.
  if (c.taken) {
    garage->tyresPanel->SetActive(true);
    garage->OnClickSelectTyreBtn(0);
    Seconds(0.6);
    EXPECT_EQ(garage->selTyre, c.tapped);
  }
}

INSTANTIATE_TEST_SUITE_P(Panel, TyreChoice,
                         ::testing::Values(Choice{"FreeTyrePackLocked", 0, 0, true},
                                           Choice{"SecondTyrePackLocked", 0, 1, false},
                                           Choice{"LastTyrePackLocked", 0, 3, false},
                                           Choice{"SecondTyrePackOpen", 1, 1, true},
                                           Choice{"LastTyrePackOpen", 1, 3, true},
                                           Choice{"KeyOtherThanOne", 2, 2, false},
                                           Choice{"NegativeKey", -1, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
